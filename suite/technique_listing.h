// A program's technique list as --list_techniques prints it and its JSON context carries it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "bench/technique_kinds.h"  // technique_semantics, technique_family and their words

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
