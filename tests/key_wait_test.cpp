// Pins down the key wait on a real terminal: the program waits in raw mode without echo, ends on
// one key with status 0, and leaves the terminal as it found it, also when a signal ends it.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Generous: the deadlines only bound a broken program, a working one answers at once.
constexpr auto deadline = 20s;

struct terminal_session {
  int master = -1;
  int slave = -1;
  pid_t child = -1;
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

// Starts the program on a fresh pseudo-terminal, as its controlling terminal and its standard
// input, output and error.
bool start_on_terminal(terminal_session* s) {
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
  s->child = fork();
  if (s->child == 0) {
    setsid();
    ioctl(s->slave, TIOCSCTTY, 0);
    dup2(s->slave, 0);
    dup2(s->slave, 1);
    dup2(s->slave, 2);
    close(s->master);
    // As for a user at a terminal, whatever the test runner's own dispositions are.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    execl(KWSEL_PROGRAM_PATH, KWSEL_PROGRAM_PATH, "-repeat", "0", static_cast<char*>(nullptr));
    _exit(127);
  }
  return s->child > 0;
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

// Waits until the program shows its prompt and has put the terminal in raw mode.
bool wait_for_key_wait(terminal_session* s) {
  auto give_up = std::chrono::steady_clock::now() + deadline;
  while (std::chrono::steady_clock::now() < give_up) {
    read_output(s, 50ms);
    if (s->output.find("<key> ") != std::string::npos && terminal_is_raw(*s)) {
      return true;
    }
  }
  return false;
}

int wait_for_exit(pid_t child) {
  auto give_up = std::chrono::steady_clock::now() + deadline;
  int status = 0;
  while (std::chrono::steady_clock::now() < give_up) {
    if (waitpid(child, &status, WNOHANG) == child) {
      return status;
    }
    std::this_thread::sleep_for(10ms);
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  ADD_FAILURE() << "the program did not end";
  return status;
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

void close_session(terminal_session* s) {
  close(s->master);
  close(s->slave);
}

TEST(KeyWait, WaitsWithoutEchoAndEndsOnOneKey) {
  terminal_session s;
  ASSERT_TRUE(start_on_terminal(&s));
  ASSERT_TRUE(wait_for_key_wait(&s)) << "output so far: " << s.output;

  // Prompt shown, terminal raw: without a key the program must still be there.
  int status = 0;
  EXPECT_EQ(waitpid(s.child, &status, WNOHANG), 0) << "ended without a key";

  size_t before_key = s.output.size();
  ASSERT_EQ(write(s.master, "q", 1), 1);
  status = wait_for_exit(s.child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  read_output(&s, 100ms);
  EXPECT_EQ(s.output.find('q', before_key), std::string::npos) << "the key was echoed";
  EXPECT_NE(s.output.find("10000 loops repeat 0 times"), std::string::npos);
  expect_terminal_restored(s);
  close_session(&s);
}

class KeyWaitSignal : public testing::TestWithParam<int> {};

TEST_P(KeyWaitSignal, RestoresTheTerminalAndEndsByTheSignal) {
  terminal_session s;
  ASSERT_TRUE(start_on_terminal(&s));
  ASSERT_TRUE(wait_for_key_wait(&s)) << "output so far: " << s.output;

  kill(s.child, GetParam());
  int status = wait_for_exit(s.child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), GetParam());
  expect_terminal_restored(s);
  close_session(&s);
}

INSTANTIATE_TEST_SUITE_P(Signals, KeyWaitSignal, testing::Values(SIGINT, SIGTERM),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGINT ? "SIGINT" : "SIGTERM");
                         });

}  // namespace
