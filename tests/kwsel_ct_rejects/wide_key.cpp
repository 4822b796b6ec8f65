// A wide key for a list of char: the key must be of the list's character type.
#include "kwsel/kwsel_ct.h"

inline constexpr char list[] = "add|sub";

int main() {
  return kwsel_ct<list>(L"add");
}
