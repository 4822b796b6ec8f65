// The second "add" and "lis" can never be selected: every key that leads them leads an earlier
// token. kwsel_ct takes the list; its checked spelling refuses it.
#include "kwsel/kwsel_ct.h"

inline constexpr char list[] = "add|list|add|lis";

int main() {
  return kwsel_ct<list>("a") + kwsel_ct_checked<list>("a");
}
