// An array of arrays of characters is no list: the one message, whatever the key.
#include "kwsel/kwsel_ct.h"

inline constexpr char list[2][4] = {"add", "sub"};

int main() {
  return kwsel_ct<list>("add", 3);
}
