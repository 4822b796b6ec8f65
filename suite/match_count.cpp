// kwsel_match_count: one matcher on one key, COUNT times, for counting instructions per match
// with callgrind (the difference between two counts, divided by the difference of COUNT, leaves
// out start-up and exit). The loop is the single-key benchmark's: the key and the result pass
// through compiler barriers on every round, so no match is hoisted or dropped.
//
// usage: kwsel_match_count TECHNIQUE KEY COUNT
//   e.g. valgrind --tool=callgrind kwsel_match_count kwsel_ct sub 100000
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "bench/dispatch.h"  // keep_alive
#include "bench/match_steps.h"
#include "suite/peers.h"

namespace {

template <int (*Match)(const wchar_t*)>
KWSEL_OUT_OF_LINE void repeat_match(const wchar_t* key, long count) {
  for (long i = 0; i < count; ++i) {
    const wchar_t* k = key;
    asm volatile("" : "+r"(k));
    int result = Match(k);
    asm volatile("" : : "r"(result));
  }
}

struct counted_technique {
  const char* name;
  void (*repeat)(const wchar_t* key, long count);
};

const counted_technique techniques[] = {
    {"_tcscmp", repeat_match<tcscmp_index>},
    {"kwsel", repeat_match<kwsel_step>},
    {"kwsel_fn", repeat_match<kwsel_fn_step>},
    {"kwsel_n_fn", repeat_match<kwsel_n_fn_step>},
    {"kwsel_a_fn", repeat_match<kwsel_a_fn_step>},
    {"gperf", repeat_match<gperf_index>},
    {"unordered_map", repeat_match<unordered_map_index>},
    {"binary_search", repeat_match<binary_search_index>},
    {"switch", repeat_match<switch_index>},
    {"kwsel_ct", repeat_match<kwsel_ct_index>},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: kwsel_match_count TECHNIQUE KEY COUNT\n");
    return 2;
  }
  // The key as the program's words are: ASCII here, widened character by character.
  static wchar_t key[256];
  size_t n = 0;
  for (const char* p = argv[2]; *p != '\0' && n + 1 < sizeof key / sizeof key[0]; ++p) {
    key[n++] = static_cast<wchar_t>(static_cast<unsigned char>(*p));
  }
  key[n] = L'\0';
  long count = std::strtol(argv[3], nullptr, 10);
  for (const counted_technique& t : techniques) {
    if (std::strcmp(t.name, argv[1]) == 0) {
      t.repeat(key, count);
      return 0;
    }
  }
  std::fprintf(stderr, "kwsel_match_count: no technique %s\n", argv[1]);
  return 2;
}
