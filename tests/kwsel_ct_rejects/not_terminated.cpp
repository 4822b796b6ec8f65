// An array with no NUL: the list would have no end.
#include "kwsel/kwsel_ct.h"

inline constexpr wchar_t list[3] = {L'a', L'd', L'd'};

int main() {
  return kwsel_ct<list>(L"a");
}
