// What a technique accepts: which keyword it selects for a key. The one vocabulary of the
// program's tests, the suite's listings and the scripts that read them.
#pragma once

enum class technique_semantics {
  leading_part,        // the first keyword of which the key is a leading part (kwsel's)
  whole_word,          // the keyword the key equals (the comparison chain's)
  keyword_begins_key,  // the first keyword that is a leading part of the key (kwsel_a_fn's)
};

// The word a listing prints for a semantics.
constexpr const char* semantics_word(technique_semantics semantics) {
  return semantics == technique_semantics::leading_part ? "leading_part"
         : semantics == technique_semantics::whole_word ? "whole_word"
                                                        : "keyword_begins_key";
}
