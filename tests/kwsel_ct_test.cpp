// Pins down that kwsel_ct gives the walker's answer, and under each other rule the answer of that
// rule stated plainly here: on every leading part of every token of every test list and on their
// extensions by one character, in each character type and in every key form, with each key in a
// block of exactly its size so a sanitizer build reports any read past its terminator or its
// length.
#include "kwsel/kwsel_ct.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>  // WCHAR_MAX
#include <memory>
#include <string>
#include <string_view>
#include <utility>  // pair
#include <vector>

#include "kwsel_ct_lists.h"
#include "kwsel_ct_probe.h"
#include "kwsel_ct_rule.h"

namespace {

using namespace kwsel_ct_probe;

#define EVERY_TYPE(list)                                                                       \
  expect_answers_in_every_type<list, list##_narrow, list##_u16, list##_u32, kwsel_first,       \
                               kwsel_unique, kwsel_fold_case, kwsel_unique | kwsel_fold_case>( \
      #list)

template <const auto& list, kwsel_rule rule>
constexpr kwsel_ct_detail::key_folding folding_of = kwsel_ct_detail::compiled<list, rule>::folding;
using kwsel_ct_detail::key_folding;
static_assert(folding_of<ct_case_blind_u16, kwsel_fold_case> == key_folding::by_words);
static_assert(folding_of<ct_op_list, kwsel_unique | kwsel_fold_case> == key_folding::by_words);
static_assert(folding_of<ct_case_partner, kwsel_fold_case> == key_folding::by_character);
static_assert(folding_of<ct_spaced, kwsel_fold_case> == key_folding::by_character);
static_assert(folding_of<ct_high_narrow, kwsel_fold_case> == key_folding::by_character);
static_assert(folding_of<ct_mixed_case, kwsel_fold_case> == key_folding::by_character);
static_assert(folding_of<ct_op_list, kwsel_first> == key_folding::none);

TEST(KwselCompiled, GivesTheWalkersAnswerOnEveryLeadingPartAndItsExtensions) {
  KWSEL_CT_EACH_TEST_LIST(EVERY_TYPE);
}

// Lists of characters above 8 bits, packed 16 or 32 bits a character: a key that packed at a
// narrower width would look like another (a 1 after "a" like U+0161) selects only its own.
inline constexpr wchar_t ct_bmp[] = L"\u0161\u0162|\uFF61x|a\u0100|ab";
inline constexpr char16_t ct_bmp_u16[] = u"\u0161\u0162|\uFF61x|a\u0100|ab";
inline constexpr char32_t ct_bmp_u32[] = U"\u0161\u0162|\uFF61x|a\u0100|ab";
inline constexpr char32_t ct_astral_u32[] = U"\U00010061b|\u0161|a|\U0001F600";

TEST(KwselCompiled, PacksCharactersAbove8BitsAtTheirWidth) {
  EXPECT_EQ(kwsel_ct_detail::compiled<ct_bmp>::width, 16u);
  EXPECT_EQ(kwsel_ct_detail::compiled<ct_astral_u32>::width, 32u);
  expect_walker_answers<ct_bmp>("ct_bmp");
  expect_walker_answers<ct_bmp_u16>("ct_bmp_u16");
  expect_walker_answers<ct_bmp_u32>("ct_bmp_u32");
  // Folded by code value, not by its low byte: U+0141 is no 'A', U+0161 no 'a'.
  expect_walker_answers<ct_bmp, kwsel_fold_case>("ct_bmp", {0x141, 0x142, 0x100 + 'A'});
  expect_walker_answers<ct_bmp_u16, kwsel_unique | kwsel_fold_case>("ct_bmp_u16", {0x141});
  expect_walker_answers<ct_bmp_u32, kwsel_fold_case>("ct_bmp_u32", {0x141, 0x10041});
#if WCHAR_MAX > 0xFFFF
  // The walker, the reference, holds these as wchar_t.
  expect_walker_answers<ct_astral_u32>("ct_astral_u32", {0x10062, 0x1F601, 0x20061});
#endif
  EXPECT_EQ(kwsel_ct<ct_bmp_u16>(u"a\u0001"), kwsel_none);
  EXPECT_EQ(kwsel_ct<ct_bmp_u16>(u"\u0161"), 0);
  EXPECT_EQ(kwsel_ct<ct_astral_u32>(U"\U00010061"), 0);
  EXPECT_EQ(kwsel_ct<ct_astral_u32>(U"\u0061"), 2);
}

// Wide characters whose low bits are a keyword's letter, which a hash of truncated characters
// would take for the letter; and, where wchar_t has 32 bits, characters past 16 bits and
// negative ones.
TEST(KwselCompiled, TellsWideCharactersFromTheLettersInTheirLowBits) {
  std::vector<wchar_t> wide = {static_cast<wchar_t>(0x161), static_cast<wchar_t>(0x164),
                               static_cast<wchar_t>(0xFF61), static_cast<wchar_t>(0xDCE2),
                               static_cast<wchar_t>(0xFFFF)};
#if WCHAR_MAX > 0xFFFF
  for (wchar_t c : {static_cast<wchar_t>(0x10061), static_cast<wchar_t>(0x10064),
                    static_cast<wchar_t>(0x7FFFFFFF), static_cast<wchar_t>(-1),
                    static_cast<wchar_t>(-0x7FFFFF9F)}) {
    wide.push_back(c);
  }
#endif
  expect_walker_answers<ct_op_list>("ct_op_list", wide);
  // And none of them folds to a letter: the characters whose low bits are 'A' or 'R' neither.
  for (wchar_t c :
       {static_cast<wchar_t>(0x141), static_cast<wchar_t>(0x152), static_cast<wchar_t>(0xFF41)}) {
    wide.push_back(c);
  }
  expect_walker_answers<ct_op_list, kwsel_fold_case>("ct_op_list", wide);
  expect_walker_answers<ct_op_list, kwsel_unique | kwsel_fold_case>("ct_op_list", wide);
  // The walker, the reference here, holds a char32_t key as wchar_t: past 16 bits only where
  // wchar_t has them.
  std::vector<char32_t> u32 = {0x161, 0xFF61, 0xFFFF};
#if WCHAR_MAX > 0xFFFF
  for (char32_t c : {0x10061u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    u32.push_back(c);
  }
#endif
  expect_walker_answers<ct_op_list_u32>("ct_op_list_u32", u32);
  // The same on a list of longer tokens, whose keys are read many characters at once and
  // narrowed to bytes: a character above 0xFF or a negative one must not pass for a byte of the
  // list or for a terminator.
  expect_walker_answers<ct_option_list>("ct_option_list", wide);
  expect_walker_answers<ct_option_list_u32>("ct_option_list_u32", u32);
  expect_walker_answers<ct_option_list_u16>("ct_option_list_u16", {0x161, 0x16F, 0xFF61, 0xFFFF});
}

// A list whose top character is 0xFF, tokens long enough for the read of many characters at once:
// a wider character that a narrowing would saturate to 0xFF (U+0100, U+01FF, U+FFFF) selects
// nothing.
inline constexpr wchar_t ct_top_byte[] = L"loop\xFF|\xFFloop|loops";
inline constexpr char16_t ct_top_byte_u16[] = u"loop\xFF|\xFFloop|loops";
inline constexpr char32_t ct_top_byte_u32[] = U"loop\xFF|\xFFloop|loops";
inline constexpr char ct_top_byte_narrow[] = "loop\xFF|\xFFloop|loops";

TEST(KwselCompiled, TellsWiderCharactersFromTheTopByte) {
  expect_walker_answers<ct_top_byte>("ct_top_byte",
                                     {static_cast<wchar_t>(0x100), static_cast<wchar_t>(0x1FF),
                                      static_cast<wchar_t>(0xFFFF), static_cast<wchar_t>(0xFE)});
  expect_walker_answers<ct_top_byte_u16>("ct_top_byte_u16", {0x100, 0x1FF, 0xFFFF, 0xFE});
  expect_walker_answers<ct_top_byte_u32>("ct_top_byte_u32", {0x100, 0x1FF, 0xFFFF, 0xFE});
  expect_walker_answers<ct_top_byte_narrow>("ct_top_byte_narrow");
  EXPECT_EQ(kwsel_ct<ct_top_byte>(L"loop\u01FF"), kwsel_none);
  EXPECT_EQ(kwsel_ct<ct_top_byte_u16>(u"\uFFFFloop"), kwsel_none);
  EXPECT_EQ(kwsel_ct<ct_top_byte_u32>(U"loop\xFF"), 0);
}

// The rules' own examples, stated rather than taken from the walker.
TEST(KwselCompiled, AnswersTheRulesExamples) {
  struct wide_case {
    const wchar_t* key;
    int expected;
  };
  const wide_case op_cases[] = {
      {L"add", 0},
      {L"a", 0},
      {L"ad", 0},
      {L"s", 4},
      {L"su", 9},
      {L"sub", 9},
      {L"r", 1},
      {L"", 0},
      {L"rot", 8},
      {L"mu", 6},
      {L"mo", 3},
      {L"d", 2},
      {L"addx", kwsel_none},
      {L"ADD", kwsel_none},
      {L"sux", kwsel_none},
      {L"x", kwsel_none},
      {L"add|rem", kwsel_none},
  };
  for (const wide_case& c : op_cases) {
    EXPECT_EQ(kwsel_ct<ct_op_list>(c.key), c.expected) << printable(text<wchar_t>(c.key));
  }
  EXPECT_EQ(kwsel_ct<ct_empty_list>(L""), kwsel_none);
  EXPECT_EQ(kwsel_ct<ct_empty_list>(L"a"), kwsel_none);
  EXPECT_EQ(kwsel_ct<ct_leading_empty>(L""), 0);
  EXPECT_EQ(kwsel_ct<ct_leading_empty>(L"a"), 1);
  EXPECT_EQ(kwsel_ct<ct_inner_empty>(L"b"), 2);
  EXPECT_EQ(kwsel_ct<ct_trailing_separator>(L"b"), kwsel_none);
  EXPECT_EQ(kwsel_ct<ct_lone_separator>(L""), 0);
  EXPECT_EQ(kwsel_ct<ct_lone_separator>(L"|"), kwsel_none);
  EXPECT_EQ(kwsel_ct<ct_shadowed>(L"a"), 0);
  EXPECT_EQ(kwsel_ct<ct_shadowed>(L"b"), 2);
  EXPECT_EQ(kwsel_ct<ct_nested>(L"abc"), 2);
  EXPECT_EQ(kwsel_ct<ct_embedded_nul>(L"a"), 0);
  EXPECT_EQ(kwsel_ct<ct_embedded_nul>(L"b"), kwsel_none);
  EXPECT_EQ(kwsel_ct<ct_option_list_narrow>("loop"), 0);
  EXPECT_EQ(kwsel_ct<ct_option_list_narrow>("loop4"), 5);
  EXPECT_EQ(kwsel_ct<ct_option_list_narrow>("loop5"), kwsel_none);
  EXPECT_EQ(kwsel_ct<ct_high_narrow>("\xE9"), 0);
  EXPECT_EQ(kwsel_ct<ct_high_narrow>("\xE9t\xE9"), 0);
  EXPECT_EQ(kwsel_ct<ct_high_narrow>("\x7F"), 2);
  EXPECT_EQ(kwsel_ct<ct_high_narrow>("\xFF"), 3);
  EXPECT_EQ(kwsel_ct<ct_high_narrow>("\x80"), kwsel_none);
}

// Unique abbreviations: a key that leads two keywords and equals neither is ambiguous, one that
// equals a keyword selects it even where it leads others.
TEST(KwselCompiled, AnswersTheUniqueRulesExamples) {
  struct unique_case {
    const wchar_t* key;
    int expected;
  };
  const unique_case op_cases[] = {
      {L"r", kwsel_ambiguous},
      {L"re", 1},
      {L"ro", 8},
      {L"rot", 8},
      {L"a", 0},
      {L"s", kwsel_ambiguous},
      {L"su", 9},
      {L"se", 4},
      {L"", kwsel_ambiguous},
      {L"m", kwsel_ambiguous},
      {L"mu", 6},
      {L"x", kwsel_none},
      {L"addx", kwsel_none},
  };
  for (const unique_case& c : op_cases) {
    EXPECT_EQ((kwsel_ct<ct_op_list, kwsel_unique>(c.key)), c.expected)
        << printable(text<wchar_t>(c.key));
  }
  // A keyword that leads others is selected by its whole text alone.
  EXPECT_EQ((kwsel_ct<ct_option_list, kwsel_unique>(L"loop")), kwsel_ambiguous);
  EXPECT_EQ((kwsel_ct<ct_option_list, kwsel_unique>(L"loops")), 0);
  EXPECT_EQ((kwsel_ct<ct_option_list, kwsel_unique>(L"loop3")), 4);
  EXPECT_EQ((kwsel_ct<ct_option_list, kwsel_unique>(L"r")), 1);
  EXPECT_EQ((kwsel_ct<ct_nested, kwsel_unique>(L"a")), 0);
  EXPECT_EQ((kwsel_ct<ct_nested, kwsel_unique>(L"abc")), 2);
  // The empty key: the empty token, the only token, or ambiguous.
  EXPECT_EQ((kwsel_ct<ct_inner_empty, kwsel_unique>(L"")), 1);
  EXPECT_EQ((kwsel_ct<ct_single, kwsel_unique>(L"")), 0);
  EXPECT_EQ((kwsel_ct<ct_nested, kwsel_unique>(L"")), kwsel_ambiguous);
  EXPECT_EQ((kwsel_ct<ct_empty_list, kwsel_unique>(L"")), kwsel_none);
  // Two equal tokens: the first is selected by their text, and the key that leads both is
  // ambiguous.
  EXPECT_EQ((kwsel_ct<ct_duplicates, kwsel_unique>(L"ab")), 0);
  EXPECT_EQ((kwsel_ct<ct_duplicates, kwsel_unique>(L"a")), 2);
  EXPECT_EQ((kwsel_ct<ct_duplicates, kwsel_unique>(L"")), kwsel_ambiguous);
  EXPECT_EQ((kwsel_ct<ct_option_list_narrow, kwsel_unique>(std::string_view("loop2 x", 5))), 3);
  EXPECT_EQ((kwsel_ct<ct_op_list_u16, kwsel_unique>(u"d", 1)), kwsel_ambiguous);
  // Both negative: a switch on the unsigned answer takes its default arm for either.
  EXPECT_EQ(static_cast<unsigned>(kwsel_ambiguous), static_cast<unsigned>(kwsel_none) - 1);
}

// Folded case: A-Z match a-z and nothing else does; of tokens equal under folding the first wins.
TEST(KwselCompiled, AnswersTheFoldedRulesExamples) {
  struct fold_case {
    const char* key;
    int first;   // kwsel_fold_case
    int unique;  // kwsel_unique | kwsel_fold_case
    int whole;   // kwsel_exact | kwsel_fold_case
    int walker;  // kwsel_first, for comparison
  };
  const fold_case mixed_cases[] = {
      {"add", 0, 0, 0, kwsel_none},
      {"ADD", 0, 0, 0, 1},
      {"aDd", 0, 0, 0, kwsel_none},
      {"AD", 0, kwsel_ambiguous, kwsel_none, 1},
      {"S", 2, kwsel_ambiguous, kwsel_none, 3},
      {"Sub", 2, 2, 2, kwsel_none},
      {"subM", 3, 3, kwsel_none, kwsel_none},
      {"X@", 4, 4, 4, kwsel_none},
      {"x[", 5, 5, 5, 5},
      {"X`", 6, 6, 6, kwsel_none},
      {"x{", 7, 7, 7, 7},
      {"x", 4, kwsel_ambiguous, kwsel_none, 4},
      {"zZ", 8, 8, 8, kwsel_none},
      {"ZZ", 8, 8, 8, kwsel_none},
      {"x\x60", 6, 6, 6, 6},
      {"x\x40", 4, 4, 4, 4},
      {"\xE9t\xE9", kwsel_none, kwsel_none, kwsel_none, kwsel_none},
      {"\xC9T\xC9", 9, 9, 9, kwsel_none},
      {"\xE9", 10, 10, 10, 10},
      {"\xC9", 9, 9, kwsel_none, 9},
      {"", 0, kwsel_ambiguous, kwsel_none, 0},
      {"addd", kwsel_none, kwsel_none, kwsel_none, kwsel_none},
  };
  for (const fold_case& c : mixed_cases) {
    EXPECT_EQ((kwsel_ct<ct_mixed_case_narrow, kwsel_fold_case>(c.key)), c.first) << c.key;
    EXPECT_EQ((kwsel_ct<ct_mixed_case_narrow, kwsel_unique | kwsel_fold_case>(c.key)), c.unique)
        << c.key;
    EXPECT_EQ((kwsel_ct<ct_mixed_case_narrow, kwsel_exact | kwsel_fold_case>(c.key)), c.whole)
        << c.key;
    EXPECT_EQ(kwsel_ct<ct_mixed_case_narrow>(c.key), c.walker) << c.key;
  }
  // A character that differs from a token's in bit 5 alone matches it only where both are
  // letters, whichever way the list is folded.
  const std::pair<const char*, int> blind_cases[] = {
      {"X1", 0}, {"A-B", 1}, {"a\015b", kwsel_none}, {"_X", 2}, {"\x7Fx", kwsel_none},
      {"gO", 3}, {"A.b", 4}, {"a\016b", kwsel_none}, {"X[", 5}, {"x{", kwsel_none},
      {"X", 0},  {"A", 1},   {"x1 ", kwsel_none},
  };
  for (const auto& [key, expected] : blind_cases) {
    EXPECT_EQ((kwsel_ct<ct_case_blind_narrow, kwsel_fold_case>(key)), expected) << key;
  }
  const std::pair<const char*, int> partner_cases[] = {
      {"X[", 0}, {"x{", kwsel_none}, {"A", 1}, {"~", 2}, {"^", kwsel_none}, {"a ", kwsel_none},
  };
  for (const auto& [key, expected] : partner_cases) {
    EXPECT_EQ((kwsel_ct<ct_case_partner_narrow, kwsel_fold_case>(key)), expected) << key;
  }
  EXPECT_EQ((kwsel_ct<ct_spaced, kwsel_fold_case>(L"GO TO")), 0);
  EXPECT_EQ((kwsel_ct<ct_spaced, kwsel_fold_case>(L"Go")), 0);
  EXPECT_EQ((kwsel_ct<ct_spaced, kwsel_unique | kwsel_fold_case>(L"Go")), 1);
  EXPECT_EQ((kwsel_ct<ct_spaced, kwsel_fold_case>(L"To")), 2);
  EXPECT_EQ((kwsel_ct<ct_spaced, kwsel_fold_case>(L"gO\0", 3)), kwsel_none);
  EXPECT_EQ((kwsel_ct<ct_op_list, kwsel_fold_case>(L"ROT")), 8);
  EXPECT_EQ((kwsel_ct<ct_op_list, kwsel_fold_case>(L"R")), 1);
  EXPECT_EQ((kwsel_ct<ct_op_list, kwsel_unique | kwsel_fold_case>(L"R")), kwsel_ambiguous);
  EXPECT_EQ((kwsel_ct<ct_op_list, kwsel_unique | kwsel_fold_case>(L"rO")), 8);
  EXPECT_EQ((kwsel_ct<ct_op_list_u32, kwsel_fold_case>(U"SuB", 3)), 9);
  EXPECT_EQ((kwsel_ct<ct_op_list_u16, kwsel_fold_case>(std::u16string_view(u"GETX", 3))), 5);
  EXPECT_EQ((kwsel_ct<ct_op_list, kwsel_fold_case>(L"ADDX")), kwsel_none);
}

// The check of lists, at compile time: the first token no key selects under each rule.
inline constexpr char ct_mistakes[] = "add|list|add|lis";
inline constexpr char ct_leading_later[] = "add|list|lis";
static_assert(kwsel_ct_unselectable<ct_mistakes> == 2);
static_assert(kwsel_ct_unselectable<ct_mistakes, kwsel_unique> == 2);
static_assert(kwsel_ct_unselectable<ct_leading_later> == 2);
static_assert(kwsel_ct_unselectable<ct_leading_later, kwsel_unique> == -1);
static_assert(kwsel_ct_unselectable<ct_op_list> == -1);
static_assert(kwsel_ct_unselectable<ct_op_list, kwsel_unique | kwsel_fold_case> == -1);
static_assert(kwsel_ct_unselectable<ct_duplicates> == 1);
static_assert(kwsel_ct_unselectable<ct_duplicates_u16, kwsel_unique> == 1);
static_assert(kwsel_ct_unselectable<ct_shadowed> == 1);
static_assert(kwsel_ct_unselectable<ct_shadowed, kwsel_unique> == 3);
static_assert(kwsel_ct_unselectable<ct_inner_empty> == 1);
static_assert(kwsel_ct_unselectable<ct_inner_empty, kwsel_unique> == -1);
static_assert(kwsel_ct_unselectable<ct_two_separators_u32, kwsel_unique> == 1);
static_assert(kwsel_ct_unselectable<ct_leading_empty> == -1);
static_assert(kwsel_ct_unselectable<ct_empty_list> == -1);
static_assert(kwsel_ct_unselectable<ct_mixed_case> == -1);
static_assert(kwsel_ct_unselectable<ct_mixed_case, kwsel_fold_case> == 1);
static_assert(kwsel_ct_unselectable<ct_mixed_case, kwsel_unique | kwsel_fold_case> == 1);
static_assert(kwsel_ct_unselectable<ct_largest> == -1);
// Under whole words only a repeated token: a leading part of an earlier one is a word of its own.
static_assert(kwsel_ct_unselectable<ct_mistakes, kwsel_exact> == 2);
static_assert(kwsel_ct_unselectable<ct_leading_later, kwsel_exact> == -1);
static_assert(kwsel_ct_unselectable<ct_duplicates, kwsel_exact> == 1);
static_assert(kwsel_ct_unselectable<ct_shadowed_u32, kwsel_exact> == 3);
static_assert(kwsel_ct_unselectable<ct_two_separators_narrow, kwsel_exact> == 1);
static_assert(kwsel_ct_unselectable<ct_inner_empty, kwsel_exact> == -1);
static_assert(kwsel_ct_unselectable<ct_mixed_case, kwsel_exact> == -1);
static_assert(kwsel_ct_unselectable<ct_mixed_case_u16, kwsel_exact | kwsel_fold_case> == 1);
static_assert(kwsel_ct_unselectable<ct_lexer, kwsel_exact | kwsel_fold_case> == -1);
// The answers' constants, and the rules on the lists' fit.
static_assert(kwsel_ambiguous == -2 && kwsel_none == -1);
static_assert(kwsel_ct_fits<ct_op_list, kwsel_unique | kwsel_fold_case>);
static_assert(kwsel_ct_fits<ct_mixed_case_u16, kwsel_fold_case>);

// The checked spelling answers as kwsel_ct under its rule, in every key form; lists that it
// would refuse stay accepted by kwsel_ct.
TEST(KwselCompiled, CheckedFormsAnswerAsTheirRule) {
  EXPECT_EQ(kwsel_ct_checked<ct_op_list>(L"r"), 1);
  EXPECT_EQ((kwsel_ct_checked<ct_op_list, kwsel_unique>(L"r")), kwsel_ambiguous);
  EXPECT_EQ((kwsel_ct_checked<ct_op_list, kwsel_unique | kwsel_fold_case>(L"RE", 2)), 1);
  EXPECT_EQ((kwsel_ct_checked<ct_op_list_narrow, kwsel_fold_case>(std::string_view("MUL"))), 6);
  EXPECT_EQ((kwsel_ct_checked<ct_leading_later, kwsel_unique>("lis")), 2);
  EXPECT_EQ((kwsel_ct_checked<ct_leading_later, kwsel_exact>("lis")), 2);
  EXPECT_EQ((kwsel_ct_checked<ct_op_list, kwsel_exact | kwsel_fold_case>(L"Rot", 3)), 8);
  EXPECT_EQ((kwsel_ct_checked<ct_lexer_u32, kwsel_exact>(std::u32string_view(U"in"))), 3);
  EXPECT_EQ(kwsel_ct<ct_mistakes>("lis"), 1);
  EXPECT_EQ((kwsel_ct<ct_mistakes, kwsel_unique>("add")), 0);
  EXPECT_EQ((kwsel_ct<ct_mistakes, kwsel_exact>("lis")), 3);
}

// A key of known length is its first `length` characters, whatever follows them.
TEST(KwselCompiled, ReadsAKeyOfKnownLengthAsItsFirstCharacters) {
  struct counted_case {
    const wchar_t* buffer;
    size_t length;
    int expected;
  };
  const counted_case cases[] = {
      {L"addx", 3, 0},
      {L"addx", 4, kwsel_none},
      {L"sub", 0, 0},
      {L"sub", 2, 9},
      {L"rot|sub", 3, 8},
      {L"mo\0v", 2, 3},
      {L"mo\0v", 3, kwsel_none},
      {L"\0", 1, kwsel_none},
      {L"get ", 4, kwsel_none},
  };
  for (const counted_case& c : cases) {
    EXPECT_EQ(kwsel_ct<ct_op_list>(c.buffer, c.length), c.expected)
        << printable(text<wchar_t>(c.buffer, c.length));
  }
  std::wstring line = L"-mul 3";
  EXPECT_EQ(kwsel_ct<ct_op_list>(std::wstring_view(line).substr(1, 3)), 6);
  EXPECT_EQ(kwsel_ct<ct_option_list_narrow>(std::string_view("loop3 and more", 5)), 4);
  EXPECT_EQ(kwsel_ct<ct_empty_list>(L"", 0), kwsel_none);
}

// The lists above take both shapes of the hash: a single bucket for the workload keywords, two
// levels for the largest. Ten keywords of 69 parts still keep one bucket, with no bucket load.
TEST(KwselCompiled, TestListsTakeBothShapesOfTheHash) {
  EXPECT_EQ(kwsel_ct_detail::compiled<ct_op_list>::bucket_bits, 0u);
  EXPECT_EQ(kwsel_ct_detail::analysis<ct_ten_keywords>::parts.count, 69u);
  EXPECT_EQ(kwsel_ct_detail::compiled<ct_ten_keywords>::bucket_bits, 0u);
  EXPECT_EQ((kwsel_ct_detail::compiled<ct_ten_keywords, kwsel_fold_case>::bucket_bits), 0u);
  expect_walker_answers<ct_ten_keywords>("ct_ten_keywords");
  expect_walker_answers<ct_ten_keywords, kwsel_fold_case>("ct_ten_keywords");
  EXPECT_GT(kwsel_ct_detail::compiled<ct_largest>::bucket_bits, 0u);
  EXPECT_GT(kwsel_ct_detail::compiled<ct_largest_narrow>::bucket_bits, 0u);
}

// Lists built to defeat a hash that sums the packed words: pairs of tokens that differ only in
// the top characters of two words, where a difference in one word's top character can cancel
// against the other's. In each width: 26 x 26 tokens of two words whose top characters are two
// letters, and the pair of a wide character and a letter that made a linear hash refuse the list.
// clang-format off
#define PAIRS_OF(word0, word1, x)                                                               \
  word0 x word1 "a|" word0 x word1 "b|" word0 x word1 "c|" word0 x word1 "d|" word0 x word1 "e|" \
  word0 x word1 "f|" word0 x word1 "g|" word0 x word1 "h|" word0 x word1 "i|" word0 x word1 "j|" \
  word0 x word1 "k|" word0 x word1 "l|" word0 x word1 "m|" word0 x word1 "n|" word0 x word1 "o|" \
  word0 x word1 "p|" word0 x word1 "q|" word0 x word1 "r|" word0 x word1 "s|" word0 x word1 "t|" \
  word0 x word1 "u|" word0 x word1 "v|" word0 x word1 "w|" word0 x word1 "x|" word0 x word1 "y|" \
  word0 x word1 "z|"
#define TOP_PAIRS(word0, word1)                                                                \
  PAIRS_OF(word0, word1, "a") PAIRS_OF(word0, word1, "b") PAIRS_OF(word0, word1, "c")          \
  PAIRS_OF(word0, word1, "d") PAIRS_OF(word0, word1, "e") PAIRS_OF(word0, word1, "f")          \
  PAIRS_OF(word0, word1, "g") PAIRS_OF(word0, word1, "h") PAIRS_OF(word0, word1, "i")          \
  PAIRS_OF(word0, word1, "j") PAIRS_OF(word0, word1, "k") PAIRS_OF(word0, word1, "l")          \
  PAIRS_OF(word0, word1, "m") PAIRS_OF(word0, word1, "n") PAIRS_OF(word0, word1, "o")          \
  PAIRS_OF(word0, word1, "p") PAIRS_OF(word0, word1, "q") PAIRS_OF(word0, word1, "r")          \
  PAIRS_OF(word0, word1, "s") PAIRS_OF(word0, word1, "t") PAIRS_OF(word0, word1, "u")          \
  PAIRS_OF(word0, word1, "v") PAIRS_OF(word0, word1, "w") PAIRS_OF(word0, word1, "x")          \
  PAIRS_OF(word0, word1, "y") PAIRS_OF(word0, word1, "z")
// clang-format on
// 8 bits a character: the top bytes of two words, alone (one bucket, two words) and 676 times.
KWSEL_CT_TEST_LIST(ct_top_pair, "aaaaaaaaaaaaaaan|aaaaaaabaaaaaaaa")
KWSEL_CT_TEST_LIST(ct_top_bytes, TOP_PAIRS("aaaaaaa", "aaaaaaa"))
KWSEL_CT_TEST_LIST(ct_channel_setting, TOP_PAIRS("channel", "setting"))
// 16 bits: the top characters of two words of four.
inline constexpr char16_t ct_top_16_u16[] = u"" TOP_PAIRS("aaa", "aaa") u"aaaaaaaa|aaa\u8D9Caaab";
inline constexpr char32_t ct_top_16_u32[] = U"" TOP_PAIRS("aaa", "aaa") U"aaaaaaaa|aaa\u8D9Caaab";
inline constexpr wchar_t ct_top_16[] = L"" TOP_PAIRS("aaa", "aaa") L"aaaaaaaa|aaa\u8D9Caaab";
// 32 bits: the second characters of two words of two.
inline constexpr char32_t ct_top_32_u32[] = U"" TOP_PAIRS("a", "a") U"aaaa|a\U0002ACF7a\u14C3";
#undef TOP_PAIRS
#undef PAIRS_OF

// The characters of a list, once each, and the one above its largest.
template <const auto& list>
std::vector<kwsel_ct_detail::char_of<list>> characters_of() {
  using Char = kwsel_ct_detail::char_of<list>;
  std::vector<Char> out;
  uint32_t top = 0;
  for (const Char* p = list; *p != Char(0); ++p) {
    if (*p != Char('|') && std::find(out.begin(), out.end(), *p) == out.end()) {
      out.push_back(*p);
      top = kwsel_ct_detail::code_of(*p) > top ? kwsel_ct_detail::code_of(*p) : top;
    }
  }
  out.push_back(static_cast<Char>(top + 1));
  return out;
}

// kwsel_ct_fits says whether kwsel_ct compiles, so a list it refuses is a failure here, not an
// error of the build.
template <const auto& list>
void expect_rule_on_every_part(const char* name) {
  if constexpr (kwsel_ct_fits<list>) {
    kwsel_ct_rule::expect_rule_answers<list>(name, characters_of<list>());
  } else {
    ADD_FAILURE() << name << ": refused";
  }
}

TEST(KwselCompiled, TakesListsWhoseWordsTopCharactersWouldCancelInASum) {
  expect_rule_on_every_part<ct_top_pair_narrow>("ct_top_pair_narrow");
  expect_rule_on_every_part<ct_top_pair_u16>("ct_top_pair_u16");
  expect_rule_on_every_part<ct_top_pair_u32>("ct_top_pair_u32");
  expect_rule_on_every_part<ct_top_pair>("ct_top_pair");
  expect_rule_on_every_part<ct_top_bytes_narrow>("ct_top_bytes_narrow");
  expect_rule_on_every_part<ct_top_bytes_u16>("ct_top_bytes_u16");
  expect_rule_on_every_part<ct_top_bytes_u32>("ct_top_bytes_u32");
  expect_rule_on_every_part<ct_top_bytes>("ct_top_bytes");
  expect_rule_on_every_part<ct_channel_setting_narrow>("ct_channel_setting_narrow");
  expect_rule_on_every_part<ct_channel_setting_u16>("ct_channel_setting_u16");
  expect_rule_on_every_part<ct_channel_setting_u32>("ct_channel_setting_u32");
  expect_rule_on_every_part<ct_channel_setting>("ct_channel_setting");
  expect_rule_on_every_part<ct_top_16_u16>("ct_top_16_u16");
  expect_rule_on_every_part<ct_top_16_u32>("ct_top_16_u32");
  expect_rule_on_every_part<ct_top_16>("ct_top_16");
  expect_rule_on_every_part<ct_top_32_u32>("ct_top_32_u32");
  // The layouts these take: two words of each width, one bucket for the pair, two levels else.
  using kwsel_ct_detail::analysis;
  EXPECT_EQ(analysis<ct_top_pair_narrow>::words, 2u);
  EXPECT_EQ(analysis<ct_top_pair_narrow>::placed.layout.bucket_bits, 0u);
  EXPECT_EQ(analysis<ct_top_bytes_narrow>::words, 2u);
  EXPECT_GT(analysis<ct_top_bytes_narrow>::placed.layout.bucket_bits, 0u);
  EXPECT_EQ(analysis<ct_top_16_u16>::width, 16u);
  EXPECT_EQ(analysis<ct_top_16_u16>::words, 2u);
  EXPECT_EQ(analysis<ct_top_32_u32>::width, 32u);
  EXPECT_EQ(analysis<ct_top_32_u32>::words, 2u);
}

// One bucket is tried up to 128 parts, in tables up to 1024 slots; past either, two levels. Each
// list was picked from generated ones for where its table falls: 128 parts whose one bucket
// takes 1024 slots; 129 parts, and 128 parts, each with a single multiplier that a search one
// step further (129 parts; 2048 slots) finds, and which therefore take two levels.
inline constexpr wchar_t ct_one_bucket_at_limits[] =
    L"iszvmzz|pmi|xqiacp|rtvruav|feul|bxaxp|jwiy|cklbvr|ddvs|xisysr|gyscxuu|lvf|fjjwlqb|byexx|"
    L"cnftmyd|zsfzq|wjv|jzpkwvb|jmwbb|loo|pnajy|fgmwup|ovmzpz|vdqaog|eyyvn|fjjwlqbf|cnftmyds|loot|"
    L"jmwbbl";
inline constexpr wchar_t ct_one_part_past_one_bucket[] =
    L"gan|aepriz|xka|pjdagm|ccwa|gewhl|rgshppu|xqqkt|lbg|koqbgm|qnslqby|qoubrad|mwahl|hlmvhb|bipn|"
    L"tquxpnw|arpobe|igosr|stbmjt|hqceu|hiasxz|ofioybs|tjhc|awa|lbl|pzcs|awas|igosrv|hlmvhbn|tjhct|"
    L"lbgc|ccwal";
inline constexpr wchar_t ct_one_bucket_past_its_slots[] =
    L"udiblyw|zaoftb|nqecy|zfjormw|dsfbx|ixksxb|zptijnu|qchi|onf|sko|fxfms|lrmm|css|qzcicek|mac|"
    L"vrod|qwkxtd|wuxfcbq|zwzlkg|xjpywqj|rpt|mjfqeh|ypuhv|axjs|ido|zaoftbe|zfjormwq|zptijnus|"
    L"xjpywqjb|wuxfcbqm|ypuhvt|vrode|ypuhvtl";

TEST(KwselCompiled, OneBucketUpTo128PartsAnd1024Slots) {
  using kwsel_ct_detail::analysis;
  EXPECT_EQ(analysis<ct_one_bucket_at_limits>::parts.count, 128u);
  EXPECT_EQ(analysis<ct_one_bucket_at_limits>::placed.layout.bucket_bits, 0u);
  EXPECT_EQ(analysis<ct_one_bucket_at_limits>::placed.layout.slot_bits, 10u);
  EXPECT_EQ(analysis<ct_one_part_past_one_bucket>::parts.count, 129u);
  EXPECT_GT(analysis<ct_one_part_past_one_bucket>::placed.layout.bucket_bits, 0u);
  EXPECT_EQ(analysis<ct_one_bucket_past_its_slots>::parts.count, 128u);
  EXPECT_GT(analysis<ct_one_bucket_past_its_slots>::placed.layout.bucket_bits, 0u);
  expect_rule_on_every_part<ct_one_bucket_at_limits>("ct_one_bucket_at_limits");
  expect_rule_on_every_part<ct_one_part_past_one_bucket>("ct_one_part_past_one_bucket");
  expect_rule_on_every_part<ct_one_bucket_past_its_slots>("ct_one_bucket_past_its_slots");
}

// The answers in constant expressions, in every key form, over one bucket, two levels, and
// characters of 16 and 32 bits: each is evaluated by the compiler (a constexpr variable), and
// compared here at run time, so that a wrong answer fails this test rather than the build.
inline constexpr char ct_two_words[] = "loopsandloops|repeatedly";
struct constant_case {
  const char* what;
  int answer;
  int expected;
};
constexpr constant_case constant_cases[] = {
    {"L\"sub\"", kwsel_ct<ct_op_list>(L"sub"), 9},
    {"L\"s\"", kwsel_ct<ct_op_list>(L"s"), 4},
    {"L\"sux\"", kwsel_ct<ct_op_list>(L"sux"), kwsel_none},
    {"L\"addx\", 3", kwsel_ct<ct_op_list>(L"addx", 3), 0},
    {"L\"addx\", 4", kwsel_ct<ct_op_list>(L"addx", 4), kwsel_none},
    {"\"mu\" as a view", kwsel_ct<ct_op_list_narrow>(std::string_view("mul 3", 2)), 6},
    {"two words", kwsel_ct<ct_two_words>("repeatedl"), 1},
    {"two words with a length", kwsel_ct<ct_two_words>("loopsandloops", 13), 0},
    {"two words and one more", kwsel_ct<ct_two_words>("repeatedlyy"), kwsel_none},
    {"two levels", kwsel_ct<ct_largest_narrow>("ign"), 127},
    {"two levels, a miss", kwsel_ct<ct_largest_narrow>("igx"), kwsel_none},
    {"16 bits", kwsel_ct<ct_bmp_u16>(u"\uFF61"), 1},
    {"32 bits as a view", kwsel_ct<ct_astral_u32>(std::u32string_view(U"\U0001F600")), 3},
    {"the empty list", kwsel_ct<ct_empty_list>(L""), kwsel_none},
    {"the empty list with a length", kwsel_ct<ct_empty_list>(L"", 0), kwsel_none},
    {"a whole word", kwsel_ct<ct_op_list, kwsel_exact>(L"rot"), 8},
    {"a leading part, no whole word", kwsel_ct<ct_op_list, kwsel_exact>(L"ro"), kwsel_none},
    {"a whole word in capitals, with a length",
     kwsel_ct<ct_lexer_narrow, kwsel_exact | kwsel_fold_case>("INTO", 4), 1},
    {"a whole word over two levels", kwsel_ct<ct_largest_u16, kwsel_exact>(u"ign"), 127},
    {"a whole word of two words as a view",
     kwsel_ct<ct_two_words, kwsel_exact>(std::string_view("repeatedly")), 1},
};

TEST(KwselCompiled, AnswersInConstantExpressions) {
  for (const constant_case& c : constant_cases) {
    EXPECT_EQ(c.answer, c.expected) << c.what;
  }
}

// The names at run time, as a dispatcher uses them: the keywords a key could mean, spelled from
// the list, and the index a whole keyword has (none for a text that is none, where a run-time
// call cannot refuse it).
inline constexpr char ct_commands[] = "checkout|cherry|cherry-pick|commit|Clone|clone";

template <kwsel_rule rule>
std::string spelled_candidates(const std::string& key) {
  std::string out;
  for (int k : kwsel_ct_candidates<ct_commands, rule>(key.c_str())) {
    out += (out.empty() ? "" : ", ") + std::string(kwsel_ct_keyword<ct_commands>(k));
  }
  return out;
}

TEST(KwselCompiled, NamesTheKeywordsAKeyCouldMean) {
  struct names_case {
    const char* key;
    std::string first, unique, exact, folded, exact_folded;
  };
  const names_case cases[] = {
      {"ch", "checkout, cherry, cherry-pick", "checkout, cherry, cherry-pick", "",
       "checkout, cherry, cherry-pick", ""},
      {"cherry", "cherry, cherry-pick", "cherry, cherry-pick", "cherry", "cherry, cherry-pick",
       "cherry"},
      {"c", "checkout, cherry, cherry-pick, commit, clone",
       "checkout, cherry, cherry-pick, commit, clone", "",
       "checkout, cherry, cherry-pick, commit, Clone, clone", ""},
      {"CL", "", "", "", "Clone, clone", ""},
      {"clone", "clone", "clone", "clone", "Clone, clone", "Clone, clone"},
      {"", "checkout, cherry, cherry-pick, commit, Clone, clone",
       "checkout, cherry, cherry-pick, commit, Clone, clone", "",
       "checkout, cherry, cherry-pick, commit, Clone, clone", ""},
      {"cherry-pick-x", "", "", "", "", ""},
      {"x", "", "", "", "", ""},
  };
  for (const names_case& c : cases) {
    EXPECT_EQ(spelled_candidates<kwsel_first>(c.key), c.first) << c.key;
    EXPECT_EQ(spelled_candidates<kwsel_unique>(c.key), c.unique) << c.key;
    EXPECT_EQ(spelled_candidates<kwsel_exact>(c.key), c.exact) << c.key;
    EXPECT_EQ(spelled_candidates<kwsel_fold_case>(c.key), c.folded) << c.key;
    EXPECT_EQ(spelled_candidates<kwsel_exact | kwsel_fold_case>(c.key), c.exact_folded) << c.key;
  }
  struct index_case {
    std::string keyword;
    int index;
  };
  const index_case indices[] = {
      {"checkout", 0},       {"cherry-pick", 2},    {"Clone", 4},     {"clone", 5},
      {"CLONE", kwsel_none}, {"cherr", kwsel_none}, {"", kwsel_none}, {"clone|", kwsel_none},
  };
  for (const index_case& c : indices) {
    EXPECT_EQ(kwsel_ct_index<ct_commands>(c.keyword), c.index) << c.keyword;
  }
}

// kwsel_ct_fits of anything that is no array of characters is false, not an error.
inline constexpr const char* pointer_list = "add|sub";
inline constexpr float number_list[] = {1, 2, 0};
inline constexpr char nested_list[2][4] = {"add", "sub"};
inline constexpr int scalar_list = 0;
static_assert(!kwsel_ct_fits<pointer_list>);
static_assert(!kwsel_ct_fits<number_list>);
static_assert(!kwsel_ct_fits<nested_list>);
static_assert(!kwsel_ct_fits<scalar_list>);
static_assert(kwsel_ct_fits<ct_op_list_narrow>);

}  // namespace
