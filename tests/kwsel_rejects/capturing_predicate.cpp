// A lambda with a capture, though it returns int, is no function pointer: the same message.
#include "kwsel/kwsel.h"

int main(int argc, char**) {
  const wchar_t sep = argc > 1 ? L',' : L'|';
  return kwsel_fn(L"add", L"add|sub", sep,
                  [sep](wchar_t a, wchar_t b) { return a == b && a != sep ? 1 : 0; });
}
