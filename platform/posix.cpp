// The platform services on Linux and other POSIX systems.
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>  // mbrtowc

#include "platform/counter_clock.h"
#include "platform/platform.h"

namespace {

// A byte the locale cannot decode becomes a reserved code point, U+DC80 for 0x80 up to U+DCFF
// for 0xFF (every locale decodes ASCII), so an argument keeps its length and its other
// characters. Lone low surrogates never come out of a real decoding.
constexpr wchar_t undecodable_base = 0xDC00;

size_t decode_argument(const char* bytes, wchar_t* out) {
  mbstate_t state{};
  size_t n = 0;
  size_t left = strlen(bytes);
  while (left > 0) {
    wchar_t wc = 0;
    size_t used = mbrtowc(&wc, bytes, left, &state);
    if (used == static_cast<size_t>(-1) || used == static_cast<size_t>(-2) || used == 0) {
      // An invalid or truncated sequence: keep its first byte and resynchronise after it.
      wc = static_cast<wchar_t>(undecodable_base + static_cast<unsigned char>(*bytes));
      used = 1;
      state = mbstate_t{};
    }
    out[n++] = wc;
    bytes += used;
    left -= used;
  }
  out[n] = L'\0';
  return n;
}

// The block that holds the wide command line. Kept here, not only in the caller's frame, so it
// stays reachable until the program ends and a leak checker sees it as owned.
void* command_line_block = nullptr;

}  // namespace

wide_command_line platform_wide_command_line(int argc, char** argv) {
  // Only the character type follows the user's locale: numbers keep the "C" locale's dot.
  setlocale(LC_CTYPE, "");

  // One block for the vector and every string: each byte decodes to at most one character.
  size_t chars = 0;
  for (int i = 0; i < argc; ++i) {
    chars += strlen(argv[i]) + 1;
  }
  size_t vector_bytes = (static_cast<size_t>(argc) + 1) * sizeof(wchar_t*);
  void* block = malloc(vector_bytes + chars * sizeof(wchar_t));
  if (block == nullptr) {
    fputs("kwsel: not enough memory for the command line\n", stderr);
    exit(1);
  }
  // Only a test makes the command line more than once; the newest one replaces the others.
  free(command_line_block);
  command_line_block = block;
  wchar_t** wargv = static_cast<wchar_t**>(block);
  wchar_t* text = reinterpret_cast<wchar_t*>(static_cast<char*>(block) + vector_bytes);
  for (int i = 0; i < argc; ++i) {
    wargv[i] = text;
    text += decode_argument(argv[i], text) + 1;
  }
  wargv[argc] = nullptr;
  return wide_command_line{argc, wargv};
}

namespace {

counter_reading monotonic_reading() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return counter_reading{now.tv_sec, now.tv_nsec};
}

}  // namespace

counter_clock platform_clock() {
  return counter_clock{monotonic_reading, 1000000000};  // tv_nsec counts nanoseconds
}

namespace {

// The terminal's settings as the key wait found them, restored whenever the wait ends or stops,
// and the raw mode it waits in; both set before a handler can run. Continuing after a stop puts
// back this raw mode and the end restores these settings, whatever a shell did meanwhile.
termios saved_terminal;
termios raw_terminal;
volatile sig_atomic_t terminal_is_raw = 0;

// The signals that end the program (restored, then ended by the signal) and the stop (Ctrl-Z).
constexpr int handled_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};
constexpr size_t handled_count = sizeof handled_signals / sizeof handled_signals[0];
struct sigaction previous_actions[handled_count];

void restore_terminal_and_reraise(int sig) {
  if (terminal_is_raw) {
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_terminal);
    terminal_is_raw = 0;
  }
  // End as the signal would have ended the program, settings restored.
  signal(sig, SIG_DFL);
  raise(sig);
}

// Stopped with the user's settings, so the shell and the user see their terminal; continued
// (fg), the terminal goes back to raw mode and the interrupted read waits on.
void stop_with_terminal_restored(int) {
  int saved_errno = errno;
  if (terminal_is_raw) {
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_terminal);
  }
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction handler {};
  sigaction(SIGTSTP, &stop, &handler);
  sigset_t stop_only;
  sigemptyset(&stop_only);
  sigaddset(&stop_only, SIGTSTP);
  // Blocked while its handler runs: let it through, and the default action stops us here. In an
  // orphaned process group the kernel discards it and the wait simply goes on.
  sigprocmask(SIG_UNBLOCK, &stop_only, nullptr);
  raise(SIGTSTP);
  sigprocmask(SIG_BLOCK, &stop_only, nullptr);
  sigaction(SIGTSTP, &handler, nullptr);
  if (terminal_is_raw) {
    tcsetattr(STDIN_FILENO, TCSANOW, &raw_terminal);
  }
  errno = saved_errno;
}

ssize_t read_retrying(void* buffer, size_t size) {
  ssize_t got;
  do {
    got = read(STDIN_FILENO, buffer, size);
  } while (got < 0 && errno == EINTR);
  return got;
}

int first_character(const unsigned char* bytes, ssize_t got) {
  if (got <= 0) {
    return -1;
  }
  wchar_t wc = 0;
  mbstate_t state{};
  size_t used =
      mbrtowc(&wc, reinterpret_cast<const char*>(bytes), static_cast<size_t>(got), &state);
  if (used == static_cast<size_t>(-1) || used == static_cast<size_t>(-2)) {
    return undecodable_base + bytes[0];
  }
  return static_cast<int>(wc);
}

}  // namespace

int platform_read_key() {
  // A key press may arrive as several bytes (a multibyte character, an escape sequence): read
  // what has arrived at once, so none of it is left for the shell.
  unsigned char bytes[16];
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved_terminal) != 0) {
    // Not a terminal: one character or end of file, so a script never waits on us.
    return first_character(bytes, read_retrying(bytes, 1));
  }

  // The handlers take over, and the terminal changes mode, with the handled signals blocked: one
  // arriving in between acts once the settings and the handlers agree.
  sigset_t handled;
  sigemptyset(&handled);
  for (int sig : handled_signals) {
    sigaddset(&handled, sig);
  }
  sigset_t caller_mask;
  sigprocmask(SIG_BLOCK, &handled, &caller_mask);

  struct sigaction handler {};
  handler.sa_mask = handled;  // one handler at a time
  for (size_t i = 0; i < handled_count; ++i) {
    sigaction(handled_signals[i], nullptr, &previous_actions[i]);
    // A signal the caller ignores (nohup, a shell's background job) stays ignored.
    if (previous_actions[i].sa_handler != SIG_IGN) {
      handler.sa_handler = handled_signals[i] == SIGTSTP ? stop_with_terminal_restored
                                                         : restore_terminal_and_reraise;
      sigaction(handled_signals[i], &handler, nullptr);
    }
  }
  raw_terminal = saved_terminal;
  raw_terminal.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw_terminal.c_cc[VMIN] = 1;
  raw_terminal.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw_terminal);
  terminal_is_raw = 1;
  sigprocmask(SIG_SETMASK, &caller_mask, nullptr);

  // A stop and continue interrupts the read (no SA_RESTART); it is read again.
  ssize_t got = read_retrying(bytes, sizeof bytes);

  sigprocmask(SIG_BLOCK, &handled, nullptr);
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_terminal);
  terminal_is_raw = 0;
  for (size_t i = 0; i < handled_count; ++i) {
    sigaction(handled_signals[i], &previous_actions[i], nullptr);
  }
  sigprocmask(SIG_SETMASK, &caller_mask, nullptr);
  return first_character(bytes, got);
}
