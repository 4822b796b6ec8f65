// kwsel_a_fn against the rule "the first entry that is a leading part of the key", on any key
// and any array of entries, empty entries included, and with a count short of the array.
//
// Fields: key, then the entries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/reference.h"
#include "kwsel/kwsel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::wstring> fields = wide_fields(data, size);
  std::wstring key = fields[0];
  std::vector<std::wstring> words(fields.begin() + 1, fields.end());

  exact_strings owner = exact_vector(words);
  const wchar_t* key_copy = exact_copy(key, &owner);
  std::string input = "key " + printable(key) + " entries";
  for (const std::wstring& w : words) {
    input += " " + printable(w);
  }

  unsigned count = static_cast<unsigned>(words.size());
  expect_same(kwsel_a_fn(key_copy, owner.vector.get(), count), ref_array(key, words), "kwsel_a_fn",
              input);
  if (count > 0) {
    std::vector<std::wstring> fewer(words.begin(), words.end() - 1);
    expect_same(kwsel_a_fn(key_copy, owner.vector.get(), count - 1), ref_array(key, fewer),
                "kwsel_a_fn over all but the last entry", input);
  }
  return 0;
}
