// Lists that kwsel_ct is checked on, by the unit tests and the fuzz target alike: the workload and
// option lists, every list shape the walker gives a rule for, characters above ASCII, and a list
// large enough for two levels of hashing. Each comes in every character type kwsel_ct handles.
#pragma once

#include <cstddef>

// One list text as `name` (wchar_t), `name##_narrow` (char), `name##_u16` and `name##_u32`; the
// tests declare more lists with it.
#define KWSEL_CT_TEST_LIST(name, text)               \
  inline constexpr wchar_t name[] = L"" text;        \
  inline constexpr char name##_narrow[] = text;      \
  inline constexpr char16_t name##_u16[] = u"" text; \
  inline constexpr char32_t name##_u32[] = U"" text;

KWSEL_CT_TEST_LIST(ct_op_list, "add|rem|del|mov|set|get|mul|div|rot|sub")
KWSEL_CT_TEST_LIST(ct_option_list, "loops|repeat|loop1|loop2|loop3|loop4")
KWSEL_CT_TEST_LIST(ct_empty_list, "")
KWSEL_CT_TEST_LIST(ct_leading_empty, "|a")
KWSEL_CT_TEST_LIST(ct_inner_empty, "a||b")
KWSEL_CT_TEST_LIST(ct_trailing_separator, "a|")
KWSEL_CT_TEST_LIST(ct_lone_separator, "|")
KWSEL_CT_TEST_LIST(ct_two_separators, "||")
KWSEL_CT_TEST_LIST(ct_duplicates, "ab|ab|a")
KWSEL_CT_TEST_LIST(ct_shadowed, "ab|a|b|a")
KWSEL_CT_TEST_LIST(ct_nested, "a|ab|abc|abcd")
KWSEL_CT_TEST_LIST(ct_single, "x")
KWSEL_CT_TEST_LIST(ct_pair, "rem|rot")
// The text after the first NUL is not part of the list, as for the walker.
KWSEL_CT_TEST_LIST(ct_embedded_nul, "a\0b")
// Bytes above 0x7F are negative chars; they are compared by code value.
KWSEL_CT_TEST_LIST(ct_high, "\xE9t\xE9|\xE9|\x7F\x80|\xFF")
// Tokens equal but for case, the neighbours of ASCII's letters, and the Latin-1 letters a locale
// would fold (E9 and C9), which folding ASCII leaves apart.
KWSEL_CT_TEST_LIST(ct_mixed_case, "Add|ADD|sub|SUBMIT|x@|x[|x`|x{|Zz|\xC9t\xC9|\xE9")
// Characters above 0x7F whose partner in bit 5 is in play: no rule folds them, so where a list
// has only one of the two (\xE9 without \xC9, \xDD without \xFD) the other selects nothing, and
// the letters beside them fold alone.
KWSEL_CT_TEST_LIST(ct_latin_lower, "caf\xE9|\xE9t\xE9|na\xEFve|\xE9")
KWSEL_CT_TEST_LIST(ct_latin_upper, "CAF\xC9|\xDD|\xC9TAT")
KWSEL_CT_TEST_LIST(ct_latin_both, "\xE0|a\xC0|\xFE\xDE|\xFF|\xDF")
// Under kwsel_fold_case a list packed at 8 bits is folded by clearing bit 5 of the key's
// characters, unless a space or the other half of one of its non-letters lies within the range of
// codes that fold to its characters; the lists here take either way.
KWSEL_CT_TEST_LIST(ct_case_blind, "x1|a-b|_x|Go|a.b|x[")
KWSEL_CT_TEST_LIST(ct_case_partner, "x[|a|~")
KWSEL_CT_TEST_LIST(ct_spaced, "go to|go|to ")
// The lexer that checked the key's length against a folded leading part's keyword: `in`, `int`
// and `temp` are keywords of their own, which the whole-word rule selects.
KWSEL_CT_TEST_LIST(ct_lexer, "insert|into|int|in|temporary|temp")
// 128 tokens of 3 letters: 385 distinct leading parts, past a single bucket: the two-level hash.
KWSEL_CT_TEST_LIST(
    ct_largest,
    "ory|ooq|sgf|zqp|utz|fdo|jec|rzw|ubt|mou|xtu|fta|qcb|bgh|tay|oko|sgq|huj|pav|cou|inr|"
    "cwi|kyh|qja|csy|dmd|jmc|ava|ggb|pmw|mnc|sug|yvi|kcj|kan|yde|hwd|abo|zpf|vrg|oqg|xye|"
    "num|dmn|gai|zsj|agf|mtu|sdb|ego|iay|tkj|mcc|cgs|uha|tll|toe|sps|emf|uej|hth|xgf|xur|"
    "gvm|ptc|nbd|dbq|ihx|wmi|ntp|jqf|xce|hpr|utt|cig|gxa|cin|ohb|bfj|lqs|ecl|eok|vxw|qse|"
    "sba|plw|jba|tuc|pcx|jke|cco|rlx|bxx|wez|klc|vpc|nza|psa|tvm|msa|tcc|cud|inx|kmx|wso|"
    "oor|cqy|qaj|tcp|ahw|dpy|tvp|ial|jev|tgq|fyk|vop|hkm|vig|unz|zyg|gmh|skg|eep|lbw|cif|"
    "dop|ign")
// Every list above that the rules' tests hold to their references in every character type, so
// that a list added here is checked under every rule, not only where it was first written in.
#define KWSEL_CT_EACH_TEST_LIST(apply) \
  apply(ct_op_list);                   \
  apply(ct_option_list);               \
  apply(ct_empty_list);                \
  apply(ct_leading_empty);             \
  apply(ct_inner_empty);               \
  apply(ct_trailing_separator);        \
  apply(ct_lone_separator);            \
  apply(ct_two_separators);            \
  apply(ct_duplicates);                \
  apply(ct_shadowed);                  \
  apply(ct_nested);                    \
  apply(ct_single);                    \
  apply(ct_pair);                      \
  apply(ct_embedded_nul);              \
  apply(ct_high);                      \
  apply(ct_largest);                   \
  apply(ct_mixed_case);                \
  apply(ct_case_blind);                \
  apply(ct_case_partner);              \
  apply(ct_spaced);                    \
  apply(ct_latin_lower);               \
  apply(ct_latin_upper);               \
  apply(ct_latin_both);                \
  apply(ct_lexer)
// Ten of the generated sets' keywords: 69 distinct leading parts, still one bucket.
inline constexpr wchar_t ct_ten_keywords[] =
    L"dnrs|wgbunu|pmuwfpoy|awmltuywzhou|hotzwlar|gzitnjo|ixwrbe|qjlludea|ydjyk|dbkqk";
