// A const array at namespace scope that is not constexpr: one compiler would read it at compile
// time and the other not, so kwsel_ct refuses it with both.
#include "kwsel/kwsel_ct.h"

const char list[] = "add|sub";

int main() {
  return kwsel_ct<list>("add");
}
