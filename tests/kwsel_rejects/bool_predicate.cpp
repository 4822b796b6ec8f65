// A character predicate written as a lambda returning bool: kwsel_fn calls an int function.
#include "kwsel/kwsel.h"

int main() {
  return kwsel_fn(L"add", L"add|sub", kwsel_sep, [](wchar_t a, wchar_t b) { return a == b; });
}
