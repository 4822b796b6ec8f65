// Compiled as C++14: the header says it needs C++17, before any template can fail.
#include "kwsel/kwsel_ct.h"

inline constexpr wchar_t list[] = L"add|sub";

int main() {
  return kwsel_ct<list>(L"a");
}
