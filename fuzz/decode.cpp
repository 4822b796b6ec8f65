// The wide command line on Linux against a decoder written from the rules of the locales: in
// C.UTF-8 every well-formed sequence becomes its character, every other byte becomes U+DC80 to
// U+DCFF and decoding goes on after it; in the C locale every byte from 0x80 up is such a byte.
// No argument is lost, none is read past its terminator, and the vector keeps its count.
//
// glibc's UTF-8 is the original one of up to six bytes (values up to 0x7FFFFFFF, so U+110000
// and beyond decode too); overlong forms and surrogates are rejected.
//
// Input: one byte whose low bit picks the locale (0 UTF-8, 1 C), then the arguments as bytes,
// separated by 0x00.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "platform/platform.h"

namespace {

// Length of the well-formed UTF-8 sequence at s[i], or 0 if none starts there.
size_t utf8_sequence(const std::string& s, size_t i, wchar_t* out) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  if (b < 0x80) {
    *out = b;
    return 1;
  }
  size_t n;
  uint32_t c;
  unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2, c = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3, c = b & 0x0F;
    low = b == 0xE0 ? 0xA0 : 0x80;   // no overlong form
    high = b == 0xED ? 0x9F : 0xBF;  // no surrogate
  } else if (b >= 0xF0 && b <= 0xF7) {
    n = 4, c = b & 0x07;
    low = b == 0xF0 ? 0x90 : 0x80;
  } else if (b >= 0xF8 && b <= 0xFB) {
    n = 5, c = b & 0x03;
    low = b == 0xF8 ? 0x88 : 0x80;
  } else if (b >= 0xFC && b <= 0xFD) {
    n = 6, c = b & 0x01;
    low = b == 0xFC ? 0x84 : 0x80;
  } else {
    return 0;
  }
  if (i + n > s.size()) {
    return 0;
  }
  for (size_t k = 1; k < n; ++k) {
    unsigned char t = byte(i + k);
    if (t < (k == 1 ? low : 0x80) || t > (k == 1 ? high : 0xBF)) {
      return 0;
    }
    c = (c << 6) | (t & 0x3F);
  }
  *out = static_cast<wchar_t>(c);
  return n;
}

std::wstring ref_decode(const std::string& s, bool utf8) {
  std::wstring out;
  for (size_t i = 0; i < s.size();) {
    wchar_t c = 0;
    size_t n = 0;
    if (utf8) {
      n = utf8_sequence(s, i, &c);
    } else if (static_cast<unsigned char>(s[i]) < 0x80) {
      n = 1, c = s[i];
    }
    if (n == 0) {
      c = static_cast<wchar_t>(0xDC00 + static_cast<unsigned char>(s[i]));
      n = 1;
    }
    out.push_back(c);
    i += n;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) {
    return 0;
  }
  bool utf8 = (data[0] & 1) == 0;
  setenv("LC_ALL", utf8 ? "C.UTF-8" : "C", 1);
  std::vector<std::string> args(1);
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back().push_back(static_cast<char>(data[i]));
    }
  }

  // Each argument in a block of its own size, the vector without the null pointer after it.
  std::vector<std::unique_ptr<char[]>> blocks;
  std::unique_ptr<char*[]> argv(new char*[args.size()]);
  for (size_t i = 0; i < args.size(); ++i) {
    blocks.emplace_back(new char[args[i].size() + 1]);
    std::memcpy(blocks.back().get(), args[i].c_str(), args[i].size() + 1);
    argv[i] = blocks.back().get();
  }

  int argc = static_cast<int>(args.size());
  wide_command_line wide = platform_wide_command_line(argc, argv.get());
  expect_same(wide.argc, argc, "argument count", "");
  expect_same(wide.argv[argc] == nullptr, 1, "null pointer after the last argument", "");
  for (int i = 0; i < argc; ++i) {
    std::wstring expected = ref_decode(args[i], utf8);
    std::wstring actual = wide.argv[i];
    if (actual != expected) {
      std::string input = std::string(utf8 ? "C.UTF-8" : "C") + " argument " + std::to_string(i) +
                          ": got " + printable(actual) + ", the rules say " + printable(expected);
      expect_same(0, 1, "decoding", input);
    }
  }
  return 0;
}
