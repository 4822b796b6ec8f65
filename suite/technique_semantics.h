// What a technique accepts: which keyword it selects for a key.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

enum class technique_semantics {
  leading_part,        // the first keyword of which the key is a leading part (kwsel's)
  whole_word,          // the keyword the key equals (the comparison chain's)
  keyword_begins_key,  // the first keyword that is a leading part of the key (kwsel_a_fn's)
};

// The word --list_techniques prints for a semantics.
constexpr const char* semantics_word(technique_semantics semantics) {
  return semantics == technique_semantics::leading_part ? "leading_part"
         : semantics == technique_semantics::whole_word ? "whole_word"
                                                        : "keyword_begins_key";
}

// A program's technique list, from its records (anything with a name and a semantics), as
// --list_techniques prints it: one "name<TAB>semantics" line each.
template <class Entry>
void print_techniques(const Entry* entries, size_t count) {
  for (size_t t = 0; t < count; ++t) {
    std::printf("%s\t%s\n", entries[t].name, semantics_word(entries[t].semantics));
  }
}

// The same list as one line, "name:semantics,...", for the JSON context of a run, so that what
// reads the JSON alone has it too.
template <class Entry>
std::string techniques_context(const Entry* entries, size_t count) {
  std::string listed;
  for (size_t t = 0; t < count; ++t) {
    listed += std::string(t > 0 ? "," : "") + entries[t].name + ":" +
              semantics_word(entries[t].semantics);
  }
  return listed;
}
