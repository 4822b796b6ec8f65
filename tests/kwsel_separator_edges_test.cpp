// Pins down what separators at a list's edges and side by side make, under every rule of the
// compiled form and in the run-time forms alike: a trailing separator ends the last token and
// makes no empty one; a leading separator, or two in a row, makes an empty token, which the empty
// key selects where it selects a whole token (kwsel_unique, kwsel_exact, kwsel_n_fn).
#include <gtest/gtest.h>

#include <cwchar>  // wcslen
#include <string>

#include "kwsel/kwsel.h"
#include "kwsel/kwsel_ct.h"

namespace {

inline constexpr wchar_t trailing[] = L"add|";
inline constexpr wchar_t leading[] = L"|add";
inline constexpr wchar_t doubled[] = L"a||b";
inline constexpr wchar_t lone[] = L"|";
inline constexpr wchar_t only_separators[] = L"||";
inline constexpr wchar_t empty[] = L"";

// A key's answers: kwsel_first's (the walker's), kwsel_unique's and kwsel_exact's (a whole
// token, as kwsel_n_fn's).
struct edge_case {
  const wchar_t* key;
  int first;
  int unique;
  int exact;
};

std::wstring upper(const wchar_t* key) {
  std::wstring out(key);
  for (wchar_t& c : out) {
    c = c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
  }
  return out;
}

std::string describe(const wchar_t* list, const std::wstring& key) {
  const std::wstring w = L"list \"" + std::wstring(list) + L"\" key \"" + key + L"\"";
  return std::string(w.begin(), w.end());
}

// Every rule, folded too (on the key and on its upper case), and the run-time forms on the key.
template <const auto& list>
void expect_edges(std::initializer_list<edge_case> cases) {
  for (const edge_case& c : cases) {
    const std::wstring up = upper(c.key);
    SCOPED_TRACE(describe(list, c.key));
    EXPECT_EQ(kwsel_ct<list>(c.key), c.first);
    EXPECT_EQ(kwsel_ct<list>(std::wstring(c.key)), c.first);  // through the string-view form
    EXPECT_EQ((kwsel_ct<list, kwsel_unique>(c.key)), c.unique);
    EXPECT_EQ((kwsel_ct<list, kwsel_exact>(c.key)), c.exact);
    EXPECT_EQ((kwsel_ct<list, kwsel_fold_case>(up.c_str())), c.first);
    EXPECT_EQ((kwsel_ct<list, kwsel_unique | kwsel_fold_case>(up.c_str())), c.unique);
    EXPECT_EQ((kwsel_ct<list, kwsel_exact | kwsel_fold_case>(up.c_str())), c.exact);
    EXPECT_EQ(kwsel(c.key, list), c.first);
    EXPECT_EQ(kwsel_fn(c.key, list, kwsel_sep, chr_eq), c.first);
    EXPECT_EQ(kwsel_n_fn(c.key, std::wcslen(c.key), list, kwsel_sep, str_eq_n), c.exact);
  }
}

constexpr int none = kwsel_none;

// The tokens no key selects: in "a||b" under kwsel_first the empty one, whose only key leads "a"
// first; in "||" the second empty token under every rule, a duplicate of the first.
template <const auto& list>
constexpr bool unselectable_is(int first, int unique, int exact) {
  return kwsel_ct_unselectable<list> == first &&
         kwsel_ct_unselectable<list, kwsel_unique> == unique &&
         kwsel_ct_unselectable<list, kwsel_exact> == exact;
}
static_assert(unselectable_is<trailing>(-1, -1, -1));
static_assert(unselectable_is<leading>(-1, -1, -1));
static_assert(unselectable_is<doubled>(1, -1, -1));
static_assert(unselectable_is<lone>(-1, -1, -1));
static_assert(unselectable_is<only_separators>(1, 1, 1));

TEST(KwselSeparatorEdges, TrailingSeparatorMakesNoEmptyToken) {
  // One token: the empty key leads it, no empty token is there to equal.
  expect_edges<trailing>({
      {L"", 0, 0, none},
      {L"a", 0, 0, none},
      {L"add", 0, 0, 0},
      {L"addx", none, none, none},
      {L"x", none, none, none},
  });
}

TEST(KwselSeparatorEdges, LeadingSeparatorMakesAnEmptyFirstToken) {
  expect_edges<leading>({
      {L"", 0, 0, 0},
      {L"a", 1, 1, none},
      {L"add", 1, 1, 1},
      {L"x", none, none, none},
  });
}

TEST(KwselSeparatorEdges, TwoSeparatorsInARowMakeAnEmptyToken) {
  // The empty key leads "a" first, but equals the empty token, which a whole-token rule selects.
  expect_edges<doubled>({
      {L"", 0, 1, 1},
      {L"a", 0, 0, 0},
      {L"b", 2, 2, 2},
      {L"ab", none, none, none},
  });
}

TEST(KwselSeparatorEdges, ListsOfSeparatorsAloneHoldEmptyTokens) {
  // "|": one empty token (the separator leads it and ends the list); "||": two, the second of
  // which no key selects.
  expect_edges<lone>({
      {L"", 0, 0, 0},
      {L"a", none, none, none},
  });
  expect_edges<only_separators>({
      {L"", 0, 0, 0},
      {L"a", none, none, none},
  });
  expect_edges<empty>({
      {L"", none, none, none},
      {L"a", none, none, none},
  });
}

}  // namespace
