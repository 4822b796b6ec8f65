// The keyword-switch facility compiled: kwsel's answer for a list known at compile time, found by
// a perfect hash instead of a walk.
//
//   inline constexpr wchar_t ops[] = L"add|rem|sub";
//   switch (static_cast<unsigned>(kwsel_ct<ops>(key))) { ... }
//   kwsel_ct<ops>(buffer + at, length);   // a key of known length, not NUL-terminated
//   kwsel_ct<ops>(std::wstring_view(text));
//
// The list is a constexpr character array (char, wchar_t of either width, char16_t, char32_t),
// passed by reference as a template parameter; the key has the same character type, in any of
// three forms: NUL-terminated (read up to one past the longest token, never past its
// terminator), a pointer and a length (only [key, key + length) is read; every character counts,
// and a NUL matches no character of a token) or a string view. Every key form is constexpr: with
// a key known at compile time the answer is a constant expression.
//
// Needs C++17 (an `auto` template parameter, `if constexpr`); g++'s and clang's default limits of
// compile-time evaluation suffice for every list it takes, in every character type (no
// -fconstexpr-steps, no -fconstexpr-ops-limit). Its limits are the constants kwsel_ct_max_*
// below: the characters of the longest token, the distinct leading parts of the tokens (at the
// limit, about 5900 keywords of seven letters) and the characters of the list's array. The
// compile time and memory by list size are tabled in docs/compiled.md (at 1000 such keywords,
// about 1 s and 120 MB).
//
// The compiler lists every distinct leading part of the tokens (under kwsel_exact, every distinct
// token), each with its answer, and places them in a table by a perfect hash
// (kwsel/kwsel_ct_detail.h, the machinery, says how). A match reads the key once, packing its
// characters into 64-bit words, then loads one bucket multiplier and one slot and compares words: a
// key that is not the part stored there selects nothing.
//
// A list it cannot take fails to compile with the first of these messages that applies, and no
// error from inside the machinery; kwsel_ct_fits<list, rule> says beforehand whether it compiles:
//   kwsel_ct: the list must be a constexpr array of char, wchar_t, char16_t or char32_t
//   kwsel_ct: the key must be of the list's character type: a pointer to its characters, a
//             pointer and a length, or a std::basic_string_view
//   kwsel_ct: the rule is kwsel_first, kwsel_unique or kwsel_exact, each alone or with
//             kwsel_fold_case combined by |
//   kwsel_ct: kwsel_exact does not combine with kwsel_unique (a whole word is no abbreviation)
//   kwsel_ct: the list must be declared constexpr (const is not enough)
//   kwsel_ct: the list's array is longer than the 65536 characters it handles
//   kwsel_ct: the list must end with a NUL character
//   kwsel_ct: a token of the list is longer than the 64 characters it handles
//   kwsel_ct: the list has more distinct leading parts than the 32768 it handles
//   kwsel_ct: no collision-free hash found for this list; shorten it or split it
// and kwsel_ct_checked, for a list with a token no key selects under the rule, the token's index
// printed as the first argument of the instantiation kwsel_ct_detail::unselectable_token<2, ...>:
//   kwsel_ct_checked: a token of the list can never be selected under this rule; ...
// A string literal as the list, or a constexpr array of block scope that is not static, is no
// template argument at all: the compilers refuse it before any code here is read (docs/using.md
// shows their errors and the fix).
#pragma once

// Below C++17 the whole header is skipped for the one #error at its end, so that is the only
// message, not a cascade of template errors.
#if (defined(_MSVC_LANG) ? _MSVC_LANG : __cplusplus) >= 201703L

#include <cstddef>  // size_t
#include <string_view>

#include "kwsel/attributes.h"
#include "kwsel/kwsel.h"  // kwsel_none, kwsel_ambiguous

// The rules of the compiled form, kwsel_ct's second template argument (kwsel_first by default):
// a kwsel_rule, the rules combined with |. Anything else in its place (a number, a rule with a
// bit none has, or rules joined by ||, &&, !, & or arithmetic, which give a bool or an int) is
// refused with the one message below, and kwsel_ct_fits is false for it: the parameter is `auto`
// so that such a value reaches the refusal rather than a failed conversion. A new rule's bit is
// declared here and read, with the combinations refused, in kwsel_ct_detail::read_rule.
enum kwsel_rule : unsigned {
  // The first token of which the key is a leading part, as for kwsel.
  kwsel_first = 0,
  // The first token the key equals; else the one token of which it is a leading part;
  // kwsel_ambiguous where it leads two or more (an abbreviation must be unique).
  kwsel_unique = 1,
  // ASCII letters match regardless of case (A-Z with a-z; every other character exactly, so no
  // locale is read). Of tokens equal under folding the first is selected.
  kwsel_fold_case = 2,
  // The first token the key equals, or nothing: whole words, as a lexer's keywords are. With
  // kwsel_fold_case, equal under folding; not with kwsel_unique, whose abbreviations are what it
  // leaves out. Its table holds the tokens alone, not their leading parts.
  kwsel_exact = 4,
};

constexpr kwsel_rule operator|(kwsel_rule a, kwsel_rule b) {
  return static_cast<kwsel_rule>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// The limits. Each number is written once, here: the constants below and the refusals' messages
// are made from these macros (a static_assert's message takes only literals), and the key loops'
// unroll pragma takes the constant itself (g++ and clang read a constant expression there).
#define KWSEL_CT_MAX_LIST_ARRAY 65536  // characters of the list's array, its NUL included
#define KWSEL_CT_MAX_PARTS 32768       // distinct leading parts, the empty key included
#define KWSEL_CT_MAX_LONGEST 64        // characters of the longest token

// The limits keep every compile-time evaluation within both compilers' default budgets, in every
// character type and packing width, with a margin of a fifth under each: clang counts steps,
// 1,048,576 per constant expression (-fconstexpr-steps), and a list at all three limits needs at
// most about 800,000 (76%); g++ counts operations, 33,554,432 per constant expression
// (-fconstexpr-ops-limit), and such a list needs at most about 25 million (75%, with characters
// of 32 bits; 11.3 to 14.5 million at 8 and 16); g++'s 262,144 iterations per loop
// (-fconstexpr-loop-limit) no loop comes near. So kwsel_ct_fits is what compiles. The trie
// walk costs a few steps per character of the list, the placement and the table a few per
// distinct part, whatever its width (its words are copied in one statement).
inline constexpr size_t kwsel_ct_max_list_array = KWSEL_CT_MAX_LIST_ARRAY;
inline constexpr size_t kwsel_ct_max_parts = KWSEL_CT_MAX_PARTS;
inline constexpr size_t kwsel_ct_max_longest = KWSEL_CT_MAX_LONGEST;

// The machinery, which reads the rules and the limits above; nothing in it is for a user to name.
#include "kwsel/kwsel_ct_detail.h"

// Whether kwsel_ct compiles for `list` under `rule`: exactly the lists and rules it takes, so a
// caller that builds lists of any size can offer kwsel_ct where it fits.
template <const auto& list, auto rule = kwsel_first>
constexpr bool kwsel_ct_fits = kwsel_ct_detail::analysis<list, rule>::fits;

// The index of the first token of `list` that no key selects under `rule`, or -1: under
// kwsel_first a duplicate or a leading part of an earlier token (`ad` after `add`), under
// kwsel_unique and kwsel_exact a duplicate; with kwsel_fold_case, equal under folding. For a list
// kwsel_ct takes: another gets kwsel_ct's reason why not.
template <const auto& list, auto rule = kwsel_first>
constexpr int kwsel_ct_unselectable = kwsel_ct_detail::compiled<list, rule>::unselectable;

// kwsel(key, list) for a list known at compile time, expanded at the call site: the index of the
// first token of `list` of which `key` is a leading part, or kwsel_none. Another rule changes
// only what the table holds (kwsel_unique: kwsel_ambiguous where the key leads two tokens or
// more and equals none; kwsel_exact: the tokens alone).
template <const auto& list, auto rule = kwsel_first>
KWSEL_ALWAYS_INLINE constexpr int kwsel_ct(const kwsel_ct_detail::char_of<list>* key) {
  return kwsel_ct_detail::match_terminated<list, rule>(key);
}

template <const auto& list, auto rule = kwsel_first>
KWSEL_ALWAYS_INLINE constexpr int kwsel_ct(const kwsel_ct_detail::char_of<list>* key,
                                           size_t length) {
  return kwsel_ct_detail::match_counted<list, rule>(key, length);
}

template <const auto& list, auto rule = kwsel_first>
KWSEL_ALWAYS_INLINE constexpr int kwsel_ct(
    std::basic_string_view<kwsel_ct_detail::char_of<list>> key) {
  return kwsel_ct_detail::match_counted<list, rule>(key.data(), key.size());
}

// kwsel_ct for a list that must have no token that no key selects under the rule (the list is
// checked where it compiles; the match is kwsel_ct's).
template <const auto& list, auto rule = kwsel_first>
KWSEL_ALWAYS_INLINE constexpr int kwsel_ct_checked(const kwsel_ct_detail::char_of<list>* key) {
  return kwsel_ct_detail::match_terminated<list, kwsel_ct_detail::checked<list, rule>>(key);
}

template <const auto& list, auto rule = kwsel_first>
KWSEL_ALWAYS_INLINE constexpr int kwsel_ct_checked(const kwsel_ct_detail::char_of<list>* key,
                                                   size_t length) {
  return kwsel_ct_detail::match_counted<list, kwsel_ct_detail::checked<list, rule>>(key, length);
}

template <const auto& list, auto rule = kwsel_first>
KWSEL_ALWAYS_INLINE constexpr int kwsel_ct_checked(
    std::basic_string_view<kwsel_ct_detail::char_of<list>> key) {
  return kwsel_ct_detail::match_counted<list, kwsel_ct_detail::checked<list, rule>>(key.data(),
                                                                                    key.size());
}

// The keywords' names, in the list's character type, for messages and case labels. Each is a
// constant expression where its arguments are; each reads the list's text alone, so naming the
// keywords adds nothing to kwsel_ct's table or match. The tokens are kwsel_ct's: an empty list has
// none, empty tokens keep their places, and a separator at the end adds none.
//
//   int k = kwsel_ct<cmds, kwsel_unique>(key);
//   if (k == kwsel_ambiguous)
//     for (int c : kwsel_ct_candidates<cmds, kwsel_unique>(key)) print(kwsel_ct_keyword<cmds>(c));
//   switch (k) { case kwsel_ct_index<cmds>("commit"): ... }

// The number of keywords of `list`.
template <const auto& list>
constexpr int kwsel_ct_count = kwsel_ct_detail::token_count<list>;

// The keyword at `index`, a view of the list's characters as the list writes them: empty for an
// index of none (kwsel_none, kwsel_ambiguous, kwsel_ct_count<list> or more). It walks the list's
// text up to the keyword.
template <const auto& list>
constexpr kwsel_ct_detail::view_of<list> kwsel_ct_keyword(int index) {
  return kwsel_ct_detail::token_at<list>(index);
}

// The keywords `key` could mean under `rule`, in list order, as a forward range of their indices
// (also .empty()): under kwsel_first and kwsel_unique every keyword the key is a leading part of
// (what kwsel_unique found ambiguous could mean; kwsel_first selects the first of them), under
// kwsel_exact every keyword it equals; compared folded under kwsel_fold_case. The range holds the
// key, not a copy, and finds each keyword as it is walked. For the keywords a whole word's typo
// leads, ask for kwsel_first's candidates.
template <const auto& list, auto rule = kwsel_first>
constexpr kwsel_ct_detail::candidate_range<list, rule> kwsel_ct_candidates(
    const kwsel_ct_detail::char_of<list>* key) {
  return {{}, {key, kwsel_ct_detail::length_of(key)}};
}

template <const auto& list, auto rule = kwsel_first>
constexpr kwsel_ct_detail::candidate_range<list, rule> kwsel_ct_candidates(
    const kwsel_ct_detail::char_of<list>* key, size_t length) {
  return {{}, {key, length}};
}

template <const auto& list, auto rule = kwsel_first>
constexpr kwsel_ct_detail::candidate_range<list, rule> kwsel_ct_candidates(
    std::basic_string_view<kwsel_ct_detail::char_of<list>> key) {
  return {{}, key};
}

// The index of `keyword`, a whole keyword of `list` exactly as the list writes it (its first
// occurrence), so that a case label names its keyword: `case kwsel_ct_index<ops>("add"):`. In a
// constant expression a text that is no keyword does not compile, the error quoting
//   kwsel_ct: kwsel_ct_index's text is no keyword of the list
// and at run time it gives kwsel_none.
template <const auto& list>
constexpr int kwsel_ct_index(kwsel_ct_detail::view_of<list> keyword) {
  return kwsel_ct_detail::index_of_keyword<list>(keyword);
}

#else
#error "kwsel_ct.h needs C++17 or later (compile with -std=c++17)"
#endif  // C++17
