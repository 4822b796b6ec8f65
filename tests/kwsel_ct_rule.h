// The rule kwsel_ct is held to, for lists too large to probe through the walker key by key: a key
// selects the first token of which it is a leading part. Shared by kwsel_ct's test programs.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kwsel/kwsel_ct.h"

namespace kwsel_ct_rule {

template <class Char>
using text = std::basic_string<Char>;

// The tokens of a list as the walker reads them (up to the first NUL): an empty list has none,
// empty tokens keep their places, and a separator at the end adds no token.
template <class Char>
std::vector<text<Char>> tokens_of(const Char* list) {
  std::vector<text<Char>> tokens;
  text<Char> all(list);
  if (all.empty()) {
    return tokens;
  }
  text<Char> token;
  for (Char c : all) {
    if (c == Char('|')) {
      tokens.push_back(token);
      token.clear();
    } else {
      token.push_back(c);
    }
  }
  if (all.back() != Char('|')) {
    tokens.push_back(token);
  }
  return tokens;
}

// Every leading part of the tokens, the empty key included, with the first token that has it.
template <class Char>
std::map<text<Char>, int> first_token_of_each_part(const std::vector<text<Char>>& tokens) {
  std::map<text<Char>, int> parts;
  for (size_t t = 0; t < tokens.size(); ++t) {
    for (size_t n = 0; n <= tokens[t].size(); ++n) {
      parts.emplace(tokens[t].substr(0, n), static_cast<int>(t));
    }
  }
  return parts;
}

template <class Char>
std::string codes(const text<Char>& key) {
  std::string shown;
  for (Char c : key) {
    shown += std::to_string(kwsel_ct_detail::code_of(c)) + " ";
  }
  return shown;
}

// Every leading part of the list's tokens, and each extended by each of `extensions`, in the
// three key forms, each key in a heap block of exactly its size (and its terminator, where it
// has one), so that a sanitizer build reports a read past it. Returns the keys checked.
template <const auto& list>
size_t expect_rule_answers(const char* name,
                           const std::vector<kwsel_ct_detail::char_of<list>>& extensions) {
  using Char = kwsel_ct_detail::char_of<list>;
  const std::map<text<Char>, int> parts = first_token_of_each_part(tokens_of(list));
  size_t keys = 0, failures = 0;
  auto expect = [&](const text<Char>& key) {
    auto hit = parts.find(key);
    const int expected = hit != parts.end() ? hit->second : kwsel_none;
    std::unique_ptr<Char[]> block(new Char[key.size() + 1]);
    key.copy(block.get(), key.size());
    block[key.size()] = Char(0);
    const int terminated = kwsel_ct<list>(block.get());
    std::unique_ptr<Char[]> bare(new Char[key.size() > 0 ? key.size() : 1]);
    key.copy(bare.get(), key.size());
    const int counted = kwsel_ct<list>(bare.get(), key.size());
    const int viewed = kwsel_ct<list>(std::basic_string_view<Char>(bare.get(), key.size()));
    ++keys;
    if ((terminated != expected || counted != expected || viewed != expected) && ++failures <= 20) {
      ADD_FAILURE() << name << ": key of codes [ " << codes(key) << "] expected " << expected
                    << ", terminated " << terminated << ", with length " << counted
                    << ", as a view " << viewed;
    }
  };
  for (const auto& entry : parts) {
    expect(entry.first);
    for (Char c : extensions) {
      expect(entry.first + c);
    }
  }
  EXPECT_EQ(failures, 0u) << name;
  return keys;
}

}  // namespace kwsel_ct_rule
