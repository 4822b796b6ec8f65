// A token of 65 characters, one more than kwsel_ct takes.
#include "kwsel/kwsel_ct.h"

inline constexpr wchar_t list[] =
    L"add|xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx";

int main() {
  return kwsel_ct<list>(L"a");
}
