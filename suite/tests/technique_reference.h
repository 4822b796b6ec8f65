// What a technique of each semantics must select, computed the plainest way, for the tests of both
// programs' techniques.
#pragma once

#include <cstddef>
#include <cwchar>  // wcscmp, wcsncmp, wcslen
#include <string>

#include "bench/semantics.h"
#include "kwsel/kwsel.h"

inline std::string narrow_for_message(const wchar_t* text) {
  std::string out;
  for (const wchar_t* p = text; *p != L'\0'; ++p) {
    out += (*p >= 0x20 && *p < 0x7F) ? static_cast<char>(*p) : '?';
  }
  return out;
}

inline bool leads(const wchar_t* part, const wchar_t* whole) {
  return wcsncmp(part, whole, wcslen(part)) == 0;
}

// ASCII letters in lower case, every other character as it is: what the any-case semantics
// compare.
inline std::wstring ascii_lower(const wchar_t* text) {
  std::wstring out(text);
  for (wchar_t& c : out) {
    if (c >= L'A' && c <= L'Z') {
      c = static_cast<wchar_t>(c - L'A' + L'a');
    }
  }
  return out;
}

// The index `semantics` gives `key` among `count` keywords, by a plain loop over them.
inline int reference_match(const wchar_t* const* words, size_t count, technique_semantics semantics,
                           const wchar_t* key) {
  using s = technique_semantics;
  const bool any_case =
      semantics == s::leading_part_any_case || semantics == s::whole_word_any_case;
  const std::wstring sought = any_case ? ascii_lower(key) : std::wstring(key);
  int led = kwsel_none;  // under unique_abbreviation: the first keyword the key leads
  size_t leading = 0;    // and how many it leads
  for (size_t i = 0; i < count; ++i) {
    const std::wstring word = any_case ? ascii_lower(words[i]) : std::wstring(words[i]);
    bool hit = false;
    switch (semantics) {
      case s::whole_word:
      case s::whole_word_any_case:
        hit = sought == word;
        break;
      case s::leading_part:
      case s::leading_part_any_case:
        hit = leads(sought.c_str(), word.c_str());
        break;
      case s::keyword_begins_key:
        hit = leads(word.c_str(), sought.c_str());
        break;
      case s::unique_abbreviation:
        hit = sought == word;
        if (!hit && leads(sought.c_str(), word.c_str())) {
          led = leading++ == 0 ? static_cast<int>(i) : led;
        }
        break;
    }
    if (hit) {
      return static_cast<int>(i);
    }
  }
  return leading > 1 ? kwsel_ambiguous : led;
}
