// Pins down the key wait on a real terminal: the program waits in raw mode without echo, ends on
// one key with status 0, and leaves the terminal as it found it, also when a signal ends it; a
// signal its caller ignores stays ignored; stopped (Ctrl-Z) it gives the terminal back, continued
// it waits in raw mode again. Without a terminal it takes one byte and leaves the rest.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>  // setrlimit
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <initializer_list>
#include <ostream>  // PrintTo
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Generous: the deadlines only bound a broken program, a working one answers at once.
constexpr auto deadline = 20s;

struct terminal_session {
  int master = -1;
  int slave = -1;
  pid_t leader = -1;   // leads the terminal's session and runs the program as its job
  pid_t program = -1;  // in its own process group, the terminal's foreground group
  int reports = -1;    // the leader's reports: the program's pid, then each of its wait statuses
  bool ended = false;
  termios before{};
  std::string before_stty;  // `stty -g` on the terminal before the program started
  std::string output;
};

// Runs stty with the terminal as its standard input and returns what it prints: the settings as
// a user's shell sees them, read by another process than the test's.
std::string run_stty(int terminal, std::initializer_list<const char*> args) {
  int out[2];
  if (pipe(out) != 0) {
    return "pipe failed";
  }
  pid_t child = fork();
  if (child == 0) {
    dup2(terminal, 0);
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv = {const_cast<char*>("stty")};
    for (const char* a : args) {
      argv.push_back(const_cast<char*>(a));
    }
    argv.push_back(nullptr);
    execvp("stty", argv.data());
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buffer[256];
  ssize_t got;
  while ((got = read(out[0], buffer, sizeof buffer)) > 0) {
    text.append(buffer, static_cast<size_t>(got));
  }
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return "stty failed";
  }
  return text;
}

// The child that leads the terminal's session, as a job-control shell would: the program runs in
// a process group of its own, the terminal's foreground group, whose parent (this leader) is in
// the same session. So a stop signal stops it: the kernel would discard one sent to an orphaned
// group, such as a session leader's own. Reports every change of the program's state.
[[noreturn]] void lead_session(terminal_session* s, int report, int ignored_signal) {
  setsid();
  ioctl(s->slave, TIOCSCTTY, 0);
  dup2(s->slave, 0);
  dup2(s->slave, 1);
  dup2(s->slave, 2);
  close(s->master);
  close(s->slave);
  pid_t program = fork();
  if (program == 0) {
    close(report);
    setpgid(0, 0);
    signal(SIGTTOU, SIG_IGN);  // may take the terminal from the background
    tcsetpgrp(0, getpid());
    // As for a user at a terminal, whatever the test runner's own dispositions are.
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT}) {
      signal(sig, SIG_DFL);
    }
    if (ignored_signal != 0) {
      signal(ignored_signal, SIG_IGN);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    rlimit no_core{0, 0};  // SIGQUIT ends it without a core file
    setrlimit(RLIMIT_CORE, &no_core);
    execl(KWSEL_PROGRAM_PATH, KWSEL_PROGRAM_PATH, "-repeat", "0", static_cast<char*>(nullptr));
    _exit(127);
  }
  if (write(report, &program, sizeof program) == sizeof program) {
    int status = 0;
    while (waitpid(program, &status, WUNTRACED | WCONTINUED) == program) {
      if (write(report, &status, sizeof status) != sizeof status ||
          !(WIFSTOPPED(status) || WIFCONTINUED(status))) {
        break;
      }
    }
  }
  _exit(0);
}

bool read_report(terminal_session* s, void* report, size_t size) {
  pollfd p{s->reports, POLLIN, 0};
  int wait =
      static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline).count());
  return poll(&p, 1, wait) > 0 && read(s->reports, report, size) == static_cast<ssize_t>(size);
}

// Starts the program on a fresh pseudo-terminal, as its controlling terminal and its standard
// input, output and error, with `ignored_signal` (unless 0) ignored as by its caller.
bool start_on_terminal(terminal_session* s, int ignored_signal = 0) {
  if (openpty(&s->master, &s->slave, nullptr, nullptr, nullptr) != 0) {
    return false;
  }
  // Settings no fresh terminal has, so a program that "restores" by switching canonical mode
  // and echo back on, or by setting defaults, is told apart from one that restores what it found.
  if (run_stty(s->slave, {"-icrnl", "-iexten", "-echoctl", "min", "7", "time", "3"}) != "") {
    return false;
  }
  s->before_stty = run_stty(s->slave, {"-g"});
  tcgetattr(s->slave, &s->before);
  int reports[2];
  if (pipe(reports) != 0) {
    return false;
  }
  s->leader = fork();
  if (s->leader == 0) {
    close(reports[0]);
    lead_session(s, reports[1], ignored_signal);
  }
  close(reports[1]);
  s->reports = reports[0];
  return s->leader > 0 && read_report(s, &s->program, sizeof s->program);
}

// Reads what the program has written, for up to `wait`.
void read_output(terminal_session* s, std::chrono::milliseconds wait) {
  pollfd p{s->master, POLLIN, 0};
  while (poll(&p, 1, static_cast<int>(wait.count())) > 0) {
    char buffer[256];
    ssize_t got = read(s->master, buffer, sizeof buffer);
    if (got <= 0) {
      return;
    }
    s->output.append(buffer, static_cast<size_t>(got));
    wait = 0ms;
  }
}

bool terminal_is_raw(const terminal_session& s) {
  termios now{};
  tcgetattr(s.slave, &now);
  return (now.c_lflag & (ICANON | ECHO)) == 0;
}

// Whether the leader has reported a change of the program's state not read yet.
bool report_waiting(const terminal_session& s) {
  pollfd p{s.reports, POLLIN, 0};
  return poll(&p, 1, 0) > 0;
}

// Waits until the program shows its prompt and has put the terminal in raw mode, while it neither
// stops nor ends.
bool wait_for_key_wait(terminal_session* s) {
  auto give_up = std::chrono::steady_clock::now() + deadline;
  while (std::chrono::steady_clock::now() < give_up && !report_waiting(*s)) {
    read_output(s, 50ms);
    if (s->output.find("<key> ") != std::string::npos && terminal_is_raw(*s)) {
      return true;
    }
  }
  return false;
}

// The program's next change of state (stopped, continued, ended) as its session leader saw it.
int next_status(terminal_session* s) {
  int status = 0;
  if (!read_report(s, &status, sizeof status)) {
    kill(s->program, SIGKILL);
    ADD_FAILURE() << "the program did not change its state";
    read_report(s, &status, sizeof status);
  }
  s->ended = WIFEXITED(status) || WIFSIGNALED(status);
  return status;
}

// The bytes written to the terminal and not read by anyone.
int unread_input(const terminal_session& s) {
  int count = -1;
  ioctl(s.slave, FIONREAD, &count);
  return count;
}

void expect_terminal_restored(const terminal_session& s) {
  termios after{};
  tcgetattr(s.slave, &after);
  EXPECT_EQ(after.c_lflag, s.before.c_lflag);
  EXPECT_EQ(after.c_iflag, s.before.c_iflag);
  EXPECT_EQ(after.c_oflag, s.before.c_oflag);
  EXPECT_EQ(after.c_cflag, s.before.c_cflag);
  EXPECT_EQ(std::memcmp(after.c_cc, s.before.c_cc, sizeof after.c_cc), 0);
  EXPECT_EQ(run_stty(s.slave, {"-g"}), s.before_stty) << "stty -g differs from before the program";
}

// The raw mode the program waits in, made from the settings it found: only canonical mode and
// echo off, one byte at a time.
void expect_terminal_raw(const terminal_session& s) {
  termios raw = s.before;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  termios now{};
  tcgetattr(s.slave, &now);
  EXPECT_EQ(now.c_lflag, raw.c_lflag);
  EXPECT_EQ(now.c_iflag, raw.c_iflag);
  EXPECT_EQ(now.c_oflag, raw.c_oflag);
  EXPECT_EQ(now.c_cflag, raw.c_cflag);
  EXPECT_EQ(std::memcmp(now.c_cc, raw.c_cc, sizeof now.c_cc), 0);
}

void close_session(terminal_session* s) {
  if (!s->ended && s->program > 0) {
    kill(s->program, SIGKILL);
  }
  if (s->leader > 0) {
    waitpid(s->leader, nullptr, 0);
  }
  close(s->reports);
  close(s->master);
  close(s->slave);
}

// One key without Enter ends the program with status 0, the key neither echoed nor left for
// another reader, the terminal as it was.
void expect_key_ends_the_program(terminal_session* s) {
  size_t before_key = s->output.size();
  ASSERT_EQ(write(s->master, "k", 1), 1);
  int status = next_status(s);
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  read_output(s, 100ms);
  EXPECT_EQ(s->output.find('k', before_key), std::string::npos) << "the key was echoed";
  EXPECT_EQ(unread_input(*s), 0) << "the key was left on the terminal";
  expect_terminal_restored(*s);
}

TEST(KeyWait, WaitsWithoutEchoAndEndsOnOneKey) {
  terminal_session s;
  ASSERT_TRUE(start_on_terminal(&s));
  ASSERT_TRUE(wait_for_key_wait(&s)) << "output so far: " << s.output;
  expect_terminal_raw(s);

  // Prompt shown, terminal raw: without a key the program must still be there.
  EXPECT_FALSE(report_waiting(s)) << "changed its state without a key";
  expect_key_ends_the_program(&s);
  EXPECT_NE(s.output.find("10000 loops repeat 0 times"), std::string::npos);
  close_session(&s);
}

std::string signal_name(const testing::TestParamInfo<int>& info) {
  switch (info.param) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    case SIGQUIT:
      return "SIGQUIT";
    case SIGTSTP:
      return "SIGTSTP";
  }
  return "signal" + std::to_string(info.param);
}

class KeyWaitSignal : public testing::TestWithParam<int> {};

TEST_P(KeyWaitSignal, RestoresTheTerminalAndEndsByTheSignal) {
  terminal_session s;
  ASSERT_TRUE(start_on_terminal(&s));
  ASSERT_TRUE(wait_for_key_wait(&s)) << "output so far: " << s.output;

  kill(s.program, GetParam());
  int status = next_status(&s);
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), GetParam());
  expect_terminal_restored(s);
  close_session(&s);
}

INSTANTIATE_TEST_SUITE_P(Signals, KeyWaitSignal, testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT),
                         signal_name);

class KeyWaitIgnoredSignal : public testing::TestWithParam<int> {};

TEST_P(KeyWaitIgnoredSignal, StaysIgnoredAndOneKeyStillEndsTheProgram) {
  terminal_session s;
  ASSERT_TRUE(start_on_terminal(&s, GetParam()));
  ASSERT_TRUE(wait_for_key_wait(&s)) << "output so far: " << s.output;

  // A handler would run before the program could end on the key: it would end or stop it.
  kill(s.program, GetParam());
  expect_key_ends_the_program(&s);
  close_session(&s);
}

INSTANTIATE_TEST_SUITE_P(Signals, KeyWaitIgnoredSignal,
                         testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP), signal_name);

// How the user stops the program: Ctrl-Z on the terminal, or SIGTSTP from another process.
enum class stop_by { typed_suspend_character, signal_from_elsewhere };

void PrintTo(stop_by how, std::ostream* out) {
  *out << (how == stop_by::typed_suspend_character ? "Ctrl-Z typed" : "SIGTSTP sent");
}

class KeyWaitJobControl : public testing::TestWithParam<stop_by> {};

TEST_P(KeyWaitJobControl, StoppedGivesTheTerminalBackContinuedWaitsRawForOneKey) {
  terminal_session s;
  ASSERT_TRUE(start_on_terminal(&s));
  ASSERT_TRUE(wait_for_key_wait(&s)) << "output so far: " << s.output;

  // Twice: the first stop must leave the wait ready for the next.
  for (int stop = 1; stop <= 2; ++stop) {
    SCOPED_TRACE("stop " + std::to_string(stop));
    if (GetParam() == stop_by::typed_suspend_character) {
      ASSERT_EQ(write(s.master, &s.before.c_cc[VSUSP], 1), 1);
    } else {
      kill(s.program, SIGTSTP);
    }
    int status = next_status(&s);
    ASSERT_TRUE(WIFSTOPPED(status)) << "status " << status;
    EXPECT_EQ(WSTOPSIG(status), SIGTSTP);
    expect_terminal_restored(s);

    // A shell puts its own settings in while the job is stopped; the program's are still the
    // ones it found at the start, for raw mode and for the end.
    ASSERT_EQ(run_stty(s.slave, {"icanon", "echo", "icrnl", "iexten", "min", "1", "time", "0"}),
              "");
    kill(s.program, SIGCONT);
    status = next_status(&s);
    EXPECT_TRUE(WIFCONTINUED(status)) << "status " << status;
    ASSERT_TRUE(wait_for_key_wait(&s)) << "not raw again after continuing";
    expect_terminal_raw(s);
  }
  EXPECT_FALSE(report_waiting(s)) << "changed its state without a key";
  expect_key_ends_the_program(&s);
  close_session(&s);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, KeyWaitJobControl,
    testing::Values(stop_by::typed_suspend_character, stop_by::signal_from_elsewhere),
    [](const testing::TestParamInfo<stop_by>& info) {
      return std::string(info.param == stop_by::typed_suspend_character ? "CtrlZ" : "SIGTSTP");
    });

// Without a terminal the program takes one byte: whoever reads the input next, such as the rest
// of a script, finds the others there.
TEST(KeyWaitWithoutTerminal, TakesOneByteAndLeavesTheRest) {
  int input[2];
  ASSERT_EQ(pipe(input), 0);
  const char bytes[] = "ab\ncd\n";
  ASSERT_EQ(write(input[1], bytes, sizeof bytes - 1), static_cast<ssize_t>(sizeof bytes - 1));
  close(input[1]);
  pid_t child = fork();
  if (child == 0) {
    dup2(input[0], 0);
    close(input[0]);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    execl(KWSEL_PROGRAM_PATH, KWSEL_PROGRAM_PATH, "-repeat", "0", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  std::string rest;
  char buffer[64];
  ssize_t got;
  while ((got = read(input[0], buffer, sizeof buffer)) > 0) {
    rest.append(buffer, static_cast<size_t>(got));
  }
  close(input[0]);
  EXPECT_EQ(rest, "b\ncd\n");
}

}  // namespace
