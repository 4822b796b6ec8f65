// A case label that names no keyword of the list, by a typo: the build fails, saying why.
#include "kwsel/kwsel_ct.h"

inline constexpr char list[] = "add|commit|checkout";

int main(int argc, char**) {
  switch (kwsel_ct<list>("co")) {
    case kwsel_ct_index<list>("comit"):
      return argc;
  }
  return 0;
}
