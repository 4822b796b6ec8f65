// A list of numbers is no list of characters.
#include "kwsel/kwsel_ct.h"

inline constexpr int list[] = {1, 2, 0};

int main() {
  return kwsel_ct<list>(nullptr);
}
