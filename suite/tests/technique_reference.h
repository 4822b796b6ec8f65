// What a technique of each semantics must select, computed the plainest way, for the tests of both
// programs' techniques.
#pragma once

#include <cstddef>
#include <cwchar>  // wcscmp, wcsncmp, wcslen
#include <string>

#include "bench/technique_kinds.h"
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

inline wchar_t ascii_lower_char(wchar_t c) {
  return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// ASCII letters in lower case, every other character as it is: what the any-case semantics
// compare.
inline std::wstring ascii_lower(const wchar_t* text) {
  std::wstring out(text);
  for (wchar_t& c : out) {
    c = ascii_lower_char(c);
  }
  return out;
}

// How `key` stands to `word`: whether it is a leading part of it, and whether it equals it, with
// ASCII letters in either case where `any_case` holds. Character by character, with no copy: the
// scaling tests ask it of thousands of keys against thousands of keywords, under sanitizers too.
struct key_relation {
  bool leads, equals;
};

inline key_relation relation_of(const wchar_t* key, const wchar_t* word, bool any_case) {
  size_t i = 0;
  for (; key[i] != L'\0'; ++i) {
    const wchar_t k = any_case ? ascii_lower_char(key[i]) : key[i];
    const wchar_t w = any_case ? ascii_lower_char(word[i]) : word[i];
    if (k != w) {
      return key_relation{false, false};
    }
  }
  return key_relation{true, word[i] == L'\0'};
}

// The index `semantics` gives `key` among `count` keywords, by a plain loop over them.
inline int reference_match(const wchar_t* const* words, size_t count, technique_semantics semantics,
                           const wchar_t* key) {
  using s = technique_semantics;
  const bool any_case =
      semantics == s::leading_part_any_case || semantics == s::whole_word_any_case;
  int led = kwsel_none;  // under unique_abbreviation: the first keyword the key leads
  size_t leading = 0;    // and how many it leads
  for (size_t i = 0; i < count; ++i) {
    const key_relation r = relation_of(key, words[i], any_case);
    bool hit = false;
    switch (semantics) {
      case s::whole_word:
      case s::whole_word_any_case:
        hit = r.equals;
        break;
      case s::leading_part:
      case s::leading_part_any_case:
        hit = r.leads;
        break;
      case s::keyword_begins_key:
        hit = relation_of(words[i], key, false).leads;
        break;
      case s::unique_abbreviation:
        hit = r.equals;
        if (!hit && r.leads) {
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
