// opt_value and fetch_opt_args against a reference that reads the digits by hand: white space
// and sign, digits up to the first other character, saturation at both 32-bit limits, the
// fourth-value limit, the consumption of values past it, and the entries a read leaves alone.
//
// Fields: the index of the option word (the first character of the field, taken modulo the
// argument count; an empty field is 0), then the arguments.
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/option_values.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/reference.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // As the program runs: the character classes (white space) from a UTF-8 locale.
  setlocale(LC_CTYPE, "C.UTF-8");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::wstring> fields = wide_fields(data, size);
  std::vector<std::wstring> argv(fields.begin() + 1, fields.end());
  if (argv.empty()) {
    return 0;  // no option word to read after
  }
  int argc = static_cast<int>(argv.size());
  int index = fields[0].empty() ? 0 : static_cast<int>(static_cast<uint32_t>(fields[0][0]) % argc);
  exact_strings owner = exact_vector(argv);

  for (int i = 0; i < argc; ++i) {
    expect_same(opt_value(owner.vector[i]), ref_value(argv[i]), "opt_value", printable(argv[i]));
  }

  std::string input = "index " + std::to_string(index) + " of";
  for (const std::wstring& a : argv) {
    input += " " + printable(a);
  }
  const int32_t old_values[4] = {-101, -102, -103, -104};
  opt_args out{{old_values[0], old_values[1], old_values[2], old_values[3]}, -105};
  ref_args expected{{old_values[0], old_values[1], old_values[2], old_values[3]}, -105};
  expect_same(fetch_opt_args(argc, owner.vector.get(), index, &out),
              ref_fetch(argv, index, &expected), "fetch_opt_args result", input);
  expect_same(out.cnt, expected.cnt, "fetch_opt_args count", input);
  for (int v = 0; v < 4; ++v) {
    expect_same(out.val[v], expected.val[v], "fetch_opt_args value (or entry left alone)", input);
  }
  return 0;
}
