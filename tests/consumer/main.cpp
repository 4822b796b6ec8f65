// A program of its own on the facility: exits 1 when any form gives a wrong answer, or the
// header's version is not the one expected.
#include <cstdio>
#include <cstring>  // strcmp

#include "checks.h"
#include "kwsel/kwsel.h"  // KWSEL_VERSION_*

namespace {
int answers_checked = 0;
}

int check_answer(const char* what, int got, int want) {
  ++answers_checked;
  if (got == want) {
    return 0;
  }
  std::printf("wrong: %s gave %d, not %d\n", what, got, want);
  return 1;
}

int main() {
  int wrong = check_forms() + check_compiled();
  char version[32];
  std::snprintf(version, sizeof version, "%d.%d.%d", KWSEL_VERSION_MAJOR, KWSEL_VERSION_MINOR,
                KWSEL_VERSION_PATCH);
#ifdef KWSEL_EXPECTED_VERSION
  if (std::strcmp(version, KWSEL_EXPECTED_VERSION) != 0) {
    std::printf("wrong: the header says version %s, not %s\n", version, KWSEL_EXPECTED_VERSION);
    ++wrong;
  }
#endif
  std::printf("kwsel %s: %d answers checked, %d wrong\n", version, answers_checked, wrong);
  return wrong == 0 ? 0 : 1;
}
