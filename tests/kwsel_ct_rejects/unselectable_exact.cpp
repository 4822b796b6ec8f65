// Under whole words a repeated keyword is a token no key selects: the key equal to both selects
// the first.
#include "kwsel/kwsel_ct.h"

inline constexpr char list[] = "add|add|list";

int main() {
  return kwsel_ct_checked<list, kwsel_exact>("add");
}
