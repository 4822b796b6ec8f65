// Writes the re2c input of the two re2c matchers of the workload keywords, derived from op_list
// at build time so that no copy of the keywords is kept by hand. re2c turns the file into
// re2c_keywords.h, which workload_techniques.h includes.
//
// usage: kwsel_re2c_rules OUTPUT.re
//
// Every rule ends with the key's terminator, and no rule goes on past it, so the generated code
// never reads a character after the terminator: the state reached by reading it has nowhere else
// to go.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/workload_keywords.h"

namespace {

// A re2c string literal of `text`: printable ASCII as it is, anything else as the 32-bit code
// unit it is (re2c reads the key as UTF-32 code units).
std::string re2c_literal(const std::wstring& text) {
  std::string out = "\"";
  for (wchar_t c : text) {
    uint32_t unit = static_cast<uint32_t>(c);
    if (unit >= 0x20 && unit < 0x7F && c != L'"' && c != L'\\') {
      out += static_cast<char>(unit);
    } else {
      char escape[16];
      std::snprintf(escape, sizeof escape, "\\U%08X", static_cast<unsigned>(unit));
      out += escape;
    }
  }
  return out + "\"";
}

struct rule {
  std::wstring text;
  size_t index;
};

// Adds `text` unless an earlier rule has it: the earlier keyword in list order wins.
void add_rule(std::vector<rule>* rules, const std::wstring& text, size_t index) {
  for (const rule& r : *rules) {
    if (r.text == text) {
      return;
    }
  }
  rules->push_back(rule{text, index});
}

void write_matcher(FILE* out, const char* comment, const char* name,
                   const std::vector<rule>& rules) {
  std::fprintf(out, "\n%s\nKWSEL_ALWAYS_INLINE inline int %s(const wchar_t* key) {\n", comment,
               name);
  std::fprintf(out,
               "  const wchar_t* YYCURSOR = key;\n"
               "  const wchar_t* YYMARKER;\n"
               "  /*!re2c\n"
               "    re2c:yyfill:enable = 0;\n"
               "    re2c:define:YYCTYPE = uint32_t;\n\n");
  for (const rule& r : rules) {
    std::fprintf(out, "    %s \"\\x00\" { return %zu; }\n", re2c_literal(r.text).c_str(), r.index);
  }
  std::fprintf(out, "    * { return kwsel_none; }\n  */\n}\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kwsel_re2c_rules OUTPUT.re\n");
    return 2;
  }
  std::vector<rule> whole_words;
  std::vector<rule> leading_parts;
  for (size_t i = 0; i < op_count; ++i) {
    std::wstring word = op_words[i];
    add_rule(&whole_words, word, i);
    for (size_t len = 0; len <= word.size(); ++len) {
      add_rule(&leading_parts, word.substr(0, len), i);
    }
  }

  FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out,
               "// Generated at build time by kwsel_re2c_rules from op_list; do not edit.\n"
               "#pragma once\n\n"
               "#include <cstdint>\n\n"
               "#include \"kwsel/kwsel.h\"\n");
  write_matcher(out,
                "// The keyword equal to the key, by a DFA over the keywords followed by the "
                "terminator;\n// anything else is kwsel_none.",
                "re2c_index", whole_words);
  write_matcher(out,
                "// kwsel's semantics by a DFA: every leading part of every keyword, the empty "
                "key included,\n// gives the first keyword in list order that it begins; "
                "anything else is kwsel_none.",
                "re2c_prefix_index", leading_parts);
  if (std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
