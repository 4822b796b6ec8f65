// Pins down kwsel_exact, whole words, alone and with kwsel_fold_case: the first token the key
// equals, or nothing, by the rule stated plainly over the tokens as strings, on every leading part
// of every token of every test list and its extensions by one character, in each character type
// and every key form, each key in a block of exactly its size; the rule's own examples, and a
// table of the tokens alone. (A translation unit of its own: with the other rules' it would take
// an address-sanitized build past the memory a compiler is given.)
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>  // pair

#include "kwsel/kwsel_ct.h"
#include "kwsel_ct_lists.h"
#include "kwsel_ct_probe.h"

namespace {

using namespace kwsel_ct_probe;

#define EVERY_TYPE(list)                                                                 \
  expect_answers_in_every_type<list, list##_narrow, list##_u16, list##_u32, kwsel_exact, \
                               kwsel_exact | kwsel_fold_case>(#list)

TEST(KwselCompiledWholeWords, GivesTheRulesAnswerOnEveryLeadingPartAndItsExtensions) {
  KWSEL_CT_EACH_TEST_LIST(EVERY_TYPE);
}

// Whole words: a key selects the first token it equals, and a leading part of a token, the empty
// key included, selects nothing unless it is a token itself.
TEST(KwselCompiledWholeWords, AnswersTheRulesExamples) {
  struct whole_case {
    const wchar_t* key;
    int expected;
  };
  const whole_case op_cases[] = {
      {L"add", 0},         {L"ad", kwsel_none},   {L"a", kwsel_none},   {L"", kwsel_none},
      {L"sub", 9},         {L"subx", kwsel_none}, {L"ADD", kwsel_none}, {L"rot", 8},
      {L"ro", kwsel_none}, {L"mul", 6},           {L"x", kwsel_none},   {L"add|rem", kwsel_none},
  };
  for (const whole_case& c : op_cases) {
    EXPECT_EQ((kwsel_ct<ct_op_list, kwsel_exact>(c.key)), c.expected)
        << printable(text<wchar_t>(c.key));
  }
  const whole_case option_cases[] = {
      {L"loop", kwsel_none}, {L"loops", 0}, {L"loop3", 4}, {L"repeat", 1}, {L"r", kwsel_none},
  };
  for (const whole_case& c : option_cases) {
    EXPECT_EQ((kwsel_ct<ct_option_list, kwsel_exact>(c.key)), c.expected)
        << printable(text<wchar_t>(c.key));
  }
  EXPECT_EQ((kwsel_ct<ct_nested, kwsel_exact>(L"a")), 0);
  EXPECT_EQ((kwsel_ct<ct_nested, kwsel_exact>(L"abc")), 2);
  EXPECT_EQ((kwsel_ct<ct_nested, kwsel_exact>(L"abcd")), 3);
  EXPECT_EQ((kwsel_ct<ct_nested, kwsel_exact>(L"abcde")), kwsel_none);
  EXPECT_EQ((kwsel_ct<ct_nested, kwsel_exact>(L"")), kwsel_none);
  // Of equal tokens the first; the empty key selects the first empty token, or nothing.
  EXPECT_EQ((kwsel_ct<ct_duplicates, kwsel_exact>(L"ab")), 0);
  EXPECT_EQ((kwsel_ct<ct_duplicates, kwsel_exact>(L"a")), 2);
  EXPECT_EQ((kwsel_ct<ct_shadowed, kwsel_exact>(L"a")), 1);
  EXPECT_EQ((kwsel_ct<ct_shadowed, kwsel_exact>(L"b")), 2);
  EXPECT_EQ((kwsel_ct<ct_inner_empty, kwsel_exact>(L"")), 1);
  EXPECT_EQ((kwsel_ct<ct_leading_empty, kwsel_exact>(L"")), 0);
  EXPECT_EQ((kwsel_ct<ct_lone_separator, kwsel_exact>(L"")), 0);
  EXPECT_EQ((kwsel_ct<ct_two_separators, kwsel_exact>(L"")), 0);
  EXPECT_EQ((kwsel_ct<ct_trailing_separator, kwsel_exact>(L"")), kwsel_none);
  EXPECT_EQ((kwsel_ct<ct_empty_list, kwsel_exact>(L"")), kwsel_none);
  EXPECT_EQ((kwsel_ct<ct_single, kwsel_exact>(L"")), kwsel_none);
  // The lexer's keywords, each its own whole word in any case, where the folded leading-part rule
  // selects the first keyword they begin.
  const std::pair<const char*, int> lexer_cases[] = {
      {"IN", 3},           {"int", 2},
      {"Into", 1},         {"INSERT", 0},
      {"Temp", 5},         {"temporary", 4},
      {"ins", kwsel_none}, {"tem", kwsel_none},
      {"i", kwsel_none},   {"inserts", kwsel_none},
  };
  for (const auto& [key, expected] : lexer_cases) {
    EXPECT_EQ((kwsel_ct<ct_lexer_narrow, kwsel_exact | kwsel_fold_case>(key)), expected) << key;
  }
  EXPECT_EQ((kwsel_ct<ct_lexer_narrow, kwsel_fold_case>("IN")), 0);
  // The key forms with a length: its first characters, and a NUL within it matches nothing.
  EXPECT_EQ((kwsel_ct<ct_op_list, kwsel_exact>(L"addx", 3)), 0);
  EXPECT_EQ((kwsel_ct<ct_op_list, kwsel_exact>(L"addx", 2)), kwsel_none);
  EXPECT_EQ((kwsel_ct<ct_op_list, kwsel_exact>(L"ad\0", 3)), kwsel_none);
  EXPECT_EQ((kwsel_ct<ct_op_list_u16, kwsel_exact | kwsel_fold_case>(std::u16string_view(u"GET"))),
            5);
  EXPECT_EQ((kwsel_ct<ct_op_list_u32, kwsel_exact>(U"div", 3)), 7);
}

// The whole-word rule's table holds each distinct token and the empty key, and no other leading
// part: ten keywords take 11 parts, not 69, and 128 keywords still take two levels.
TEST(KwselCompiledWholeWords, TableHoldsTheTokensAlone) {
  using kwsel_ct_detail::analysis;
  EXPECT_EQ((analysis<ct_ten_keywords, kwsel_exact>::parts.count), 11u);
  EXPECT_EQ((analysis<ct_duplicates, kwsel_exact>::parts.count), 3u);
  EXPECT_EQ((analysis<ct_mixed_case_narrow, kwsel_exact | kwsel_fold_case>::parts.count), 11u);
  EXPECT_EQ((analysis<ct_largest, kwsel_exact>::parts.count), 129u);
  EXPECT_GT((kwsel_ct_detail::compiled<ct_largest, kwsel_exact>::bucket_bits), 0u);
  expect_walker_answers<ct_ten_keywords, kwsel_exact>("ct_ten_keywords");
  expect_walker_answers<ct_ten_keywords, kwsel_exact | kwsel_fold_case>("ct_ten_keywords");
}

}  // namespace
