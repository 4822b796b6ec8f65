#include "suite/workload_techniques.h"

#include "bench/dispatch.h"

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

// A technique's matcher, timed scan and traced scan from one matcher, so they cannot come apart.
struct make_workload_technique {
  template <int (*Match)(const wchar_t*)>
  static constexpr workload_technique entry(const char* name, technique_semantics semantics,
                                            technique_family family) {
    return workload_technique{
        name, semantics, family, out_of_line_matcher<Match>, timed_scan<Match>, traced_scan<Match>};
  }
  static constexpr bool keys_have_lengths = true;
  template <int (*Match)(const wchar_t*, size_t)>
  static constexpr workload_technique entry_of_length(const char* name,
                                                      technique_semantics semantics,
                                                      technique_family family) {
    return entry<with_counted_length<Match>>(name, semantics, family);
  }
};

constexpr auto techniques = techniques_over<workload_set, make_workload_technique>();

}  // namespace

const workload_technique* const workload_techniques = techniques.data();
const size_t workload_technique_count = techniques.size();
