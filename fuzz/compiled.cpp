// kwsel_ct against the walker and against the rule "the first token of which the key is a leading
// part", and its whole-word rule (alone and with ASCII case folded) against "the first token the
// key equals", on every test list in every character type kwsel_ct handles, with the key
// terminated and with its length. The lists are fixed at compile time (ct_largest takes the
// two-level hash, the others a single bucket); the fuzzer picks one and the key.
//
// Fields: selector (its first character picks the list, its second the character type, a third,
// if any, where a NUL goes into the key of known length), key. A key character is cut to the
// chosen type's width, as a program holding that type would have it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/reference.h"
#include "kwsel/kwsel.h"
#include "kwsel/kwsel_ct.h"
#include "tests/kwsel_ct_lists.h"

namespace {

template <class Char>
std::wstring widen(const std::basic_string<Char>& s) {
  std::wstring out;
  for (Char c : s) {
    out.push_back(static_cast<wchar_t>(kwsel_ct_detail::code_of(c)));
  }
  return out;
}

// The key twice: without its NULs, terminated; and whole, NULs kept, with its length (in a
// block of exactly its size), where a NUL matches no character of a token.
template <const auto& list>
void check(const std::wstring& key_field, size_t nul_at, const char* list_name) {
  using Char = kwsel_ct_detail::char_of<list>;
  std::basic_string<Char> key;
  std::basic_string<Char> counted;
  for (wchar_t c : key_field) {
    Char cut = static_cast<Char>(c);
    counted.push_back(cut);
    if (cut != Char(0)) {
      key.push_back(cut);
    }
  }
  if (nul_at <= counted.size()) {
    counted.insert(counted.begin() + static_cast<std::ptrdiff_t>(nul_at), Char(0));
  }
  std::unique_ptr<Char[]> exact(new Char[key.size() + 1]);
  key.copy(exact.get(), key.size());
  exact[key.size()] = Char(0);
  std::unique_ptr<Char[]> bare(new Char[counted.size() > 0 ? counted.size() : 1]);
  counted.copy(bare.get(), counted.size());

  std::wstring wide_list = widen(std::basic_string<Char>(list));
  std::wstring wide_key = widen(key);
  std::string input = std::string(list_name) + " (" + std::to_string(sizeof(Char)) +
                      "-byte characters) key " + printable(wide_key);
  int actual = kwsel_ct<list>(exact.get());
  expect_same(actual, ref_walk(wide_key, wide_list, L'|'), "kwsel_ct against the rule", input);
  expect_same(actual, kwsel(wide_key.c_str(), wide_list.c_str()), "kwsel_ct against kwsel", input);
  int expected = counted.size() == key.size() ? actual : kwsel_none;
  std::string counted_input = input + " of length " + std::to_string(counted.size());
  expect_same(kwsel_ct<list>(bare.get(), counted.size()), expected,
              "kwsel_ct with the key's length against the rule", counted_input);

  int whole = ref_whole_word(wide_key, wide_list, L'|');
  int whole_counted = counted.size() == key.size() ? whole : kwsel_none;
  expect_same(kwsel_ct<list, kwsel_exact>(exact.get()), whole, "kwsel_exact against the rule",
              input);
  expect_same(kwsel_ct<list, kwsel_exact>(bare.get(), counted.size()), whole_counted,
              "kwsel_exact with the key's length against the rule", counted_input);
  int folded = ref_whole_word(wide_key, wide_list, L'|', ref_ascii_fold_eq);
  int folded_counted = counted.size() == key.size() ? folded : kwsel_none;
  expect_same(kwsel_ct<list, kwsel_exact | kwsel_fold_case>(exact.get()), folded,
              "kwsel_exact | kwsel_fold_case against the rule", input);
  expect_same(
      kwsel_ct<list, kwsel_exact | kwsel_fold_case>(bare.get(), counted.size()), folded_counted,
      "kwsel_exact | kwsel_fold_case with the key's length against the rule", counted_input);
}

using checker = void (*)(const std::wstring& key, size_t nul_at, const char* list_name);

struct list_entry {
  const char* name;
  checker in_type[4];
};

template <const auto& wide, const auto& narrow, const auto& u16, const auto& u32>
constexpr list_entry every_type(const char* name) {
  return list_entry{name, {check<wide>, check<narrow>, check<u16>, check<u32>}};
}

#define IN_EVERY_TYPE(list) every_type<list, list##_narrow, list##_u16, list##_u32>(#list)

const list_entry lists[] = {
    IN_EVERY_TYPE(ct_op_list),        IN_EVERY_TYPE(ct_option_list),
    IN_EVERY_TYPE(ct_empty_list),     IN_EVERY_TYPE(ct_leading_empty),
    IN_EVERY_TYPE(ct_inner_empty),    IN_EVERY_TYPE(ct_trailing_separator),
    IN_EVERY_TYPE(ct_lone_separator), IN_EVERY_TYPE(ct_two_separators),
    IN_EVERY_TYPE(ct_duplicates),     IN_EVERY_TYPE(ct_shadowed),
    IN_EVERY_TYPE(ct_nested),         IN_EVERY_TYPE(ct_single),
    IN_EVERY_TYPE(ct_embedded_nul),   IN_EVERY_TYPE(ct_high),
    IN_EVERY_TYPE(ct_largest),        IN_EVERY_TYPE(ct_latin_lower),
    IN_EVERY_TYPE(ct_latin_upper),    IN_EVERY_TYPE(ct_latin_both),
    IN_EVERY_TYPE(ct_mixed_case),
};
constexpr size_t list_count = sizeof lists / sizeof lists[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::wstring> fields = wide_fields(data, size);
  fields.resize(2);
  const std::wstring& selector = fields[0];
  size_t list = selector.size() > 0 ? static_cast<uint32_t>(selector[0]) % list_count : 0;
  size_t type = selector.size() > 1 ? static_cast<uint32_t>(selector[1]) % 4 : 0;
  size_t nul_at = selector.size() > 2 ? static_cast<uint32_t>(selector[2]) % (fields[1].size() + 1)
                                      : std::wstring::npos;
  lists[list].in_type[type](fields[1], nul_at, lists[list].name);
  return 0;
}
