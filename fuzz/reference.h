// Small references written from the documented rules of each matcher and of the option values,
// deliberately unlike the implementations: they split lists into tokens, compare whole strings
// and read digits by hand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cwctype>  // iswspace
#include <string>
#include <vector>

// The tokens of a keyword list: an empty list has none, empty tokens keep their places, and a
// separator at the end adds no token.
inline std::vector<std::wstring> ref_tokens(const std::wstring& list, wchar_t sep) {
  std::vector<std::wstring> tokens;
  if (list.empty()) {
    return tokens;
  }
  std::wstring token;
  for (wchar_t c : list) {
    if (c == sep) {
      tokens.push_back(token);
      token.clear();
    } else {
      token.push_back(c);
    }
  }
  if (list.back() != sep) {
    tokens.push_back(token);
  }
  return tokens;
}

using ref_chr_pred = bool (*)(wchar_t a, wchar_t b);
inline bool ref_same(wchar_t a, wchar_t b) {
  return a == b;
}

// `part` is a leading part of `whole` under the character equality `eq`.
inline bool ref_begins(const std::wstring& whole, const std::wstring& part,
                       ref_chr_pred eq = ref_same) {
  if (part.size() > whole.size()) {
    return false;
  }
  for (size_t i = 0; i < part.size(); ++i) {
    if (!eq(part[i], whole[i])) {
      return false;
    }
  }
  return true;
}

// The walker: the first token of which the key is a leading part.
inline int ref_walk(const std::wstring& key, const std::wstring& list, wchar_t sep,
                    ref_chr_pred eq = ref_same) {
  std::vector<std::wstring> tokens = ref_tokens(list, sep);
  for (size_t k = 0; k < tokens.size(); ++k) {
    if (ref_begins(tokens[k], key, eq)) {
      return static_cast<int>(k);
    }
  }
  return -1;
}

// The length-checked matcher: the first token of exactly key_len characters that equals the
// first key_len characters of the key.
inline int ref_exact(const std::wstring& key, size_t key_len, const std::wstring& list,
                     wchar_t sep) {
  if (key_len > key.size()) {
    return -1;  // no token holds a NUL, so none equals a key cut off by its terminator
  }
  std::vector<std::wstring> tokens = ref_tokens(list, sep);
  for (size_t k = 0; k < tokens.size(); ++k) {
    if (tokens[k] == key.substr(0, key_len)) {
      return static_cast<int>(k);
    }
  }
  return -1;
}

// ASCII's letters in either case, every other character as itself (no locale).
inline bool ref_ascii_fold_eq(wchar_t a, wchar_t b) {
  auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c; };
  return lower(a) == lower(b);
}

// Whole words: the first token that equals the key under `eq`, character for character.
inline int ref_whole_word(const std::wstring& key, const std::wstring& list, wchar_t sep,
                          ref_chr_pred eq = ref_same) {
  std::vector<std::wstring> tokens = ref_tokens(list, sep);
  for (size_t k = 0; k < tokens.size(); ++k) {
    if (tokens[k].size() == key.size() && ref_begins(tokens[k], key, eq)) {
      return static_cast<int>(k);
    }
  }
  return -1;
}

// The array matcher: the first entry that is a leading part of the key.
inline int ref_array(const std::wstring& key, const std::vector<std::wstring>& words) {
  for (size_t i = 0; i < words.size(); ++i) {
    if (ref_begins(key, words[i])) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// An option value: leading white space, an optional sign, then base-10 digits up to the first
// other character, the result held to the 32-bit signed range; no digits give 0.
inline int32_t ref_value(const std::wstring& text) {
  size_t i = 0;
  while (i < text.size() && iswspace(static_cast<wint_t>(text[i]))) {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
    negative = text[i] == L'-';
    ++i;
  }
  int64_t magnitude = 0;
  const int64_t beyond = int64_t{1} << 32;  // past either limit; larger need not be told apart
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - L'0');
    if (magnitude > beyond) {
      magnitude = beyond;
    }
  }
  int64_t value = negative ? -magnitude : magnitude;
  if (value > INT32_MAX) {
    return INT32_MAX;
  }
  if (value < INT32_MIN) {
    return INT32_MIN;
  }
  return static_cast<int32_t>(value);
}

struct ref_args {
  int32_t val[4];
  int32_t cnt;
};

// The values after the option word at `index`: every following argument that does not begin
// with "-" is consumed, the first four are stored; returns the last index consumed.
inline int ref_fetch(const std::vector<std::wstring>& argv, int index, ref_args* out) {
  out->cnt = 0;
  int last = index;
  for (size_t j = static_cast<size_t>(index) + 1; j < argv.size(); ++j) {
    if (!argv[j].empty() && argv[j][0] == L'-') {
      break;
    }
    if (out->cnt < 4) {
      out->val[out->cnt++] = ref_value(argv[j]);
    }
    last = static_cast<int>(j);
  }
  return last;
}
