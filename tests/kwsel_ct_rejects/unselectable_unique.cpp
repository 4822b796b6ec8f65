// Under unique abbreviations with folded case "ADD" is a duplicate of "add": the key equal to
// both selects the first, and every shorter one is ambiguous.
#include "kwsel/kwsel_ct.h"

inline constexpr char list[] = "add|list|ADD";

int main() {
  return kwsel_ct_checked<list, kwsel_unique | kwsel_fold_case>("a", 1);
}
