// The candidates under rules joined by || (a bool, not a rule) are refused as kwsel_ct refuses
// them, not read as kwsel_first.
#include "kwsel/kwsel_ct.h"

inline constexpr char list[] = "add|list";

int main() {
  int n = 0;
  for (int k : kwsel_ct_candidates<list, kwsel_unique || kwsel_fold_case>("A")) {
    n += k;
  }
  return n;
}
