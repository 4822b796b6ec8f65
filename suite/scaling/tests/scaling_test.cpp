// Pins down the scaling benchmark's sets and techniques: each set keeps the rules the generator
// promises (every keyword reachable, streams of half hits and half misses), and every technique,
// on every key of every stream and on keys chosen to trip it, selects what its semantics say, as a
// plain loop over the keywords computes it. The timed pass is checked too, not only the matcher.
#include <gtest/gtest.h>

#include <cstdlib>  // strtoul
#include <cstring>
#include <cwchar>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kwsel/kwsel.h"
#include "suite/scaling/scaling_set.h"
#include "suite/tests/semantics_cases.h"
#include "suite/tests/technique_reference.h"

namespace {

int reference_match(const scaling_set& set, technique_semantics semantics, const wchar_t* key) {
  return reference_match(set.keywords, set.keyword_count, semantics, key);
}

std::wstring ascii_upper(std::wstring text) {
  for (wchar_t& c : text) {
    c = c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
  }
  return text;
}

// The stream's keys and keys chosen to trip the techniques: the empty key, and for the first, a
// middle and the last keyword its leading parts (which may lead other keywords too: ambiguous
// under unique abbreviations), its first letter upper-cased, a wide character whose low byte is
// its first letter, a wide character appended, and the keyword run past the longest keyword's
// length.
std::vector<std::wstring> keys_to_check(const scaling_set& set) {
  std::vector<std::wstring> keys;
  for (size_t k = 0; k < set.stream_length; ++k) {
    keys.push_back(set.stream[k].key);
  }
  keys.push_back(L"");
  size_t longest = 0;
  for (size_t i = 0; i < set.keyword_count; ++i) {
    longest = std::max(longest, wcslen(set.keywords[i]));
  }
  for (size_t i : {size_t{0}, set.keyword_count / 2, set.keyword_count - 1}) {
    std::wstring word = set.keywords[i];
    for (size_t len = 1; len < word.size(); ++len) {
      keys.push_back(word.substr(0, len));
    }
    std::wstring upper = word;
    upper[0] = static_cast<wchar_t>(towupper(static_cast<wint_t>(upper[0])));
    keys.push_back(upper);
    std::wstring aliased = word;
    aliased[0] = static_cast<wchar_t>(aliased[0] + 0x100);
    keys.push_back(aliased);
    keys.push_back(word + L"\u0100");
    std::wstring overlong = word;
    while (overlong.size() <= longest) {
      overlong += word;
    }
    keys.push_back(overlong);
  }
  return keys;
}

// The generated sets, named by their counts, in growing order; then the real lists, each under a
// name of its own, no number (the chart and the counts tell the two apart by it); the user's last.
TEST(ScalingSets, TheBuildMadeTheGeneratedSetsInGrowingOrderThenTheRealLists) {
  ASSERT_GT(scaling_set_count, 0u);
  size_t previous = 0;
  bool past_generated = false;
  std::set<std::string> real;
  for (size_t s = 0; s < scaling_set_count; ++s) {
    const scaling_set& set = *scaling_sets[s];
    if (!set.generated) {
      past_generated = true;
      if (std::strcmp(set.name, "user") == 0) {
        EXPECT_EQ(s, scaling_set_count - 1) << "the user's set comes last";
        continue;
      }
      EXPECT_TRUE(set.name[0] < '0' || set.name[0] > '9') << set.name;
      EXPECT_TRUE(real.insert(set.name).second) << set.name << " twice";
      continue;
    }
    EXPECT_FALSE(past_generated) << set.name << " after a real list";
    EXPECT_EQ(std::strtoul(set.name, nullptr, 10), set.keyword_count) << set.name;
    EXPECT_GT(set.keyword_count, previous) << set.name;
    previous = set.keyword_count;
  }
}

// The real lists are the languages' own: a few keywords each list must hold, some in a form that
// a reading of the file could spoil (an underscore, a capital, a digit, two dashes).
TEST(ScalingSets, RealListsHoldTheirLanguagesKeywords) {
  const std::map<std::string, std::vector<std::wstring>> expected = {
      {"c_cpp",
       {L"_Bool", L"_Static_assert", L"char8_t", L"co_await", L"do", L"double", L"reinterpret_cast",
        L"xor_eq"}},
      {"git",
       {L"--all", L"--allow-empty", L"--committer-date-is-author-date", L"merge", L"merge-base",
        L"mergetool", L"p4", L"sh-i18n"}},
      {"sql", {L"select", L"in", L"include", L"int", L"current_timestamp", L"xmlserialize"}},
  };
  for (const auto& [name, words] : expected) {
    const scaling_set* found = nullptr;
    for (size_t s = 0; s < scaling_set_count; ++s) {
      if (scaling_sets[s]->name == name) {
        found = scaling_sets[s];
      }
    }
    ASSERT_NE(found, nullptr) << "no real list " << name;
    std::set<std::wstring> keywords(found->keywords, found->keywords + found->keyword_count);
    for (const std::wstring& word : words) {
      EXPECT_EQ(keywords.count(word), 1u) << name << ": " << narrow_for_message(word.c_str());
    }
  }
}

// Generated keywords: 2 to 12 lower-case ASCII letters, distinct, none a leading part of another.
// A user's: none a leading part of an earlier one (or equal to it), so the walker reaches each.
// Both: the array of keywords is the list, token by token.
TEST(ScalingSets, EveryKeywordIsReachable) {
  for (size_t s = 0; s < scaling_set_count; ++s) {
    const scaling_set& set = *scaling_sets[s];
    std::wstring joined;
    for (size_t i = 0; i < set.keyword_count; ++i) {
      const wchar_t* word = set.keywords[i];
      joined += (i > 0 ? L"|" : L"") + std::wstring(word);
      if (set.generated) {
        size_t len = wcslen(word);
        EXPECT_TRUE(len >= 2 && len <= 12) << set.name << ": " << narrow_for_message(word);
        for (const wchar_t* p = word; *p != L'\0'; ++p) {
          EXPECT_TRUE(*p >= L'a' && *p <= L'z') << set.name << ": " << narrow_for_message(word);
        }
      }
      for (size_t j = 0; j < set.keyword_count; ++j) {
        if (j != i && (j < i || set.generated)) {
          EXPECT_FALSE(leads(word, set.keywords[j]))
              << set.name << ": " << narrow_for_message(word) << " leads "
              << narrow_for_message(set.keywords[j]);
        }
      }
    }
    EXPECT_EQ(joined, std::wstring(set.keyword_list)) << set.name;
  }
}

// Half hits, every keyword among them while there is room; half misses, split evenly between keys
// of a keyword's length and extensions of a keyword; the expected index is the chain's.
TEST(ScalingSets, StreamIsHalfHitsHalfMisses) {
  for (size_t s = 0; s < scaling_set_count; ++s) {
    const scaling_set& set = *scaling_sets[s];
    std::set<size_t> keyword_lengths;
    for (size_t i = 0; i < set.keyword_count; ++i) {
      keyword_lengths.insert(wcslen(set.keywords[i]));
    }
    size_t counts[3] = {};
    std::vector<bool> hit(set.keyword_count, false);
    for (size_t k = 0; k < set.stream_length; ++k) {
      const scaling_key& key = set.stream[k];
      ASSERT_STREQ(key.key, set.stream_keys[k]) << set.name << " key " << k;
      EXPECT_EQ(key.expect, reference_match(set, technique_semantics::whole_word, key.key))
          << set.name << ": " << narrow_for_message(key.key);
      ++counts[key.kind];
      if (key.kind == scaling_hit) {
        ASSERT_NE(key.expect, kwsel_none) << set.name << ": " << narrow_for_message(key.key);
        hit[key.expect] = true;
        continue;
      }
      EXPECT_EQ(key.expect, kwsel_none) << set.name << ": " << narrow_for_message(key.key);
      if (key.kind == scaling_same_length) {
        EXPECT_EQ(keyword_lengths.count(wcslen(key.key)), 1u)
            << set.name << ": " << narrow_for_message(key.key);
      } else {
        int base = reference_match(set, technique_semantics::keyword_begins_key, key.key);
        ASSERT_NE(base, kwsel_none) << set.name << ": " << narrow_for_message(key.key);
        EXPECT_GT(wcslen(key.key), wcslen(set.keywords[base]));
      }
    }
    EXPECT_EQ(counts[scaling_hit], set.stream_length / 2) << set.name;
    EXPECT_EQ(counts[scaling_same_length], (set.stream_length - set.stream_length / 2 + 1) / 2)
        << set.name;
    EXPECT_EQ(counts[scaling_extension], (set.stream_length - set.stream_length / 2) / 2)
        << set.name;
    if (set.stream_length / 2 >= set.keyword_count) {
      for (size_t i = 0; i < set.keyword_count; ++i) {
        EXPECT_TRUE(hit[i]) << set.name << ": no hit of " << narrow_for_message(set.keywords[i]);
      }
    }
  }
}

// Each set's stream in either case is its stream's keys in the same order with about half of the
// letters upper-cased.
TEST(ScalingSets, StreamInEitherCaseIsTheStreamWithItsLettersCaseVaried) {
  for (size_t s = 0; s < scaling_set_count; ++s) {
    const scaling_set& set = *scaling_sets[s];
    size_t letters = 0, upper = 0;
    for (size_t k = 0; k < set.stream_length; ++k) {
      const wchar_t* key = set.stream_keys_any_case[k];
      ASSERT_EQ(ascii_lower(key), ascii_lower(set.stream_keys[k])) << set.name << " key " << k;
      for (const wchar_t* c = key; *c != L'\0'; ++c) {
        letters += (*c >= L'a' && *c <= L'z') || (*c >= L'A' && *c <= L'Z');
        upper += *c >= L'A' && *c <= L'Z';
      }
    }
    EXPECT_GT(upper, letters * 2 / 5) << set.name;
    EXPECT_LT(upper, letters * 3 / 5) << set.name;
  }
}

// On a generated stream the three semantics coincide with the chain, except that the array form
// takes an extension's keyword: the timings compare the same selections.
TEST(ScalingSets, GeneratedStreamsKeepTheFormsComparable) {
  for (size_t s = 0; s < scaling_set_count; ++s) {
    const scaling_set& set = *scaling_sets[s];
    if (!set.generated) {
      continue;
    }
    for (size_t k = 0; k < set.stream_length; ++k) {
      const scaling_key& key = set.stream[k];
      EXPECT_EQ(reference_match(set, technique_semantics::leading_part, key.key), key.expect)
          << set.name << ": " << narrow_for_message(key.key);
      if (key.kind != scaling_extension) {
        EXPECT_EQ(reference_match(set, technique_semantics::keyword_begins_key, key.key),
                  key.expect)
            << set.name << ": " << narrow_for_message(key.key);
      }
    }
  }
}

// The reference's answers are computed once per semantics, for every technique that has it: the
// plain loop over thousands of keywords is where these tests spend their time.
TEST(ScalingTechniques, EveryTechniqueSelectsWhatItsSemanticsSay) {
  for (size_t s = 0; s < scaling_set_count; ++s) {
    const scaling_set& set = *scaling_sets[s];
    std::vector<std::wstring> keys = keys_to_check(set);
    std::map<technique_semantics, std::vector<int>> expected;
    for (size_t t = 0; t < set.technique_count; ++t) {
      const scaling_technique& technique = set.techniques[t];
      std::vector<int>& answers = expected[technique.semantics];
      if (answers.empty()) {
        for (const std::wstring& key : keys) {
          answers.push_back(reference_match(set, technique.semantics, key.c_str()));
        }
      }
      for (size_t k = 0; k < keys.size(); ++k) {
        ASSERT_EQ(technique.match(keys[k].c_str()), answers[k])
            << technique.name << " on set " << set.name << ": "
            << narrow_for_message(keys[k].c_str());
      }
    }
  }
}

// The timed pass expands the matcher itself: its sum over the stream must be the reference's.
TEST(ScalingTechniques, TimedPassSumsTheSelections) {
  for (size_t s = 0; s < scaling_set_count; ++s) {
    const scaling_set& set = *scaling_sets[s];
    std::map<technique_semantics, long> expected;
    for (size_t t = 0; t < set.technique_count; ++t) {
      const scaling_technique& technique = set.techniques[t];
      if (expected.count(technique.semantics) == 0) {
        long sum = 0;
        for (size_t k = 0; k < set.stream_length; ++k) {
          sum += reference_match(set, technique.semantics, set.stream_keys[k]);
        }
        expected[technique.semantics] = sum;
      }
      EXPECT_EQ(technique.timed(set.stream_keys, set.stream_length), expected[technique.semantics])
          << technique.name << " on set " << set.name;
    }
  }
}

// The techniques that take letters in either case, on every key of each set's stream in either
// case, one key at a time and in their timed pass, select what their semantics say.
TEST(ScalingTechniques, AnyCaseTechniquesSelectWhatTheirSemanticsSayOnTheStreamInEitherCase) {
  size_t checked = 0;
  for (size_t s = 0; s < scaling_set_count; ++s) {
    const scaling_set& set = *scaling_sets[s];
    for (size_t t = 0; t < set.technique_count; ++t) {
      const scaling_technique& technique = set.techniques[t];
      if (!takes_any_case(technique.semantics)) {
        continue;
      }
      ++checked;
      long expected = 0;
      for (size_t k = 0; k < set.stream_length; ++k) {
        const wchar_t* key = set.stream_keys_any_case[k];
        const int selected = reference_match(set, technique.semantics, key);
        ASSERT_EQ(technique.match(key), selected)
            << technique.name << " on set " << set.name << ": " << narrow_for_message(key);
        expected += selected;
      }
      EXPECT_EQ(technique.timed(set.stream_keys_any_case, set.stream_length), expected)
          << technique.name << " on set " << set.name;
    }
  }
  EXPECT_GE(checked, 2 * scaling_set_count);
}

// The keys that tell the semantics apart, from a set's first keyword w: w without its last
// character, the empty key, w extended by a character, w itself and w in upper case; what each
// semantics selects for them. (In a generated set no keyword begins another and every keyword is
// in lower case, so no other keyword can take them; whether w's leading part leads another keyword
// the row leaves open.)
TEST(ScalingTechniques, SelectWhatTheirListedSemanticsSayOnDiscriminatingKeys) {
  constexpr int none = kwsel_none, ambiguous = kwsel_ambiguous;
  for (size_t s = 0; s < scaling_set_count; ++s) {
    const scaling_set& set = *scaling_sets[s];
    if (!set.generated) {
      continue;
    }
    const std::wstring word = set.keywords[0];
    // key, leading_part, whole_word, keyword_begins_key, unique_abbreviation,
    // leading_part_any_case, whole_word_any_case
    const std::vector<semantics_case> cases = {
        {word.substr(0, word.size() - 1), 0, none, none, not_pinned, 0, none},
        {L"", 0, none, none, ambiguous, 0, none},
        {word + L"x", none, none, 0, none, none, none},
        {word, 0, 0, 0, 0, 0, 0},
        {ascii_upper(word), none, none, none, none, 0, 0},
    };
    expect_listed_semantics(set.techniques, set.technique_count, cases, set.name);
  }
}

// Every set offers the same techniques in the same order, so the chart's lines join like with
// like; the chain is the first, and the compiled form is in every set.
TEST(ScalingTechniques, EverySetOffersTheSameTechniques) {
  const scaling_set& first = *scaling_sets[0];
  ASSERT_GT(first.technique_count, 0u);
  EXPECT_STREQ(first.techniques[0].name, "_tcscmp");
  EXPECT_EQ(first.techniques[0].semantics, technique_semantics::whole_word);
  for (size_t s = 0; s < scaling_set_count; ++s) {
    const scaling_set& set = *scaling_sets[s];
    ASSERT_EQ(set.technique_count, first.technique_count) << set.name;
    bool compiled = false;
    for (size_t t = 0; t < set.technique_count; ++t) {
      EXPECT_STREQ(set.techniques[t].name, first.techniques[t].name) << set.name;
      EXPECT_EQ(set.techniques[t].semantics, first.techniques[t].semantics) << set.name;
      compiled = compiled || std::strcmp(set.techniques[t].name, "kwsel_ct") == 0;
    }
    EXPECT_TRUE(compiled) << set.name;
  }
}

}  // namespace
