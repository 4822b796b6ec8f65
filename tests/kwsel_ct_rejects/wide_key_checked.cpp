// A narrow key of known length for a wide list, in the checked spelling.
#include "kwsel/kwsel_ct.h"

inline constexpr wchar_t list[] = L"add|sub";

int main() {
  return kwsel_ct_checked<list>("add", 3);
}
