// An array that is not constexpr: its characters are not known while compiling.
#include "kwsel/kwsel_ct.h"

char list[] = "add|sub";

int main() {
  return kwsel_ct<list>("add");
}
