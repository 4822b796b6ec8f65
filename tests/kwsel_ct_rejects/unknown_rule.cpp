// A rule that is none of the flags, such as a count passed by mistake: a bit no rule uses.
#include "kwsel/kwsel_ct.h"

inline constexpr char list[] = "add|list";

int main() {
  return kwsel_ct<list, 8>("a");
}
