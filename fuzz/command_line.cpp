// The options parser and the five workloads on arbitrary argument vectors: none may crash or
// read outside the strings, and the parser must give what the option rules give (the walker's
// rule on the option words, the value reading of fetch_opt_args).
//
// Fields: the arguments, the program path first.
#include <algorithm>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/bench_options.h"
#include "bench/workloads.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/reference.h"

namespace {

struct ref_opts {
  ref_args loops{{10000, 0, 0, 0}, 1};
  ref_args repeat{{5, 0, 0, 0}, 1};
  uint32_t sel = 0;
  // How many entries of each val some read has filled: the defaults leave the others unset.
  int32_t loops_filled = 1;
  int32_t repeat_filled = 1;
};

// The option words by the rules: a key selects the first of "loops", "repeat", "loop1" to
// "loop4" that it is a leading part of; a selector sets its bit and the "some selected" bit.
ref_opts ref_parse(const std::vector<std::wstring>& argv) {
  ref_opts opts;
  const uint32_t selector_bits[] = {sel_fn, sel_tcscmp, sel_kwsel, sel_n_fn};
  for (size_t i = 0; i < argv.size(); ++i) {
    if (argv[i].empty() || argv[i][0] != L'-') {
      continue;
    }
    int word = ref_walk(argv[i].substr(1), L"loops|repeat|loop1|loop2|loop3|loop4", L'|');
    if (word == 0) {
      i = static_cast<size_t>(ref_fetch(argv, static_cast<int>(i), &opts.loops));
      opts.loops_filled = std::max(opts.loops_filled, opts.loops.cnt);
    } else if (word == 1) {
      i = static_cast<size_t>(ref_fetch(argv, static_cast<int>(i), &opts.repeat));
      opts.repeat_filled = std::max(opts.repeat_filled, opts.repeat.cnt);
    } else if (word >= 2) {
      opts.sel |= sel_any | selector_bits[word - 2];
    }
  }
  return opts;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setlocale(LC_CTYPE, "C.UTF-8");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // No input at all stands for an empty argument vector.
  std::vector<std::wstring> argv;
  if (size > 0) {
    argv = wide_fields(data, size);
  }
  int argc = static_cast<int>(argv.size());
  exact_strings owner = exact_vector(argv);
  const wchar_t* const* args = owner.vector.get();

  std::string input = std::to_string(argc) + " arguments";
  for (const std::wstring& a : argv) {
    input += " " + printable(a);
  }

  bench_opts opts = default_bench_opts();
  parse_bench_opts(argc, args, &opts);
  ref_opts expected = ref_parse(argv);
  expect_same(opts.sel, expected.sel, "selection bits", input);
  expect_same(opts.loops.cnt, expected.loops.cnt, "loops count", input);
  expect_same(opts.repeat.cnt, expected.repeat.cnt, "repeat count", input);
  for (int v = 0; v < 4; ++v) {
    if (v < expected.loops_filled) {
      expect_same(opts.loops.val[v], expected.loops.val[v], "loops value", input);
    }
    if (v < expected.repeat_filled) {
      expect_same(opts.repeat.val[v], expected.repeat.val[v], "repeat value", input);
    }
  }

  scan_kwsel(argc, args);
  scan_kwsel_fn(argc, args);
  scan_kwsel_n_fn(argc, args);
  scan_kwsel_a_fn(argc, args);
  scan_tcscmp(argc, args);
  return 0;
}
