// A string predicate returning bool: kwsel_n_fn calls an int function.
#include <cwchar>  // wcsncmp

#include "kwsel/kwsel.h"

bool same_text(const wchar_t* a, const wchar_t* b, size_t n) {
  return std::wcsncmp(a, b, n) == 0;
}

int main() {
  return kwsel_n_fn(L"add", 3, L"add|sub", kwsel_sep, same_text);
}
