// kwsel_scaling: every technique over every keyword set, one benchmark each, timed by Google
// Benchmark. An iteration is one pass over the set's stream of keys; the counters "keys" and
// "keywords" turn its time into ns per match and place it on the chart (tools/scaling_chart.py).
//
// usage: kwsel_scaling [--benchmark_... flags]
//        kwsel_scaling --list_sets
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "suite/scaling/scaling_set.h"

namespace {

void register_pass(const scaling_set& set, const scaling_technique& t) {
  scaling_stream_pass pass = t.timed;
  const wchar_t* const* keys = set.stream_keys;
  size_t count = set.stream_length;
  double keywords = static_cast<double>(set.keyword_count);
  benchmark::RegisterBenchmark(("scaling/" + std::string(t.name) + "/" + set.name).c_str(),
                               [pass, keys, count, keywords](benchmark::State& state) {
                                 for (auto _ : state) {
                                   const wchar_t* const* k = keys;
                                   benchmark::DoNotOptimize(k);
                                   long sum = pass(k, count);
                                   benchmark::DoNotOptimize(sum);
                                 }
                                 state.counters["keys"] = static_cast<double>(count);
                                 state.counters["keywords"] = keywords;
                               });
}

// One line per set: its name, its keyword count, its stream's length.
void list_sets() {
  for (size_t s = 0; s < scaling_set_count; ++s) {
    const scaling_set& set = *scaling_sets[s];
    std::printf("%s %zu %zu\n", set.name, set.keyword_count, set.stream_length);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--list_sets") == 0) {
    list_sets();
    return 0;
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
  // Technique by technique, each over the sets in growing order, as the chart draws its lines.
  const scaling_set& first = *scaling_sets[0];
  for (size_t t = 0; t < first.technique_count; ++t) {
    for (size_t s = 0; s < scaling_set_count; ++s) {
      register_pass(*scaling_sets[s], scaling_sets[s]->techniques[t]);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
