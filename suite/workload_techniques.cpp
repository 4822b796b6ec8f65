#include "suite/workload_techniques.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cwchar>  // wcslen

#include "bench/dispatch.h"
#include "suite/named_workloads.h"  // stream_keys, stream_keys_any_case

namespace {

// Out of line, as the workloads are, so the benchmark's call through a pointer is a real call.
template <int (*Match)(const wchar_t*)>
KWSEL_OUT_OF_LINE void timed_scan(int argc, const wchar_t* const* argv) {
  index_scan<Match>(argc, argv);
}

template <int (*Match)(const wchar_t*)>
void traced_scan(int argc, const wchar_t* const* argv, dispatch_trace* out) {
  out->count = 0;
  index_scan<Match>(argc, argv, [out](int arg, int match, const opt_args& local) {
    if (out->count < dispatch_trace_capacity) {
      dispatch_event& e = out->events[out->count];
      e = dispatch_event{arg, match, opt_args{{0, 0, 0, 0}, 0}};
      // The values of this dispatch only: entries past cnt hold whatever an earlier one left.
      if (static_cast<unsigned>(match) < op_count) {
        e.values.cnt = local.cnt;
        for (int32_t v = 0; v < local.cnt; ++v) {
          e.values.val[v] = local.val[v];
        }
      }
    }
    ++out->count;
  });
}

// A matcher that takes the key's length, over NUL-terminated keys: the arguments of a scan come
// without their lengths, so the scan counts each one.
template <int (*Match)(const wchar_t*, size_t)>
KWSEL_ALWAYS_INLINE inline int with_counted_length(const wchar_t* key) {
  return Match(key, wcslen(key));
}

// Hands back a pointer the optimizer must assume may have changed, in a register. (Google
// Benchmark's DoNotOptimize offers a memory or a register operand; GCC 12 with AddressSanitizer
// then read the pointer from the wrong stack slot.)
KWSEL_ALWAYS_INLINE inline const wchar_t* opaque(const wchar_t* p) {
  asm volatile("" : "+r"(p));
  return p;
}

// One matcher alone on one key. The key goes through an opaque step on every iteration, so the
// match cannot be computed once at compile time, and the result through DoNotOptimize, so it
// must be computed.
template <int (*Match)(const wchar_t*)>
void match_alone(benchmark::State& state, const wchar_t* key) {
  for (auto _ : state) {
    const wchar_t* k = opaque(key);
    int result = Match(k);
    benchmark::DoNotOptimize(result);
  }
}

// One matcher on the varied stream, one key per iteration, cycling through the stream's keys in
// their order: the branch predictor meets a different key every time, and the time per iteration
// is the time per key. As in match_alone, the key and the result go through DoNotOptimize. Keys
// are the stream's own, or its keys with their letters' case varied (stream_keys_any_case).
template <int (*Match)(const wchar_t*), const wchar_t* const* const& Keys = stream_keys>
void match_stream(benchmark::State& state) {
  size_t next = 0;
  for (auto _ : state) {
    const wchar_t* k = Keys[next];
    benchmark::DoNotOptimize(k);
    int result = Match(k);
    benchmark::DoNotOptimize(result);
    next = next + 1 == stream_key_count ? 0 : next + 1;
  }
}

KWSEL_ALWAYS_INLINE inline size_t opaque_length(size_t n) {
  asm volatile("" : "+r"(n));
  return n;
}

// As match_alone, for a matcher that takes the key's length: the caller knows it, so it is
// counted once, outside the timed loop, and passed through an opaque step as the key is.
template <int (*Match)(const wchar_t*, size_t)>
void match_alone_counted(benchmark::State& state, const wchar_t* key) {
  const size_t length = wcslen(key);
  for (auto _ : state) {
    const wchar_t* k = opaque(key);
    int result = Match(k, opaque_length(length));
    benchmark::DoNotOptimize(result);
  }
}

// The stream's key lengths, counted once, before the first timed loop that needs them (the
// stream itself is made before main in another file, so not from a static initializer here).
const std::array<size_t, stream_key_count>& stream_key_lengths() {
  static const std::array<size_t, stream_key_count> lengths = [] {
    std::array<size_t, stream_key_count> counted{};
    for (size_t i = 0; i < stream_key_count; ++i) {
      counted[i] = wcslen(stream_keys[i]);
    }
    return counted;
  }();
  return lengths;
}

template <int (*Match)(const wchar_t*, size_t)>
void match_stream_counted(benchmark::State& state) {
  const std::array<size_t, stream_key_count>& lengths = stream_key_lengths();
  size_t next = 0;
  for (auto _ : state) {
    const wchar_t* k = stream_keys[next];
    size_t length = lengths[next];
    benchmark::DoNotOptimize(k);
    benchmark::DoNotOptimize(length);
    int result = Match(k, length);
    benchmark::DoNotOptimize(result);
    next = next + 1 == stream_key_count ? 0 : next + 1;
  }
}

// A record that names a technique, its matchers still to be set.
constexpr workload_technique named(const char* name, technique_semantics semantics,
                                   technique_family family) {
  workload_technique made{};
  made.name = name;
  made.semantics = semantics;
  made.family = family;
  return made;
}

// A technique's record from one matcher, each field set by its name, so nothing timed or
// checked of it can come apart from the rest.
struct make_workload_technique {
  template <int (*Match)(const wchar_t*)>
  static constexpr workload_technique entry(const char* name, technique_semantics semantics,
                                            technique_family family) {
    workload_technique made = named(name, semantics, family);
    made.match = out_of_line_matcher<Match>;
    made.scan = timed_scan<Match>;
    made.trace = traced_scan<Match>;
    made.scans = true;
    made.match_one = match_alone<Match>;
    made.match_stream = match_stream<Match>;
    made.match_stream_any_case = match_stream<Match, stream_keys_any_case>;
    return made;
  }
  // Single keys and the stream come with their lengths, known before the timed loop; a scan's
  // arguments do not, so the form that takes a length times no scan, and its scan and matcher for
  // the tests count each key's length.
  static constexpr bool keys_have_lengths = true;
  template <int (*Match)(const wchar_t*, size_t)>
  static constexpr workload_technique entry_of_length(const char* name,
                                                      technique_semantics semantics,
                                                      technique_family family) {
    workload_technique made = named(name, semantics, family);
    made.match = out_of_line_matcher<with_counted_length<Match>>;
    made.scan = timed_scan<with_counted_length<Match>>;
    made.trace = traced_scan<with_counted_length<Match>>;
    made.scans = false;
    made.match_one = match_alone_counted<Match>;
    made.match_stream = match_stream_counted<Match>;
    made.match_stream_any_case = nullptr;
    return made;
  }
};

constexpr auto techniques = techniques_over<workload_set, make_workload_technique>();

}  // namespace

const workload_technique* const workload_techniques = techniques.data();
const size_t workload_technique_count = techniques.size();
