// The list walker in both forms against the rule "the first token of which the key is a
// leading part": kwsel and kwsel_fn with chr_eq on the "|" separator, kwsel_fn on any separator
// (NUL included), and kwsel_fn through a predicate other than chr_eq.
//
// Fields: separator (its first character; an empty field is NUL), list, key.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/reference.h"
#include "kwsel/kwsel.h"

namespace {

wchar_t ascii_lower(wchar_t c) {
  return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}
int fold_eq(wchar_t a, wchar_t b) {
  return ascii_lower(a) == ascii_lower(b);
}
bool ref_fold_eq(wchar_t a, wchar_t b) {
  return ascii_lower(a) == ascii_lower(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::wstring> fields = wide_fields(data, size);
  fields.resize(3);
  wchar_t sep = fields[0].empty() ? L'\0' : fields[0][0];
  const std::wstring& list = fields[1];
  const std::wstring& key = fields[2];

  exact_strings owner;
  const wchar_t* list_copy = exact_copy(list, &owner);
  const wchar_t* key_copy = exact_copy(key, &owner);
  std::string input = "list " + printable(list) + " key " + printable(key) + " sep " +
                      printable(std::wstring(1, sep));

  int expected = ref_walk(key, list, L'|');
  expect_same(kwsel(key_copy, list_copy), expected, "kwsel", input);
  expect_same(kwsel_fn(key_copy, list_copy, L'|', chr_eq), expected, "kwsel_fn with |", input);
  expect_same(kwsel_fn(key_copy, list_copy, sep, chr_eq), ref_walk(key, list, sep),
              "kwsel_fn with the given separator", input);
  expect_same(kwsel_fn(key_copy, list_copy, sep, fold_eq), ref_walk(key, list, sep, ref_fold_eq),
              "kwsel_fn through a case-folding predicate", input);
  return 0;
}
