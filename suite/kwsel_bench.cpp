// kwsel_bench: every technique, kwsel's forms, the baseline and the peers, timed by Google
// Benchmark on the named workloads, on single keys and on the varied stream of keys.
//
// usage: kwsel_bench [--benchmark_... flags] [--count_iterations=N] [-- PROGRAM ARGS...]
//        kwsel_bench --list_workloads
//        kwsel_bench --list_techniques
//        kwsel_bench --help
//
// After "--" comes a whole command line, program name first, that every technique also scans as
// the workload "cmdline": given kwsel64's own command line, the scan/<row>/cmdline benchmarks
// time exactly the calls that kwsel64's rows time.
//
// --count_iterations=N runs every selected benchmark once for exactly N iterations: the timed
// code as it is, but a known number of times, so an instruction counter can divide by it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>  // strtol
#include <cstring>
#include <string>
#include <vector>

#include "bench/runner.h"  // bench_row: kwsel64's rows by name
#include "bench/workloads.h"
#include "kwsel/kwsel.h"
#include "platform/platform.h"
#include "suite/named_workloads.h"
#include "suite/techniques.h"
#include "suite/workload_techniques.h"

namespace {

// A technique's timed scan: kwsel64's own workload where kwsel64 has a row of that name, so that
// scan/<row>/cmdline times exactly the calls kwsel64 times; otherwise its dispatch scan of the
// workloads' shape.
bench_workload scan_of(const workload_technique& technique) {
  const bench_entry* row = bench_row(technique.name);
  return row != nullptr ? row->workload : technique.scan;
}

// What a benchmark's keys select, as its counter "selected": the share of them on which the
// technique selects a keyword (an index; neither kwsel_none nor kwsel_ambiguous). Two techniques of
// which one selects none of a benchmark's keys and the other some do unlike work there, a dispatch
// against a rejection, and tools/compare.py says so instead of a verdict. Counted after the timed
// loop, by the technique's out-of-line matcher or traced scan, so the timed code is as it was;
// not under --count_iterations, whose profile must hold the timed code alone (the traced scan
// calls the same out-of-line forms and string functions).
void report_selected(benchmark::State& state, int selected, size_t keys) {
  state.counters["selected"] =
      keys == 0 ? 0.0 : static_cast<double>(selected) / static_cast<double>(keys);
}

void count_selected_keys(benchmark::State& state, key_matcher match, const wchar_t* const* keys,
                         size_t count) {
  int selected = 0;
  for (size_t i = 0; i < count; ++i) {
    selected += match(keys[i]) >= 0;
  }
  report_selected(state, selected, count);
}

// Over the option words a scan dispatched: the traced scan of the same technique, expanded from
// the same code as the timed one.
void count_selected_dispatches(benchmark::State& state, const workload_technique& technique,
                               int argc, const wchar_t* const* argv) {
  static dispatch_trace trace;
  technique.trace(argc, argv, &trace);
  const int kept = trace.count < dispatch_trace_capacity ? trace.count : dispatch_trace_capacity;
  int selected = 0;
  for (int e = 0; e < kept; ++e) {
    selected += trace.events[e].match >= 0;
  }
  report_selected(state, selected, static_cast<size_t>(kept));
}

// The scan is called through a pointer, `loops` times between two clock readings, as the runner
// calls it.
benchmark::internal::Benchmark* register_scan(const workload_technique& technique,
                                              bench_workload scan, const std::string& workload,
                                              int argc, const wchar_t* const* argv,
                                              bool count_selected) {
  return benchmark::RegisterBenchmark(
      ("scan/" + std::string(technique.name) + "/" + workload).c_str(),
      [&technique, scan, argc, argv, count_selected](benchmark::State& state) {
        for (auto _ : state) {
          scan(argc, argv);
        }
        if (count_selected) {
          count_selected_dispatches(state, technique, argc, argv);
        }
      });
}

// One line per named workload: its name, then its arguments after the program name (the
// agreement script hands them to kwsel64).
void list_workloads() {
  for (size_t w = 0; w < named_workload_count; ++w) {
    std::printf("%s", named_workloads[w].name);
    for (int i = 1; i < named_workloads[w].argc; ++i) {
      std::printf(" %ls", named_workloads[w].argv[i]);
    }
    std::printf("\n");
  }
}

const char own_usage[] =
    "kwsel_bench: kwsel's forms, the baseline and the peers, timed by Google Benchmark.\n"
    "\n"
    "usage: kwsel_bench [--benchmark_... flags] [--count_iterations=N] [-- PROGRAM ARGS...]\n"
    "\n"
    "  --list_workloads      print each named workload's name and arguments, and end\n"
    "  --list_techniques     print each technique's name, semantics (leading_part,\n"
    "                        whole_word, keyword_begins_key, unique_abbreviation,\n"
    "                        leading_part_any_case or whole_word_any_case) and family\n"
    "                        (baseline, walking_form, compiled_form or peer), tabs\n"
    "                        between, and end\n"
    "  --count_iterations=N  run each selected benchmark once, for exactly N iterations\n"
    "                        (for counting instructions per call; the times mean nothing)\n"
    "  -- PROGRAM ARGS...    also scan this whole command line, program name first, as the\n"
    "                        workload \"cmdline\"\n"
    "\n"
    "Google Benchmark's flags:\n";

void print_help() {
  std::fputs(own_usage, stdout);
  benchmark::PrintDefaultHelp();
}

const char count_flag[] = "--count_iterations=";

// N of --count_iterations=N, 0 when the word is not that flag, -1 when N is no positive number.
long count_iterations(const char* word) {
  if (std::strncmp(word, count_flag, sizeof count_flag - 1) != 0) {
    return 0;
  }
  const char* digits = word + sizeof count_flag - 1;
  char* end = nullptr;
  long n = std::strtol(digits, &end, 10);
  return *digits != '\0' && *end == '\0' && n > 0 ? n : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--list_workloads") == 0) {
    list_workloads();
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--list_techniques") == 0) {
    // From the table the benchmarks are registered from, which the suite's tests check each
    // matcher of against its semantics.
    print_techniques(workload_techniques, workload_technique_count);
    return 0;
  }

  // Split off the command line after "--": Google Benchmark would reject its words.
  int own_argc = argc;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) {
      own_argc = i;
      break;
    }
  }

  // Defaults that flags on the command line override (the later setting wins).
  std::vector<char*> flags = {argv[0]};
  char repetitions[] = "--benchmark_repetitions=5";
  char aggregates[] = "--benchmark_report_aggregates_only=true";
  flags.push_back(repetitions);
  flags.push_back(aggregates);
  long fixed_iterations = 0;
  for (int i = 1; i < own_argc; ++i) {
    long n = count_iterations(argv[i]);
    if (n < 0) {
      std::fprintf(stderr, "kwsel_bench: %s wants a positive number of iterations\n", argv[i]);
      return 1;
    }
    if (n > 0) {
      fixed_iterations = n;
    } else {
      flags.push_back(argv[i]);
    }
  }
  int flag_count = static_cast<int>(flags.size());
  flags.push_back(nullptr);
  benchmark::Initialize(&flag_count, flags.data(), print_help);
  if (benchmark::ReportUnrecognizedArguments(flag_count, flags.data())) {
    return 1;
  }
  benchmark::AddCustomContext("techniques",
                              techniques_context(workload_techniques, workload_technique_count));
#ifdef __clang__
  benchmark::AddCustomContext("compiler", "clang++ " __clang_version__);
#else
  benchmark::AddCustomContext("compiler", "g++ " __VERSION__);
#endif

  std::vector<benchmark::internal::Benchmark*> registered;
  const bool count_selected = fixed_iterations == 0;

  const workload_technique* const techniques = workload_techniques;
  const size_t technique_count = workload_technique_count;
  std::vector<bench_workload> scans;
  for (size_t t = 0; t < technique_count; ++t) {
    scans.push_back(scan_of(techniques[t]));
  }
  for (size_t w = 0; w < named_workload_count; ++w) {
    for (size_t t = 0; t < technique_count; ++t) {
      if (techniques[t].scans) {
        registered.push_back(register_scan(techniques[t], scans[t], named_workloads[w].name,
                                           named_workloads[w].argc, named_workloads[w].argv,
                                           count_selected));
      }
    }
  }
  if (own_argc + 1 < argc) {
    // Decoded as kwsel64 decodes its own arguments.
    wide_command_line line = platform_wide_command_line(argc - own_argc - 1, argv + own_argc + 1);
    for (size_t t = 0; t < technique_count; ++t) {
      if (techniques[t].scans) {
        registered.push_back(register_scan(techniques[t], scans[t], "cmdline", line.argc, line.argv,
                                           count_selected));
      }
    }
  }
  for (size_t k = 0; k < named_key_count; ++k) {
    for (size_t t = 0; t < technique_count; ++t) {
      const workload_technique& technique = techniques[t];
      const wchar_t* const* key = &named_keys[k].key;
      registered.push_back(benchmark::RegisterBenchmark(
          ("match/" + std::string(technique.name) + "/" + named_keys[k].name).c_str(),
          [&technique, key, count_selected](benchmark::State& state) {
            technique.match_one(state, *key);
            if (count_selected) {
              count_selected_keys(state, technique.match, key, 1);
            }
          }));
    }
  }
  for (size_t t = 0; t < technique_count; ++t) {
    registered.push_back(benchmark::RegisterBenchmark(
        ("match/" + std::string(techniques[t].name) + "/stream").c_str(),
        [&technique = techniques[t], count_selected](benchmark::State& state) {
          technique.match_stream(state);
          if (count_selected) {
            count_selected_keys(state, technique.match, stream_keys, stream_key_count);
          }
        }));
  }
  for (size_t t = 0; t < technique_count; ++t) {
    if (takes_any_case(techniques[t].semantics) && techniques[t].match_stream_any_case != nullptr) {
      registered.push_back(benchmark::RegisterBenchmark(
          ("match/" + std::string(techniques[t].name) + "/stream_any_case").c_str(),
          [&technique = techniques[t], count_selected](benchmark::State& state) {
            technique.match_stream_any_case(state);
            if (count_selected) {
              count_selected_keys(state, technique.match, stream_keys_any_case, stream_key_count);
            }
          }));
    }
  }
  if (fixed_iterations > 0) {
    for (benchmark::internal::Benchmark* b : registered) {
      b->Iterations(fixed_iterations)->Repetitions(1);
    }
  }

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
