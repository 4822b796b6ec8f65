// The dispatch scan that every workload and the options parser perform over the argument vector.
#pragma once

#include "bench/opt_args.h"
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
// any other result, kwsel_none included, is skipped.
KWSEL_ALWAYS_INLINE inline int dispatch_op(int match, int argc, const wchar_t* const* argv, int i,
                                           opt_args* local) {
  switch (static_cast<unsigned>(match)) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
      return fetch_opt_args(argc, argv, i, local);
    default:
      return i;
  }
}

// Hands an object's address to an empty asm statement that claims to read all memory, so the
// optimizer must produce everything written to it: the work that fills a workload's opt_args
// cannot be proven useless and dropped.
KWSEL_ALWAYS_INLINE inline void keep_alive(const void* object) {
  asm volatile("" : : "g"(object) : "memory");
}
