// Whole words and unique abbreviations at once: a whole word is no abbreviation, so the
// combination is refused rather than read as either.
#include "kwsel/kwsel_ct.h"

inline constexpr char list[] = "add|list";

int main() {
  return kwsel_ct<list, kwsel_exact | kwsel_unique>("add");
}
