// A pointer to characters is no array of them: the one message, whatever the key.
#include "kwsel/kwsel_ct.h"

inline constexpr const char* list = "add|sub";

int main() {
  return kwsel_ct<list>("add");
}
