// kwsel_n_fn against the rule "the first whole token of the given length that equals the key",
// on any list, separator and key, with the key's own length and with lengths around it.
//
// Fields: separator (its first character; an empty field is NUL), list, key, and an optional
// length field whose first character, taken modulo the key's length plus 3, is the length passed.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/reference.h"
#include "kwsel/kwsel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::wstring> fields = wide_fields(data, size);
  bool given_length = fields.size() > 3 && !fields[3].empty();
  fields.resize(4);
  wchar_t sep = fields[0].empty() ? L'\0' : fields[0][0];
  const std::wstring& list = fields[1];
  const std::wstring& key = fields[2];
  size_t key_len = key.size();
  if (given_length) {
    key_len = static_cast<uint32_t>(fields[3][0]) % (key.size() + 3);
  }

  exact_strings owner;
  const wchar_t* list_copy = exact_copy(list, &owner);
  const wchar_t* key_copy = exact_copy(key, &owner);
  std::string input = "list " + printable(list) + " key " + printable(key) + " length " +
                      std::to_string(key_len) + " sep " + printable(std::wstring(1, sep));

  expect_same(kwsel_n_fn(key_copy, key_len, list_copy, sep, str_eq_n),
              ref_exact(key, key_len, list, sep), "kwsel_n_fn", input);
  if (sep != L'|') {
    expect_same(kwsel_n_fn(key_copy, key_len, list_copy, L'|', str_eq_n),
                ref_exact(key, key_len, list, L'|'), "kwsel_n_fn with |", input);
  }
  return 0;
}
