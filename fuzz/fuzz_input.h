// Turns a fuzzer's bytes into the strings the code under test reads, each in a heap block of
// exactly its own size, so AddressSanitizer reports any read past a terminator or past the end
// of a vector.
//
// Input format: fields separated by a 0x00 byte. In a field every byte is one character of that
// code, except 0xFF, which takes the next four bytes as one 32-bit code unit (little-endian), so
// any wide character can occur; an escaped 0 is dropped, as no string can hold a NUL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// Fields of the input as wide text.
inline std::vector<std::wstring> wide_fields(const uint8_t* data, size_t size) {
  std::vector<std::wstring> fields(1);
  for (size_t i = 0; i < size; ++i) {
    uint8_t b = data[i];
    if (b == 0x00) {
      fields.emplace_back();
    } else if (b == 0xFF) {
      uint32_t unit = 0;
      for (int n = 0; n < 4 && i + 1 < size; ++n) {
        unit |= static_cast<uint32_t>(data[++i]) << (8 * n);
      }
      if (unit != 0) {
        fields.back().push_back(static_cast<wchar_t>(unit));
      }
    } else {
      fields.back().push_back(static_cast<wchar_t>(b));
    }
  }
  return fields;
}

// Copies of strings, each in an allocation of its length plus the NUL.
struct exact_strings {
  std::vector<std::unique_ptr<wchar_t[]>> blocks;
  // An argument vector of exactly blocks.size() pointers: no null pointer after the last.
  std::unique_ptr<const wchar_t*[]> vector;
};

inline wchar_t* exact_copy(const std::wstring& text, exact_strings* owner) {
  owner->blocks.emplace_back(new wchar_t[text.size() + 1]);
  wchar_t* copy = owner->blocks.back().get();
  text.copy(copy, text.size());
  copy[text.size()] = L'\0';
  return copy;
}

inline exact_strings exact_vector(const std::vector<std::wstring>& texts) {
  exact_strings s;
  s.vector.reset(new const wchar_t*[texts.size()]);
  for (size_t i = 0; i < texts.size(); ++i) {
    s.vector[i] = exact_copy(texts[i], &s);
  }
  return s;
}

inline std::string printable(const std::wstring& text) {
  std::string out = "\"";
  for (wchar_t c : text) {
    if (c >= 0x20 && c < 0x7F && c != L'"' && c != L'\\') {
      out.push_back(static_cast<char>(c));
    } else {
      char hex[16];
      std::snprintf(hex, sizeof hex, "\\x{%lx}", static_cast<unsigned long>(c));
      out += hex;
    }
  }
  return out + "\"";
}

// A disagreement is a finding: say what differed and stop, so libFuzzer keeps the input.
inline void expect_same(long actual, long expected, const char* what, const std::string& input) {
  if (actual != expected) {
    std::fprintf(stderr, "MISMATCH %s: got %ld, the rules say %ld, for %s\n", what, actual,
                 expected, input.c_str());
    std::abort();
  }
}
