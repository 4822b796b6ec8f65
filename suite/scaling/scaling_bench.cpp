// kwsel_scaling: every technique over every keyword set, one benchmark each, timed by Google
// Benchmark. An iteration is one pass over the set's stream of keys; the counters "keys" and
// "keywords" turn its time into ns per match and place it on the chart
// (tools/charts/scaling_chart.py).
//
// usage: kwsel_scaling [--benchmark_... flags]
//        kwsel_scaling --list_sets
//        kwsel_scaling --list_techniques
//        kwsel_scaling --pass TECHNIQUE SET [any_case]
//        kwsel_scaling --passes N TECHNIQUE SET
//
// --pass runs one timed pass of one technique over one set's stream (with any_case, over its keys
// in either case), outside Google Benchmark, and prints its sum and the keys matched: what
// tools/counts/scaling_callgrind.py counts the instructions of. --passes runs N such passes in a
// row, so that a cache simulation (tools/counts/cache_callgrind.py) can tell the passes after the
// first, whose tables are already cached, from the first. The techniques that take letters
// in either case are timed on both streams: scaling/TECHNIQUE/SET and
// scaling_any_case/TECHNIQUE/SET.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>  // atol
#include <cstring>
#include <string>
#include <vector>

#include "suite/scaling/scaling_set.h"

namespace {

// Makes the optimizer treat a value as unknown and as used, in a register. Not Google Benchmark's
// DoNotOptimize: with its "+m,r" operand, GCC 12's AddressSanitizer build handed the pass a stack
// address instead of the keys.
template <class T>
inline void opaque(T& value) {
  asm volatile("" : "+r"(value));
}

// The share of `keys` on which `match` selects a keyword (an index; neither kwsel_none nor
// kwsel_ambiguous), as the counter "selected": where one technique selects none of a benchmark's
// keys and another some, the two do unlike work, and tools/compare.py gives no verdict. Counted
// after the timed loop, one key at a time, so the timed pass is as it was.
double selected_share(int (*match)(const wchar_t*), const wchar_t* const* keys, size_t count) {
  size_t selected = 0;
  for (size_t i = 0; i < count; ++i) {
    selected += match(keys[i]) >= 0;
  }
  return count == 0 ? 0.0 : static_cast<double>(selected) / static_cast<double>(count);
}

// The pass over `keys`, the set's stream or the same keys in either case, as benchmark
// KIND/TECHNIQUE/SET.
void register_pass(const char* kind, const scaling_set& set, const scaling_technique& t,
                   const wchar_t* const* keys) {
  scaling_stream_pass pass = t.timed;
  int (*match)(const wchar_t*) = t.match;
  size_t count = set.stream_length;
  double keywords = static_cast<double>(set.keyword_count);
  benchmark::RegisterBenchmark((std::string(kind) + "/" + t.name + "/" + set.name).c_str(),
                               [pass, match, keys, count, keywords](benchmark::State& state) {
                                 for (auto _ : state) {
                                   const wchar_t* const* k = keys;
                                   opaque(k);
                                   long sum = pass(k, count);
                                   opaque(sum);
                                 }
                                 state.counters["keys"] = static_cast<double>(count);
                                 state.counters["keywords"] = keywords;
                                 state.counters["selected"] = selected_share(match, keys, count);
                               });
}

// One line per set: its name, its keyword count, its stream's length.
void list_sets() {
  for (size_t s = 0; s < scaling_set_count; ++s) {
    const scaling_set& set = *scaling_sets[s];
    std::printf("%s %zu %zu\n", set.name, set.keyword_count, set.stream_length);
  }
}

// Every set offers the same techniques in the same order (the test
// ScalingTechniques.EverySetOffersTheSameTechniques holds them to it), so the first set's list is
// the program's.
const scaling_set& first_set() {
  return *scaling_sets[0];
}

// Timed passes, each as a benchmark iteration makes it, over the set's stream or (any_case) over
// its keys in either case; 1 when there is no such technique or set.
int repeated_passes(const char* technique, const char* set_name, bool any_case, long passes) {
  for (size_t s = 0; s < scaling_set_count; ++s) {
    const scaling_set& set = *scaling_sets[s];
    if (std::strcmp(set.name, set_name) != 0) {
      continue;
    }
    for (size_t t = 0; t < set.technique_count; ++t) {
      if (std::strcmp(set.techniques[t].name, technique) == 0) {
        const wchar_t* const* keys = any_case ? set.stream_keys_any_case : set.stream_keys;
        long sum = 0;
        for (long p = 0; p < passes; ++p) {
          opaque(keys);
          sum += set.techniques[t].timed(keys, set.stream_length);
        }
        std::printf("%ld %zu\n", sum, set.stream_length * static_cast<size_t>(passes));
        return 0;
      }
    }
  }
  std::fprintf(stderr, "kwsel_scaling: no technique %s over a set %s\n", technique, set_name);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--list_sets") == 0) {
    list_sets();
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--list_techniques") == 0) {
    print_techniques(first_set().techniques, first_set().technique_count);
    return 0;
  }
  if (argc == 4 && std::strcmp(argv[1], "--pass") == 0) {
    return repeated_passes(argv[2], argv[3], false, 1);
  }
  if (argc == 5 && std::strcmp(argv[1], "--passes") == 0 && std::atol(argv[2]) > 0) {
    return repeated_passes(argv[3], argv[4], false, std::atol(argv[2]));
  }
  if (argc == 5 && std::strcmp(argv[1], "--pass") == 0 && std::strcmp(argv[4], "any_case") == 0) {
    return repeated_passes(argv[2], argv[3], true, 1);
  }
  // Defaults that flags on the command line override (the later setting wins).
  std::vector<char*> flags = {argv[0]};
  char repetitions[] = "--benchmark_repetitions=5";
  char aggregates[] = "--benchmark_report_aggregates_only=true";
  flags.push_back(repetitions);
  flags.push_back(aggregates);
  flags.insert(flags.end(), argv + 1, argv + argc);
  int flag_count = static_cast<int>(flags.size());
  flags.push_back(nullptr);
  benchmark::Initialize(&flag_count, flags.data());
  if (benchmark::ReportUnrecognizedArguments(flag_count, flags.data())) {
    return 1;
  }
  benchmark::AddCustomContext(
      "techniques", techniques_context(first_set().techniques, first_set().technique_count));
  // Technique by technique, each over the sets in growing order, as the chart draws its lines.
  for (size_t t = 0; t < first_set().technique_count; ++t) {
    for (size_t s = 0; s < scaling_set_count; ++s) {
      if (t < scaling_sets[s]->technique_count) {
        register_pass("scaling", *scaling_sets[s], scaling_sets[s]->techniques[t],
                      scaling_sets[s]->stream_keys);
      }
    }
  }
  // Then the techniques that take letters in either case over the same keys in either case.
  for (size_t t = 0; t < first_set().technique_count; ++t) {
    for (size_t s = 0; s < scaling_set_count; ++s) {
      if (t < scaling_sets[s]->technique_count &&
          takes_any_case(scaling_sets[s]->techniques[t].semantics)) {
        register_pass("scaling_any_case", *scaling_sets[s], scaling_sets[s]->techniques[t],
                      scaling_sets[s]->stream_keys_any_case);
      }
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
