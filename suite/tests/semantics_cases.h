// Keys that tell the semantics apart, each with what every semantics selects for it written out
// by hand, and the check of a program's techniques against them, for the tests of both programs.
#pragma once

#include <gtest/gtest.h>

#include <climits>  // INT_MIN
#include <cstddef>
#include <string>
#include <vector>

#include "bench/technique_kinds.h"
#include "suite/tests/technique_reference.h"  // narrow_for_message

// A row's answer that the row does not pin down (it depends on keywords the row does not know).
constexpr int not_pinned = INT_MIN;

struct semantics_case {
  std::wstring key;
  int leading_part, whole_word, keyword_begins_key, unique_abbreviation, leading_part_any_case,
      whole_word_any_case;
};

inline int expected_answer(const semantics_case& c, technique_semantics semantics) {
  switch (semantics) {
    case technique_semantics::leading_part:
      return c.leading_part;
    case technique_semantics::whole_word:
      return c.whole_word;
    case technique_semantics::keyword_begins_key:
      return c.keyword_begins_key;
    case technique_semantics::unique_abbreviation:
      return c.unique_abbreviation;
    case technique_semantics::leading_part_any_case:
      return c.leading_part_any_case;
    case technique_semantics::whole_word_any_case:
      return c.whole_word_any_case;
  }
  return not_pinned;
}

// Each of `count` techniques (records with a name, a semantics and a matcher) selects on each case
// what its listed semantics says; `where` names the keyword set in a failure.
template <class Technique>
void expect_listed_semantics(const Technique* techniques, size_t count,
                             const std::vector<semantics_case>& cases, const std::string& where) {
  ASSERT_GT(count, 0u) << where;
  for (size_t t = 0; t < count; ++t) {
    const Technique& technique = techniques[t];
    for (const semantics_case& c : cases) {
      const int expected = expected_answer(c, technique.semantics);
      if (expected != not_pinned) {
        EXPECT_EQ(technique.match(c.key.c_str()), expected)
            << technique.name << " (" << semantics_word(technique.semantics) << ") on " << where
            << ": \"" << narrow_for_message(c.key.c_str()) << "\"";
      }
    }
  }
}
