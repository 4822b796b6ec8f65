// The probes of kwsel_ct's unit tests: keys made from a list's tokens, the rules stated over the
// tokens as strings (the walker for kwsel_first), and the check of every key form against them,
// each key in a block of exactly its size so a sanitizer build reports any read past its
// terminator or its length. Shared by the unit tests of the rules.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kwsel/kwsel_ct.h"
#include "kwsel_ct_rule.h"

namespace kwsel_ct_probe {

template <class Char>
using text = std::basic_string<Char>;

// The walker's view of a string in any character type: the same code values as wchar_t.
template <class Char>
std::wstring widen(const Char* s) {
  std::wstring out;
  for (; *s != Char(0); ++s) {
    out.push_back(static_cast<wchar_t>(kwsel_ct_detail::code_of(*s)));
  }
  return out;
}

template <class Char>
std::string printable(const text<Char>& s) {
  std::string out = "\"";
  for (Char c : s) {
    uint32_t code = kwsel_ct_detail::code_of(c);
    if (code >= 0x20 && code < 0x7F) {
      out.push_back(static_cast<char>(code));
    } else {
      out += "\\x{" + std::to_string(code) + "}";
    }
  }
  return out + "\"";
}

using kwsel_ct_rule::tokens_of;

// ASCII's letters in the other case: A-Z to a-z and a-z to A-Z, nothing else.
template <class Char>
text<Char> swapped_case(text<Char> s) {
  for (Char& c : s) {
    uint32_t code = kwsel_ct_detail::code_of(c);
    if ((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z')) {
      c = static_cast<Char>(code ^ 0x20);
    }
  }
  return s;
}

template <class Char>
text<Char> lower_case(text<Char> s) {
  for (Char& c : s) {
    uint32_t code = kwsel_ct_detail::code_of(c);
    if (code >= 'A' && code <= 'Z') {
      c = static_cast<Char>(code + 0x20);
    }
  }
  return s;
}

// Keys that probe a list: every leading part of every token, each extended by every character of
// the list, by characters next to those and by those that differ from them in bit 5 alone (a
// letter's other case), by the separator, by the neighbours of ASCII's letters
// and by bytes above ASCII; and a key longer than any token.
template <class Char>
std::vector<text<Char>> probe_keys(const Char* list, const std::vector<Char>& extra) {
  std::vector<text<Char>> keys = {text<Char>()};
  std::vector<Char> ext(extra);
  for (const Char* p = list; *p != Char(0); ++p) {
    ext.push_back(*p);
    ext.push_back(static_cast<Char>(*p + 1));
    ext.push_back(static_cast<Char>(*p ^ 0x20));
  }
  for (Char c : {Char(1), Char('x'), Char('|'), Char(0x7F), Char('@'), Char('['), Char('`'),
                 Char('{'), static_cast<Char>(0xE9), static_cast<Char>(0xC9),
                 static_cast<Char>(0xFF), static_cast<Char>(0x80)}) {
    ext.push_back(c);
  }
  // Each extension once: a list's characters repeat.
  std::sort(ext.begin(), ext.end());
  ext.erase(std::unique(ext.begin(), ext.end()), ext.end());
  for (const text<Char>& token : tokens_of(list)) {
    for (size_t n = 0; n <= token.size(); ++n) {
      text<Char> part = token.substr(0, n);
      keys.push_back(part);
      for (Char c : ext) {
        if (c != Char(0)) {
          keys.push_back(part + c);
        }
      }
    }
    keys.push_back(token + token + token);
  }
  return keys;
}

// A key in a heap block of exactly its length plus the terminator.
template <class Char>
std::unique_ptr<Char[]> exact_key(const text<Char>& key) {
  std::unique_ptr<Char[]> block(new Char[key.size() + 1]);
  key.copy(block.get(), key.size());
  block[key.size()] = Char(0);
  return block;
}

// The key's characters alone in a heap block of exactly their size, for the form that takes the
// length.
template <class Char>
std::unique_ptr<Char[]> bare_key(const text<Char>& key) {
  std::unique_ptr<Char[]> block(new Char[key.size() > 0 ? key.size() : 1]);
  key.copy(block.get(), key.size());
  return block;
}

// The rules other than the walker's, by their definitions over the tokens as strings: the first
// token the key leads; under kwsel_unique the first token equal to the key, else the one token it
// leads, or kwsel_ambiguous for two or more; under kwsel_exact the first token equal to the key,
// else none; under kwsel_fold_case, with the key and the tokens in lower case (the caller's
// `tokens` are in lower case already).
template <class Char>
int rule_answer(const std::vector<text<Char>>& tokens, const text<Char>& key, unsigned rule) {
  text<Char> sought = (rule & kwsel_fold_case) != 0 ? lower_case(key) : key;
  std::vector<int> led;
  for (size_t t = 0; t < tokens.size(); ++t) {
    const text<Char>& token = tokens[t];
    if (token == sought && (rule & (kwsel_unique | kwsel_exact)) != 0) {
      return static_cast<int>(t);
    }
    if ((rule & kwsel_exact) != 0) {
      continue;
    }
    if (token.compare(0, sought.size(), sought) == 0) {
      led.push_back(static_cast<int>(t));
    }
  }
  if (led.empty()) {
    return kwsel_none;
  }
  if ((rule & kwsel_unique) == 0 || led.size() == 1) {
    return led[0];
  }
  return kwsel_ambiguous;
}

// The indices of the tokens the key could mean under the rule, in list order, by their definition
// over the tokens as strings: those it leads, under kwsel_exact those it equals (in lower case
// under kwsel_fold_case, as rule_answer has them).
template <class Char>
std::vector<int> candidate_tokens(const std::vector<text<Char>>& tokens, const text<Char>& key,
                                  unsigned rule) {
  text<Char> sought = (rule & kwsel_fold_case) != 0 ? lower_case(key) : key;
  std::vector<int> meant;
  for (size_t t = 0; t < tokens.size(); ++t) {
    const bool leads = tokens[t].compare(0, sought.size(), sought) == 0;
    if ((rule & kwsel_exact) != 0 ? tokens[t] == sought : leads) {
      meant.push_back(static_cast<int>(t));
    }
  }
  return meant;
}

template <class Range>
std::vector<int> listed(const Range& range) {
  std::vector<int> out;
  for (int k : range) {
    out.push_back(k);
  }
  return out;
}

// The keywords' names against the tokens as strings: the count, each keyword and the index of
// its first occurrence, and no keyword at an index of none.
template <const auto& list>
void expect_names(const std::string& shown) {
  using Char = kwsel_ct_detail::char_of<list>;
  std::vector<text<Char>> tokens = tokens_of(list);
  EXPECT_EQ(kwsel_ct_count<list>, static_cast<int>(tokens.size())) << shown;
  for (size_t t = 0; t < tokens.size(); ++t) {
    EXPECT_EQ(text<Char>(kwsel_ct_keyword<list>(static_cast<int>(t))), tokens[t])
        << shown << " keyword " << t;
    int first =
        static_cast<int>(std::find(tokens.begin(), tokens.end(), tokens[t]) - tokens.begin());
    EXPECT_EQ(kwsel_ct_index<list>(tokens[t]), first) << shown << " index of " << t;
  }
  for (int none : {static_cast<int>(tokens.size()), kwsel_none, kwsel_ambiguous}) {
    EXPECT_TRUE(kwsel_ct_keyword<list>(none).empty()) << shown << " keyword " << none;
  }
}

// Each key in every form; with its length, also with a NUL after it and before it, which selects
// nothing. Under kwsel_first the walker is the reference. Under kwsel_fold_case each key also in
// the other case. The key's candidates, in every form, are the tokens it could mean.
template <const auto& list, kwsel_rule rule = kwsel_first>
void expect_walker_answers(const char* name,
                           const std::vector<kwsel_ct_detail::char_of<list>>& extra = {}) {
  using Char = kwsel_ct_detail::char_of<list>;
  std::wstring wide_list = widen(list);
  std::vector<text<Char>> tokens = tokens_of(list);
  if ((rule & kwsel_fold_case) != 0) {
    for (text<Char>& token : tokens) {
      token = lower_case(token);
    }
  }
  std::string shown = std::string(name) + " (rule " + std::to_string(rule) + ")";
  std::vector<text<Char>> keys = probe_keys<Char>(list, extra);
  if ((rule & kwsel_fold_case) != 0) {
    for (size_t k = 0, probed = keys.size(); k < probed; ++k) {
      keys.push_back(swapped_case(keys[k]));
    }
  }
  for (const text<Char>& key : keys) {
    std::unique_ptr<Char[]> exact = exact_key(key);
    int expected = rule == kwsel_first ? kwsel(widen(exact.get()).c_str(), wide_list.c_str())
                                       : rule_answer(tokens, key, rule);
    EXPECT_EQ((kwsel_ct<list, rule>(exact.get())), expected) << shown << " key " << printable(key);
    std::unique_ptr<Char[]> bare = bare_key(key);
    EXPECT_EQ((kwsel_ct<list, rule>(bare.get(), key.size())), expected)
        << shown << " key of known length " << printable(key);
    EXPECT_EQ((kwsel_ct<list, rule>(std::basic_string_view<Char>(bare.get(), key.size()))),
              expected)
        << shown << " key as a view " << printable(key);
    for (const text<Char>& with_nul : {key + Char(0), Char(0) + key}) {
      std::unique_ptr<Char[]> held = bare_key(with_nul);
      EXPECT_EQ((kwsel_ct<list, rule>(held.get(), with_nul.size())), kwsel_none)
          << shown << " key of known length " << printable(with_nul);
    }
    const std::vector<int> meant = candidate_tokens(tokens, key, rule);
    EXPECT_EQ(listed(kwsel_ct_candidates<list, rule>(exact.get())), meant)
        << shown << " candidates of " << printable(key);
    EXPECT_EQ(listed(kwsel_ct_candidates<list, rule>(bare.get(), key.size())), meant)
        << shown << " candidates of the key of known length " << printable(key);
    EXPECT_EQ(listed(kwsel_ct_candidates<list, rule>(
                  std::basic_string_view<Char>(bare.get(), key.size()))),
              meant)
        << shown << " candidates of the key as a view " << printable(key);
  }
  expect_names<list>(shown);
}

// Every list in every character type, under every rule.
template <const auto& wide, const auto& narrow, const auto& u16, const auto& u32,
          kwsel_rule... rules>
void expect_answers_in_every_type(const char* name) {
  (expect_walker_answers<wide, rules>(name), ...);
  (expect_walker_answers<narrow, rules>(name), ...);
  (expect_walker_answers<u16, rules>(name), ...);
  (expect_walker_answers<u32, rules>(name), ...);
}

}  // namespace kwsel_ct_probe
