// An array of 65537 characters, one more than kwsel_ct reads, whatever text it holds.
#include "kwsel/kwsel_ct.h"

inline constexpr wchar_t list[65537] = L"add|sub";

int main() {
  return kwsel_ct<list>(L"a");
}
