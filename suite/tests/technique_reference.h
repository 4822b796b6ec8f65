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

// The index `semantics` gives `key` among `count` keywords, by a plain loop over them.
inline int reference_match(const wchar_t* const* words, size_t count, technique_semantics semantics,
                           const wchar_t* key) {
  for (size_t i = 0; i < count; ++i) {
    bool hit = semantics == technique_semantics::whole_word     ? wcscmp(key, words[i]) == 0
               : semantics == technique_semantics::leading_part ? leads(key, words[i])
                                                                : leads(words[i], key);
    if (hit) {
      return static_cast<int>(i);
    }
  }
  return kwsel_none;
}
