// A program's technique list as --list_techniques prints it and its JSON context carries it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "bench/semantics.h"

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

// A program's technique list, from its records (anything with a name, a semantics and a family),
// as --list_techniques prints it: one "name<TAB>semantics<TAB>family" line each.
template <class Entry>
void print_techniques(const Entry* entries, size_t count) {
  for (size_t t = 0; t < count; ++t) {
    std::printf("%s\t%s\t%s\n", entries[t].name, semantics_word(entries[t].semantics),
                family_word(entries[t].family));
  }
}

// The same list as one line, "name:semantics:family,...", for the JSON context of a run, so that
// what reads the JSON alone has it too.
template <class Entry>
std::string techniques_context(const Entry* entries, size_t count) {
  std::string listed;
  for (size_t t = 0; t < count; ++t) {
    listed += std::string(t > 0 ? "," : "") + entries[t].name + ":" +
              semantics_word(entries[t].semantics) + ":" + family_word(entries[t].family);
  }
  return listed;
}
