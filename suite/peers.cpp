#include "suite/peers.h"

#include "bench/dispatch.h"

const std::unordered_map<std::wstring_view, int> op_word_map = [] {
  std::unordered_map<std::wstring_view, int> map;
  for (int i = 0; i < 10; ++i) {
    map.emplace(op_words[i], i);
  }
  return map;
}();

const sorted_op_word sorted_op_words[10] = {
    {L"add", 0}, {L"del", 2}, {L"div", 7}, {L"get", 5}, {L"mov", 3},
    {L"mul", 6}, {L"rem", 1}, {L"rot", 8}, {L"set", 4}, {L"sub", 9},
};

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
      if (static_cast<unsigned>(match) <= 9) {
        e.values.cnt = local.cnt;
        for (int32_t v = 0; v < local.cnt; ++v) {
          e.values.val[v] = local.val[v];
        }
      }
    }
    ++out->count;
  });
}

template <int (*Match)(const wchar_t*)>
int match_alone(const wchar_t* key) {
  return Match(key);
}

// One line per peer, so its matcher, timed scan and traced scan cannot come apart.
template <int (*Match)(const wchar_t*)>
constexpr peer_technique technique(const char* name) {
  return peer_technique{name, match_alone<Match>, timed_scan<Match>, traced_scan<Match>};
}

}  // namespace

const peer_technique peer_techniques[4] = {
    technique<gperf_index>("gperf"),
    technique<unordered_map_index>("unordered_map"),
    technique<binary_search_index>("binary_search"),
    technique<switch_index>("switch"),
};

const peer_technique compiled_technique = technique<kwsel_ct_index>("kwsel_ct");
