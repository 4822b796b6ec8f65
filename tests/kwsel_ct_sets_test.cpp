// Pins down that kwsel_ct is exact on the generated keyword sets (the build's KWSEL_SCALING_COUNTS:
// 10 to 4000 keywords by default; the checks of the largest name the set of 4000) and on the
// real lists of the scaling sets (C and C++'s keywords, git's commands and options, SQL's key
// words), in one character type (KWSEL_CT_SETS_TYPE: wide, narrow, u16 or u32; the build makes
// one program per type): every distinct leading part, each extended by every character of the list,
// by characters of none and by those one bit 5 away from a list's characters other than letters,
// and random misses, in every key form, each key ending where an unreadable page begins, so a read
// past the key faults. With KWSEL_CT_SETS_RULES (one program) the same under each rule besides the
// walker's.
#include <gtest/gtest.h>
#include <sys/mman.h>  // mmap, mprotect
#include <unistd.h>    // sysconf

#include <algorithm>  // find
#include <cstddef>    // ptrdiff_t
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "kwsel/kwsel_ct.h"
#include "kwsel_ct_rule.h"

#define KWSEL_CT_TEST_LIST(name, text)               \
  inline constexpr wchar_t name##_wide[] = L"" text; \
  inline constexpr char name##_narrow[] = text;      \
  inline constexpr char16_t name##_u16[] = u"" text; \
  inline constexpr char32_t name##_u32[] = U"" text;
#include "kwsel_ct_real_lists.h"  // the real lists, written by the build
#include "kwsel_ct_sets.h"        // the lists of the generated sets, written by the build
#undef KWSEL_CT_TEST_LIST

namespace {

#define IN_TYPE_OF(name, type) name##_##type
#define IN_TYPE(name, type) IN_TYPE_OF(name, type)
#define SET(name) IN_TYPE(name, KWSEL_CT_SETS_TYPE)

template <class Char>
using text = std::basic_string<Char>;

// Two pages, the second unreadable: a key copied to the end of the first has nothing readable
// after it.
struct guarded_page {
  char* start;
  size_t size;
};

guarded_page make_guarded_page() {
  size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  void* p = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED || mprotect(static_cast<char*>(p) + page, page, PROT_NONE) != 0) {
    return guarded_page{nullptr, 0};
  }
  return guarded_page{static_cast<char*>(p), page};
}

// The key's characters (and its terminator, if asked) as the last bytes before the guard, or
// `gap` characters before it, letters in between: a read of a word at a time may reach them, and
// must take none of them for the key's.
template <class Char>
const Char* at_page_end(const guarded_page& g, const text<Char>& key, bool terminated,
                        size_t gap = 0) {
  size_t count = key.size() + (terminated ? 1 : 0);
  Char* end = reinterpret_cast<Char*>(g.start + g.size);
  Char* at = end - gap - count;
  key.copy(at, key.size());
  if (terminated) {
    at[key.size()] = Char(0);
  }
  for (size_t i = 0; i < gap; ++i) {
    end[-1 - static_cast<std::ptrdiff_t>(i)] = static_cast<Char>('a' + i % 26);
  }
  return at;
}

template <class Char>
text<Char> lower_case(text<Char> s) {
  for (Char& c : s) {
    if (c >= Char('A') && c <= Char('Z')) {
      c = static_cast<Char>(c + 0x20);
    }
  }
  return s;
}

// The rules themselves: a key selects the first token it is a leading part of; under
// kwsel_unique, the first token it equals, else the one token it leads, else it is ambiguous;
// under kwsel_exact the first token it equals, else nothing; under kwsel_fold_case the tokens and
// the key count in lower case.
template <class Char>
std::map<text<Char>, int> answer_of_each_part(std::vector<text<Char>> tokens, unsigned rule) {
  if ((rule & kwsel_fold_case) != 0) {
    for (text<Char>& token : tokens) {
      token = lower_case(token);
    }
  }
  struct led {
    int first;
    size_t tokens;
    int equal;
  };
  std::map<text<Char>, led> parts;
  for (size_t t = 0; t < tokens.size(); ++t) {
    for (size_t n = 0; n <= tokens[t].size(); ++n) {
      led& p = parts.emplace(tokens[t].substr(0, n), led{static_cast<int>(t), 0, -1}).first->second;
      ++p.tokens;
      if (n == tokens[t].size() && p.equal < 0) {
        p.equal = static_cast<int>(t);
      }
    }
  }
  std::map<text<Char>, int> answers;
  for (const auto& [part, p] : parts) {
    bool unique = (rule & kwsel_unique) != 0;
    bool exact = (rule & kwsel_exact) != 0;
    answers.emplace(part, exact          ? p.equal
                          : !unique      ? p.first
                          : p.equal >= 0 ? p.equal
                          : p.tokens > 1 ? kwsel_ambiguous
                                         : p.first);
  }
  return answers;
}

// Characters that no generated keyword has, some whose low bits are a letter's.
template <class Char>
std::vector<Char> foreign_characters() {
  std::vector<Char> out = {Char('A'),
                           Char('`'),
                           Char('{'),
                           Char(0x7F),
                           static_cast<Char>(0x80),
                           static_cast<Char>(0xE1),
                           static_cast<Char>(0xFF)};
  if (sizeof(Char) >= 2) {
    for (uint32_t c : {0x161u, 0x7A00u, 0xFF61u, 0xFFFFu}) {
      out.push_back(static_cast<Char>(c));
    }
  }
  if (sizeof(Char) >= 4) {
    for (uint32_t c : {0x10061u, 0x7FFFFFFFu, 0xFFFFFFFFu, 0x80000061u}) {
      out.push_back(static_cast<Char>(c));
    }
  }
  return out;
}

struct tally {
  size_t keys = 0;
  size_t failures = 0;
};

// The key ending at the guard; with `sweep`, also ending each number of characters before it up
// to the longest token and a word more, so that every read a word at a time ends at the guard
// for some key, and a read one character too far faults.
template <const auto& list, kwsel_rule rule>
void expect_answer(const guarded_page& g, const text<kwsel_ct_detail::char_of<list>>& key,
                   int expected, const char* name, tally* t, bool sweep = false) {
  using Char = kwsel_ct_detail::char_of<list>;
  const size_t gaps = sweep ? kwsel_ct_detail::analysis<list, rule>::longest + 8 : 0;
  for (size_t gap = 0; gap <= gaps; ++gap) {
    int terminated = expected, counted = expected, viewed = expected;
    if (key.find(Char(0)) == text<Char>::npos) {
      terminated = kwsel_ct<list, rule>(at_page_end(g, key, true, gap));
    }
    const Char* bare = at_page_end(g, key, false, gap);
    counted = kwsel_ct<list, rule>(bare, key.size());
    viewed = kwsel_ct<list, rule>(std::basic_string_view<Char>(bare, key.size()));
    ++t->keys;
    if ((terminated != expected || counted != expected || viewed != expected) &&
        ++t->failures <= 20) {
      ADD_FAILURE() << name << " (rule " << rule << "): key of codes [ "
                    << kwsel_ct_rule::codes(key) << "] " << gap
                    << " characters before the guard, expected " << expected << ", terminated "
                    << terminated << ", with length " << counted << ", as a view " << viewed;
    }
  }
}

template <const auto& list, kwsel_rule rule = kwsel_first>
size_t expect_exact_on(const guarded_page& g, const char* name, bool sweep = false) {
  using Char = kwsel_ct_detail::char_of<list>;
  std::map<text<Char>, int> parts = answer_of_each_part(kwsel_ct_rule::tokens_of(list), rule);
  std::vector<Char> extensions = foreign_characters<Char>();
  for (Char c = Char('a'); c <= Char('z'); ++c) {
    extensions.push_back(c);
  }
  const bool fold = (rule & kwsel_fold_case) != 0;
  if (fold) {
    for (Char c = Char('A'); c <= Char('Z'); ++c) {
      extensions.push_back(c);
    }
  }
  // A real list's other characters ('_', digits, capitals), and beside each character that is no
  // lower-case letter the one that differs from it in bit 5 alone ('_' and DEL, '1' and 0x11):
  // folding only letters, no rule may take one for the other.
  for (const auto& [part, token] : parts) {
    for (Char c : part) {
      bool lower = c >= Char('a') && c <= Char('z');
      for (Char e : {c, static_cast<Char>(c ^ 0x20)}) {
        if (!lower && std::find(extensions.begin(), extensions.end(), e) == extensions.end()) {
          extensions.push_back(e);
        }
      }
    }
  }
  auto answer = [&](const text<Char>& key) {
    auto hit = parts.find(fold ? lower_case(key) : key);
    return hit != parts.end() ? hit->second : kwsel_none;
  };
  tally t;
  for (const auto& [part, token] : parts) {
    expect_answer<list, rule>(g, part, token, name, &t, sweep);
    if (fold) {
      // In capitals, and with every other letter a capital; no other character changes.
      text<Char> upper = part, mixed = part;
      for (size_t i = 0; i < part.size(); ++i) {
        if (part[i] >= Char('a') && part[i] <= Char('z')) {
          upper[i] = static_cast<Char>(part[i] - 0x20);
        }
        mixed[i] = i % 2 == 0 ? upper[i] : part[i];
      }
      expect_answer<list, rule>(g, upper, token, name, &t, sweep);
      expect_answer<list, rule>(g, mixed, token, name, &t, sweep);
    }
    for (Char c : extensions) {
      text<Char> longer = part + c;
      expect_answer<list, rule>(g, longer, answer(longer), name, &t, sweep);
    }
    // A NUL within a key of known length matches no character of a token.
    expect_answer<list, rule>(g, part + Char(0), kwsel_none, name, &t, sweep);
    expect_answer<list, rule>(g, Char(0) + part, kwsel_none, name, &t, sweep);
  }
  uint64_t state = 0x6B7773656Cull;
  for (size_t i = 0; i < parts.size(); ++i) {
    text<Char> key;
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    for (size_t n = 1 + (state >> 60); n > 0; --n) {
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      key.push_back(
          static_cast<Char>((fold && (state >> 40) % 2 == 0 ? 'A' : 'a') + (state >> 33) % 26));
    }
    expect_answer<list, rule>(g, key, answer(key), name, &t, sweep);
  }
  EXPECT_EQ(t.failures, 0u) << name << " (rule " << rule << ")";
  return t.keys;
}

template <kwsel_rule rule>
size_t expect_exact_on_every_set(const guarded_page& g) {
  size_t keys = 0;
  // The lists of under 1000 characters (the sets of 10 and 30 keywords) also at every distance
  // from the guard.
#define KWSEL_CT_TEST_LIST(name, text) \
  keys += expect_exact_on<SET(name), rule>(g, #name, sizeof SET(name) / sizeof SET(name)[0] < 1000);
#include "kwsel_ct_real_lists.h"
#include "kwsel_ct_sets.h"
#undef KWSEL_CT_TEST_LIST
  return keys;
}

TEST(KwselCompiledSets, SelectsTheFirstTokenOfEachLeadingPartAndReadsNoFurtherThanTheKey) {
  guarded_page g = make_guarded_page();
  ASSERT_NE(g.start, nullptr);
  size_t keys = expect_exact_on_every_set<kwsel_first>(g);
  std::printf(
      "kwsel_ct checked on %zu keys: with their length, as a view and, but for those\n"
      "holding a NUL, terminated\n",
      keys);
}

#ifdef KWSEL_CT_SETS_RULES
TEST(KwselCompiledSets, GivesEachRulesAnswerAndReadsNoFurtherThanTheKey) {
  guarded_page g = make_guarded_page();
  ASSERT_NE(g.start, nullptr);
  size_t keys = expect_exact_on_every_set<kwsel_unique>(g) +
                expect_exact_on_every_set<kwsel_fold_case>(g) +
                expect_exact_on_every_set<kwsel_unique | kwsel_fold_case>(g) +
                expect_exact_on_every_set<kwsel_exact>(g) +
                expect_exact_on_every_set<kwsel_exact | kwsel_fold_case>(g);
  std::printf("kwsel_ct under its other rules checked on %zu keys in every key form\n", keys);
}
#endif

// What the build takes is what kwsel_ct_fits says it takes.
TEST(KwselCompiledSets, FitsEveryGeneratedSet) {
  EXPECT_TRUE(kwsel_ct_fits<SET(ct_scaling_4000)>);
  EXPECT_GT(kwsel_ct_detail::analysis<SET(ct_scaling_4000)>::parts.count, 20000u);
  // No generated keyword is a leading part of another: each rule reaches every one.
  static_assert(kwsel_ct_unselectable<SET(ct_scaling_4000)> == -1);
#ifdef KWSEL_CT_SETS_RULES
  static_assert(kwsel_ct_unselectable<SET(ct_scaling_4000), kwsel_unique | kwsel_fold_case> == -1);
  static_assert(kwsel_ct_unselectable<SET(ct_scaling_4000), kwsel_exact | kwsel_fold_case> == -1);
  // Whole words: the keywords and the empty key alone.
  EXPECT_EQ((kwsel_ct_detail::analysis<SET(ct_scaling_4000), kwsel_exact>::parts.count), 4001u);
#endif
}

// No real keyword is a leading part of an earlier one, nor equal to one in either case: each rule
// reaches every keyword of every real list.
#define KWSEL_CT_TEST_LIST(name, text)                                                        \
  static_assert(kwsel_ct_fits<SET(name)> && kwsel_ct_unselectable<SET(name)> == -1 &&         \
                    kwsel_ct_unselectable<SET(name), kwsel_fold_case> == -1 &&                \
                    kwsel_ct_unselectable<SET(name), kwsel_unique | kwsel_fold_case> == -1 && \
                    kwsel_ct_unselectable<SET(name), kwsel_exact | kwsel_fold_case> == -1,    \
                #name);
#include "kwsel_ct_real_lists.h"
#undef KWSEL_CT_TEST_LIST

}  // namespace
