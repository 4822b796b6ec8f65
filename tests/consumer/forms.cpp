// kwsel's four forms as a C++11 program uses them: the walker inline, the others from the
// library. Each case gives a key and the answer of the form.
#include <cwchar>   // wcslen
#include <cwctype>  // towupper

#include "checks.h"
#include "kwsel/kwsel.h"

static_assert(__cplusplus == 201103L, "kwsel::kwsel asked this program for more than C++11");

namespace {

const wchar_t ops[] = L"add|rem|sub";
const wchar_t ops_by_comma[] = L"add,rem,sub";
const wchar_t* const op_words[] = {L"add", L"rem", L"sub"};

struct key_case {
  const wchar_t* key;
  int want;
};

// kwsel_fn compares through the predicate it is given: this one ignores case.
int same_letter(wchar_t a, wchar_t b) {
  return std::towupper(static_cast<std::wint_t>(a)) == std::towupper(static_cast<std::wint_t>(b));
}

}  // namespace

int check_forms() {
  int wrong = 0;
  // The walker's match: the first token the key is a leading part of.
  const key_case leading_part[] = {{L"add", 0},       {L"a", 0}, {L"re", 1},
                                   {L"sub", 2},       {L"", 0},  {L"addx", kwsel_none},
                                   {L"x", kwsel_none}};
  for (const key_case& c : leading_part) {
    wrong += check_answer("kwsel", kwsel(c.key, ops), c.want);
    wrong += check_answer("kwsel_fn", kwsel_fn(c.key, ops, kwsel_sep, chr_eq), c.want);
    wrong += check_answer("kwsel_fn with ','", kwsel_fn(c.key, ops_by_comma, L',', chr_eq), c.want);
  }
  wrong += check_answer("kwsel_fn ignoring case", kwsel_fn(L"SU", ops, kwsel_sep, same_letter), 2);

  // The whole word only.
  const key_case whole_word[] = {
      {L"add", 0}, {L"sub", 2}, {L"su", kwsel_none}, {L"addx", kwsel_none}, {L"", kwsel_none}};
  for (const key_case& c : whole_word) {
    wrong += check_answer("kwsel_n_fn",
                          kwsel_n_fn(c.key, std::wcslen(c.key), ops, kwsel_sep, str_eq_n), c.want);
  }

  // The first keyword that begins the key.
  const key_case keyword_begins_key[] = {
      {L"addx", 0}, {L"sub", 2}, {L"rem-1", 1}, {L"su", kwsel_none}, {L"", kwsel_none}};
  for (const key_case& c : keyword_begins_key) {
    wrong += check_answer("kwsel_a_fn", kwsel_a_fn(c.key, op_words, 3), c.want);
  }
  return wrong;
}
