// 1000 tokens of 40 characters, each after its first three its own: about 38,000 distinct leading
// parts in 41,000 characters, more than the 32768 kwsel_ct takes.
#include "kwsel/kwsel_ct.h"

// clang-format off
#define TOKEN(n) L"" #n "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz|"
#define TENS(n) TOKEN(n##0) TOKEN(n##1) TOKEN(n##2) TOKEN(n##3) TOKEN(n##4) \
                TOKEN(n##5) TOKEN(n##6) TOKEN(n##7) TOKEN(n##8) TOKEN(n##9)
#define HUNDREDS(n) TENS(n##0) TENS(n##1) TENS(n##2) TENS(n##3) TENS(n##4) \
                    TENS(n##5) TENS(n##6) TENS(n##7) TENS(n##8) TENS(n##9)
// clang-format on

inline constexpr wchar_t list[] = HUNDREDS(1) HUNDREDS(2) HUNDREDS(3) HUNDREDS(4) HUNDREDS(5)
    HUNDREDS(6) HUNDREDS(7) HUNDREDS(8) HUNDREDS(9) HUNDREDS(0);

int main() {
  return kwsel_ct<list>(L"a");
}
