// The dispatch scan that every workload and the options parser perform over the argument vector.
#pragma once

#include "bench/option_values.h"
#include "bench/workload_keywords.h"
#include "kwsel/attributes.h"

// Visits every argument that begins with "-", argv[0] included, handing `on_key` its index and
// the key after the "-". `on_key` returns the index of the last argument it consumed, and the scan
// goes on after it. Expanded in place, so each workload is one loop with its own matching step.
template <class OnKey>
KWSEL_ALWAYS_INLINE inline void dispatch_scan(int argc, const wchar_t* const* argv, OnKey on_key) {
  for (int i = 0; i < argc; ++i) {
    if (argv[i][0] != L'-') {
      continue;
    }
    i = on_key(i, argv[i] + 1);
  }
}

// The switch on a workload keyword's index: every keyword reads its values the same way, and
// any other result, kwsel_none and kwsel_ambiguous included, is skipped.
KWSEL_ALWAYS_INLINE inline int dispatch_op(int match, int argc, const wchar_t* const* argv, int i,
                                           opt_args* local) {
  // The ten arms of the switch all read the values alike, so one unsigned range test is the
  // switch: kwsel_none and kwsel_ambiguous, negative, fall outside it as large unsigned values.
  if (static_cast<unsigned>(match) < op_count) {
    return fetch_opt_args(argc, argv, i, local);
  }
  return i;
}

// What index_scan does beside its work by default: nothing.
struct ignore_dispatch {
  void operator()(int, int, const opt_args&) const {}
};

// Hands an object's address to an empty asm statement that claims to read all memory, so the
// optimizer must produce everything written to it: the work that fills a workload's opt_args
// cannot be proven useless and dropped.
KWSEL_ALWAYS_INLINE inline void keep_alive(const void* object) {
  asm volatile("" : : "g"(object) : "memory");
}

// The dispatch scan whose matching step turns a key into a keyword index: `Match` gives the
// index, dispatch_op reads a hit's values into an opt_args of the scan's own, and `observe` sees
// each dispatch (the argument's index, the match, the values); the timed scans observe nothing.
template <int (*Match)(const wchar_t*), class Observe = ignore_dispatch>
KWSEL_ALWAYS_INLINE inline void index_scan(int argc, const wchar_t* const* argv,
                                           Observe observe = {}) {
  opt_args local;
  dispatch_scan(argc, argv, [&](int i, const wchar_t* key) {
    int match = Match(key);
    int last = dispatch_op(match, argc, argv, i, &local);
    observe(i, match, local);
    return last;
  });
  keep_alive(&local);
}
