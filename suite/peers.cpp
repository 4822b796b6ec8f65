#include "suite/peers.h"

#include "bench/dispatch.h"

const std::unordered_map<std::wstring_view, int> op_word_map = [] {
  std::unordered_map<std::wstring_view, int> map;
  for (size_t i = 0; i < op_count; ++i) {
    map.emplace(op_words[i], static_cast<int>(i));
  }
  return map;
}();

const absl::flat_hash_map<std::wstring_view, int, wide_view_hash> op_word_flat_map = [] {
  absl::flat_hash_map<std::wstring_view, int, wide_view_hash> map;
  for (size_t i = 0; i < op_count; ++i) {
    map.emplace(op_words[i], static_cast<int>(i));
  }
  return map;
}();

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

const peer_technique peer_techniques[6] = {
    technique<gperf_index>("gperf"),
    technique<unordered_map_index>("unordered_map"),
    technique<binary_search_index>("binary_search"),
    technique<switch_index>("switch"),
    technique<flat_hash_map_index>("flat_hash_map"),
    technique<re2c_index>("re2c"),
};

const peer_technique leading_part_peers[2] = {
    technique<re2c_prefix_index>("re2c_prefix"),
    technique<kwsel_ct_index>("kwsel_ct"),
};
