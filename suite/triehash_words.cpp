// Writes triehash's input of the workload keywords, derived from op_list at build time so that no
// copy of the keywords is kept by hand. triehash turns it into the two matchers that
// triehash_keywords.cpp compiles (whole words, and with --ignore-case).
//
// usage: kwsel_triehash_words OUTPUT
//
// Each line is "LABEL ~ KEYWORD = INDEX": the index is the value triehash returns for the keyword,
// and the label, a name of its own, spares the keyword from having to be an identifier. The last
// line gives any other key the value -1, kwsel_none.
#include <cstdio>

#include "bench/workload_keywords.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kwsel_triehash_words OUTPUT\n");
    return 2;
  }
  FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  for (size_t i = 0; i < op_count; ++i) {
    std::fprintf(out, "k%zu ~ %ls = %zu\n", i, op_words[i], i);
  }
  std::fprintf(out, "none ~ = %d\n", kwsel_none);
  if (std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
