// Pins down what every form of the keyword-switch facility returns: hits, abbreviations, misses,
// case, the empty key, empty lists, empty tokens and a trailing separator.
#include "kwsel/kwsel.h"

#include <gtest/gtest.h>

#include <cwctype>  // towlower
#include <string>
#include <vector>

#include "kwsel_ct_lists.h"  // ct_op_list

namespace {

// The benchmark's ten workload keywords, as the walker takes them and as separate strings for
// the array form.
constexpr const wchar_t* op_list = ct_op_list;

// Starts with one empty token and opens another at each separator, so n separators give n + 1
// tokens. Empty tokens are kept, which keeps positions equal to the walker's indexes: "a||b"
// becomes "a", "", "b", with "b" at 2. An empty list still gives one empty token here, whereas the
// matchers report kwsel_none for it.
std::vector<std::wstring> tokens_of(const wchar_t* list) {
  std::vector<std::wstring> tokens(1);
  for (; *list != L'\0'; ++list) {
    if (*list == L'|') {
      tokens.emplace_back();
    } else {
      tokens.back() += *list;
    }
  }
  return tokens;
}

// Owns the characters that op_words points into, so it has to be defined first: globals in one
// file are initialized in order of definition.
const std::vector<std::wstring> op_texts = tokens_of(op_list);

// The pointers are borrowed from the strings in texts, so texts must outlive the result and stay
// unmodified. Passing a temporary would leave them dangling.
std::vector<const wchar_t*> starts_of(const std::vector<std::wstring>& texts) {
  std::vector<const wchar_t*> starts;
  // The reference matters: with a copy, c_str() would point into a string destroyed at the end of
  // each pass.
  for (const std::wstring& t : texts) {
    starts.push_back(t.c_str());
  }
  return starts;
}

const std::vector<const wchar_t*> op_words = starts_of(op_texts);
const unsigned op_count = static_cast<unsigned>(op_words.size());

// One row for the list-based forms. Both strings must be non-null, since describe() builds strings
// from them; expected is a zero-based token index or kwsel_none.
struct list_case {
  const wchar_t* list;
  const wchar_t* key;
  int expected;
};

std::string describe(const list_case& c) {
  std::wstring w = L"list \"" + std::wstring(c.list) + L"\" key \"" + c.key + L"\"";
  // Narrows one character at a time without any encoding conversion, which is enough for the ASCII
  // text in these tables.
  return std::string(w.begin(), w.end());
}

// The walker: the key is a leading part of the first token it selects.
const list_case walker_cases[] = {
    {op_list, L"add", 0},
    {op_list, L"rem", 1},
    {op_list, L"rot", 8},
    {op_list, L"sub", 9},
    {op_list, L"ad", 0},
    {op_list, L"a", 0},
    {op_list, L"s", 4},  // "set" comes before "sub"
    {op_list, L"su", 9},
    {op_list, L"r", 1},
    {op_list, L"", 0},
    {op_list, L"addx", kwsel_none},
    {op_list, L"subx", kwsel_none},
    {op_list, L"ADD", kwsel_none},
    {op_list, L"x", kwsel_none},
    {op_list, L"|", kwsel_none},
    {op_list, L"add|rem", kwsel_none},
    {L"", L"", kwsel_none},
    {L"", L"a", kwsel_none},
    {L"|a", L"a", 1},
    {L"|a", L"", 0},
    {L"a||b", L"b", 2},
    {L"a||b", L"", 0},
    {L"a|", L"b", kwsel_none},
    {L"a|", L"a", 0},
    {L"|", L"", 0},
    {L"|", L"a", kwsel_none},
    {L"ab|ab", L"ab", 0},
    {L"loops|repeat|loop1|loop2|loop3|loop4", L"loop", 0},
    {L"loops|repeat|loop1|loop2|loop3|loop4", L"loop4", 5},
    {L"loops|repeat|loop1|loop2|loop3|loop4", L"loop5", kwsel_none},
    {L"loops|repeat|loop1|loop2|loop3|loop4", L"loops1", kwsel_none},
};

TEST(KwselWalker, InlineAndOutOfLineFormsAgreeWithTheRules) {
  for (const list_case& c : walker_cases) {
    SCOPED_TRACE(describe(c));
    EXPECT_EQ(kwsel(c.key, c.list), c.expected);
    // The same row goes through the out-of-line form with '|' and chr_eq, so a change to one form
    // that the other lacks fails here.
    EXPECT_EQ(kwsel_fn(c.key, c.list, L'|', chr_eq), c.expected);
  }
}

TEST(KwselWalker, OutOfLineFormUsesTheGivenSeparator) {
  EXPECT_EQ(kwsel_fn(L"rem", L"add,rem", L',', chr_eq), 1);
  EXPECT_EQ(kwsel_fn(L"rem", L"add|rem", L',', chr_eq), kwsel_none);  // one token "add|rem"
  // With ',' as separator the '|' is an ordinary character, so this key is a leading part of the
  // single token.
  EXPECT_EQ(kwsel_fn(L"add|r", L"add|rem", L',', chr_eq), 0);
  // The empty token between the commas takes index 1, which puts "b" at 2.
  EXPECT_EQ(kwsel_fn(L"b", L"a,,b,", L',', chr_eq), 2);
}

TEST(KwselWalker, OutOfLineFormStopsAtTheEndOfTheListWhateverTheSeparator) {
  // With a NUL separator the list is one token: the terminator ends the walk and what lies
  // behind it ("b") is never read as a further token.
  const wchar_t list[] = L"a\0b";
  EXPECT_EQ(kwsel_fn(L"a", list, L'\0', chr_eq), 0);
  EXPECT_EQ(kwsel_fn(L"b", list, L'\0', chr_eq), kwsel_none);
  EXPECT_EQ(kwsel_fn(L"", L"", L'\0', chr_eq), kwsel_none);
  EXPECT_EQ(kwsel_n_fn(L"b", 1, list, L'\0', str_eq_n), kwsel_none);
}

// Returns nonzero for equal, as the matchers expect of a predicate; a strcmp-style result would
// invert every match.
int equal_ignoring_case(wchar_t a, wchar_t b) {
  return towlower(static_cast<wint_t>(a)) == towlower(static_cast<wint_t>(b));
}

TEST(KwselWalker, OutOfLineFormComparesOnlyThroughItsPredicate) {
  EXPECT_EQ(kwsel_fn(L"ADD", op_list, L'|', equal_ignoring_case), 0);
  EXPECT_EQ(kwsel_fn(L"SuB", op_list, L'|', equal_ignoring_case), 9);
  // The same key misses with chr_eq, which shows that the hit above came from the predicate.
  EXPECT_EQ(kwsel_fn(L"ADD", op_list, L'|', chr_eq), kwsel_none);
}

// A lambda without captures that returns int is a predicate (one returning bool is refused when
// compiling, a case of the rejection tests): the refusing overloads leave it to the forms.
TEST(KwselPredicates, LambdasReturningIntAreTaken) {
  EXPECT_EQ(kwsel_fn(L"SuB", op_list, L'|',
                     [](wchar_t a, wchar_t b) { return equal_ignoring_case(a, b); }),
            9);
  EXPECT_EQ(kwsel_n_fn(L"ROT", 3, op_list, L'|',
                       [](const wchar_t* a, const wchar_t* b, size_t n) {
                         size_t i = 0;
                         while (i < n && equal_ignoring_case(a[i], b[i]) != 0) {
                           ++i;
                         }
                         return i == n ? 1 : 0;
                       }),
            8);
}

// The length-checked matcher: the key must equal a whole token.
const list_case exact_cases[] = {
    {op_list, L"add", 0},
    {op_list, L"sub", 9},
    {op_list, L"mul", 6},
    {op_list, L"ad", kwsel_none},
    {op_list, L"addx", kwsel_none},
    {op_list, L"ADD", kwsel_none},
    {op_list, L"", kwsel_none},
    {L"", L"", kwsel_none},
    {L"", L"a", kwsel_none},
    {L"|a", L"", 0},
    {L"|a", L"a", 1},
    {L"a||b", L"", 1},
    {L"a||b", L"b", 2},
    {L"a|", L"", kwsel_none},
    {L"a|", L"a", 0},
    {L"a|", L"b", kwsel_none},
    {L"a|b|a", L"a", 0},
    {L"ab|a", L"a", 1},
};

TEST(KwselLengthChecked, MatchesWholeTokensOnly) {
  for (const list_case& c : exact_cases) {
    SCOPED_TRACE(describe(c));
    // The length is passed separately, so an empty key arrives as length 0 and can match only an
    // empty token: index 0 in "|a", but nothing in "a|", where the end of the list comes right
    // after the separator.
    EXPECT_EQ(kwsel_n_fn(c.key, std::wcslen(c.key), c.list, L'|', str_eq_n), c.expected);
  }
}

TEST(KwselLengthChecked, ComparesOnlyTheGivenLength) {
  EXPECT_EQ(kwsel_n_fn(L"addx", 3, op_list, L'|', str_eq_n), 0);
  EXPECT_EQ(kwsel_n_fn(L"subway", 3, op_list, L'|', str_eq_n), 9);
  // Length 2 makes the key "ad", which misses because the token "add" has three characters.
  EXPECT_EQ(kwsel_n_fn(L"add", 2, op_list, L'|', str_eq_n), kwsel_none);
}

// Shared by the tests through counting_str_eq_n and never reset there, so a test must zero it
// before counting.
int predicate_calls = 0;
int counting_str_eq_n(const wchar_t* a, const wchar_t* b, size_t n) {
  ++predicate_calls;
  return str_eq_n(a, b, n);
}

TEST(KwselLengthChecked, CallsThePredicateOnlyForTokensOfTheKeysLength) {
  predicate_calls = 0;
  EXPECT_EQ(kwsel_n_fn(L"ab", 2, op_list, L'|', counting_str_eq_n), kwsel_none);
  EXPECT_EQ(predicate_calls, 0);
  EXPECT_EQ(kwsel_n_fn(L"del", 3, op_list, L'|', counting_str_eq_n), 2);
  // The count was still 0 after the two-character key. "add", "rem" and "del" all have length 3,
  // so each costs one call, and the walk stops at the hit.
  EXPECT_EQ(predicate_calls, 3);
  predicate_calls = 0;
  EXPECT_EQ(kwsel_n_fn(L"bb", 2, L"a|bb|ccc|bb", L'|', counting_str_eq_n), 1);
  // "a" is skipped by length, the first "bb" matches, and the second "bb" is never compared.
  EXPECT_EQ(predicate_calls, 1);
}

// The array matcher: the first entry that is a leading part of the key.
struct array_case {
  const wchar_t* key;
  int expected;
};

const array_case array_cases[] = {
    {L"add", 0},       {L"sub", 9},          {L"rot", 8},           {L"addx", 0},
    {L"address", 0},   {L"subway", 9},       {L"ad", kwsel_none},   {L"a", kwsel_none},
    {L"", kwsel_none}, {L"ADD", kwsel_none}, {L"xadd", kwsel_none},
};

// The direction is the reverse of the walker's: the entry may be shorter than the key, so
// "address" selects "add" (0), while the abbreviation "ad" selects nothing.
TEST(KwselArray, FirstEntryThatBeginsTheKeyWins) {
  for (const array_case& c : array_cases) {
    SCOPED_TRACE(std::string("key with ") + std::to_string(std::wcslen(c.key)) + " characters");
    EXPECT_EQ(kwsel_a_fn(c.key, op_words.data(), op_count), c.expected);
  }
}

TEST(KwselArray, CountBoundsTheEntriesAndEmptyEntriesMatchEverything) {
  EXPECT_EQ(kwsel_a_fn(L"add", op_words.data(), 0), kwsel_none);
  // "mov" sits at index 3, just outside a count of 3 and just inside a count of 4.
  EXPECT_EQ(kwsel_a_fn(L"mov", op_words.data(), 3), kwsel_none);
  EXPECT_EQ(kwsel_a_fn(L"mov", op_words.data(), 4), 3);
  // An empty entry begins every key, so "y" behind it can never be selected; "x" still wins for
  // "xy" because it comes earlier.
  const wchar_t* const with_empty[] = {L"x", L"", L"y"};
  EXPECT_EQ(kwsel_a_fn(L"q", with_empty, 3), 1);
  EXPECT_EQ(kwsel_a_fn(L"", with_empty, 3), 1);
  EXPECT_EQ(kwsel_a_fn(L"xy", with_empty, 3), 0);
  // Order decides between overlapping entries: "abc" begins with both and takes the first, while
  // "ac" fails "ab" and falls through to "a". With "a" first, "ab" could never win.
  const wchar_t* const longer_first[] = {L"ab", L"a"};
  EXPECT_EQ(kwsel_a_fn(L"abc", longer_first, 2), 0);
  EXPECT_EQ(kwsel_a_fn(L"ac", longer_first, 2), 1);
}

TEST(KwselPredicates, CompareByCodeValue) {
  EXPECT_NE(chr_eq(L'a', L'a'), 0);
  EXPECT_EQ(chr_eq(L'a', L'A'), 0);
  // 0xDCFF is an unpaired surrogate in UTF-16, not a valid character on its own, yet it must still
  // equal itself.
  EXPECT_NE(chr_eq(static_cast<wchar_t>(0xDCFF), static_cast<wchar_t>(0xDCFF)), 0);
  EXPECT_EQ(str_eq_n(L"abc", L"abd", 2), 1);
  EXPECT_EQ(str_eq_n(L"abc", L"abd", 3), 0);
  // Comparing zero characters counts as equal, which fits an empty key matching an empty token in
  // the length-checked form.
  EXPECT_EQ(str_eq_n(L"x", L"y", 0), 1);
}

}  // namespace
