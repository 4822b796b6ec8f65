// kwsel_ct over a char list and over a wchar_t list of 385 leading parts, large enough for two
// levels of hashing, with no compiler flag of its own. Its answer is the walker's.
#include "checks.h"
#include "kwsel/kwsel.h"
#include "kwsel/kwsel_ct.h"
#include "kwsel_ct_lists.h"  // ct_op_list_narrow, ct_largest

int check_compiled() {
  int wrong = 0;
  struct narrow_case {
    const char* key;
    int want;
  };
  const narrow_case narrow[] = {{"add", 0}, {"mo", 3}, {"sub", 9},           {"", 0},
                                {"s", 4},   {"ro", 8}, {"subx", kwsel_none}, {"x", kwsel_none}};
  for (const narrow_case& c : narrow) {
    wrong += check_answer("kwsel_ct over char", kwsel_ct<ct_op_list_narrow>(c.key), c.want);
  }

  wrong += check_answer("kwsel_ct, first token", kwsel_ct<ct_largest>(L"ory"), 0);
  wrong += check_answer("kwsel_ct, last token", kwsel_ct<ct_largest>(L"ign"), 127);
  wrong += check_answer("kwsel_ct, longer key", kwsel_ct<ct_largest>(L"oryx"), kwsel_none);
  wrong += check_answer("kwsel_ct, no token's part", kwsel_ct<ct_largest>(L"zz"), kwsel_none);
  // Every leading part of every token, the empty key and the whole token included, against the
  // walker.
  wchar_t key[8] = {};
  unsigned length = 0;
  for (const wchar_t* p = ct_largest;; ++p) {
    wrong +=
        check_answer("kwsel_ct over wchar_t", kwsel_ct<ct_largest>(key), kwsel(key, ct_largest));
    if (*p == L'\0') {
      break;
    }
    if (*p == kwsel_sep) {
      length = 0;
    } else if (length + 1 < sizeof key / sizeof key[0]) {
      key[length++] = *p;
    }
    key[length] = L'\0';
  }
  return wrong;
}
