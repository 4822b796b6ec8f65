// The words for a technique: what it accepts (its semantics) and what it is (its family). The one
// vocabulary of the program's tests, the suite's listings and the scripts and charts that read
// them; here, below the suite, because the program's tests speak it too.
#pragma once

// What a technique accepts: which keyword it selects for a key.
enum class technique_semantics {
  leading_part,        // the first keyword of which the key is a leading part (kwsel's)
  whole_word,          // the keyword the key equals (the comparison chain's)
  keyword_begins_key,  // the first keyword that is a leading part of the key (kwsel_a_fn's)
  // The first keyword the key equals, else the one keyword of which it is a leading part, and
  // kwsel_ambiguous where it leads two or more (a parser's unique abbreviations).
  unique_abbreviation,
  // As leading_part and whole_word, with ASCII letters matched regardless of case (A-Z with a-z,
  // every other character exactly).
  leading_part_any_case,
  whole_word_any_case,
};

// The word a listing prints for a semantics.
constexpr const char* semantics_word(technique_semantics semantics) {
  switch (semantics) {
    case technique_semantics::leading_part:
      return "leading_part";
    case technique_semantics::whole_word:
      return "whole_word";
    case technique_semantics::keyword_begins_key:
      return "keyword_begins_key";
    case technique_semantics::unique_abbreviation:
      return "unique_abbreviation";
    case technique_semantics::leading_part_any_case:
      return "leading_part_any_case";
    case technique_semantics::whole_word_any_case:
      return "whole_word_any_case";
  }
  return "?";
}

// Whether a semantics matches ASCII letters in either case: its techniques also run on keys whose
// letters' case is varied.
constexpr bool takes_any_case(technique_semantics semantics) {
  return semantics == technique_semantics::leading_part_any_case ||
         semantics == technique_semantics::whole_word_any_case;
}

// What a technique is, as the lists say and the charts colour it.
enum class technique_family {
  baseline,       // the comparison chain every other technique is measured against
  walking_form,   // kwsel's forms that walk the keyword list
  compiled_form,  // kwsel's semantics compiled to a perfect hash (kwsel/kwsel_ct.h)
  peer,           // another way to dispatch on a keyword, from a generator or a library
};

// The word a listing prints for a family.
constexpr const char* family_word(technique_family family) {
  return family == technique_family::baseline        ? "baseline"
         : family == technique_family::walking_form  ? "walking_form"
         : family == technique_family::compiled_form ? "compiled_form"
                                                     : "peer";
}
