// Every technique of suite/techniques.h over one generated keyword set. This file is compiled
// once per set, with that set's directory on the include path: keywords.h holds its list and
// stream, keywords_gperf.inc what gperf made of it. What re2c made of the set and a switch shaped
// as one would write it by hand are sources of their own, keywords_re2c.cpp and
// keywords_switch.cpp, in the set's namespace: each of the three takes minutes to optimize in one
// source at 4000 keywords, and apart they compile side by side. Everything here but the set's
// record has internal linkage, so the sets cannot clash.
#include <array>
#include <cstdint>
#include <cstring>  // memcmp, strncmp: gperf's lookup uses them
#include <cwchar>
#include <iterator>

#include "bench/keyword_lists.h"  // list_token_count, list_as_strings, string_starts
#include "keywords.h"             // the set: generated
#include "kwsel/kwsel.h"
#include "suite/scaling/scaling_set.h"
#include "suite/techniques.h"

namespace {

using scaling_data::keyword_list;
using scaling_data::stream;

constexpr size_t keyword_count = list_token_count(keyword_list);
constexpr std::array<wchar_t, std::size(keyword_list)> keyword_text = list_as_strings(keyword_list);
constexpr std::array<const wchar_t*, keyword_count> keywords =
    string_starts<keyword_count>(keyword_text);

constexpr size_t stream_length = std::size(stream);

constexpr std::array<const wchar_t*, stream_length> keys_of_stream() {
  std::array<const wchar_t*, stream_length> keys{};
  for (size_t i = 0; i < stream_length; ++i) {
    keys[i] = stream[i].key;
  }
  return keys;
}

constexpr std::array<const wchar_t*, stream_length> stream_keys = keys_of_stream();

// gperf's table and lookup for this set, private to this file.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include "keywords_gperf.inc"
#include "keywords_gperf_icase.inc"  // gperf --ignore-case: the same keywords in either case
#pragma GCC diagnostic pop

// A lookup gperf made for this set as the set's record holds one: the index, or kwsel_none.
template <class Table>
KWSEL_ALWAYS_INLINE inline int gperf_table_lookup(const char* bytes, size_t length) {
  const auto* hit = Table::in_word_set(bytes, length);
  return hit != nullptr ? hit->index : kwsel_none;
}

static_assert(std::size(scaling_data::stream_any_case) == stream_length,
              "the stream in either case must be the stream's keys");

}  // namespace

// What was generated from this set, by the names of KWSEL_GENERATED_MATCHERS: gperf's lookups
// here, from its table above, and the others in the set's sources of their own (re2c's matcher
// and the switch in keywords_re2c.cpp and keywords_switch.cpp, triehash's in
// suite/scaling/set_triehash.cpp). No leading-part re2c matcher is generated per set.
namespace SCALING_SET_NAMESPACE {

KWSEL_DECLARE_GENERATED_MATCHERS

KWSEL_ALWAYS_INLINE inline int gperf_lookup(const char* bytes, size_t length) {
  return gperf_table_lookup<scaling_keyword_table>(bytes, length);
}

KWSEL_ALWAYS_INLINE inline int gperf_icase_lookup(const char* bytes, size_t length) {
  return gperf_table_lookup<scaling_icase_keyword_table>(bytes, length);
}

}  // namespace SCALING_SET_NAMESPACE

namespace {

constexpr keyword_record<std::size(keyword_list)> record = {keyword_list, keywords.data(),
                                                            keyword_count};

// The set, with what was generated from it.
constexpr keyword_set<std::size(keyword_list)> set = [] {
  keyword_set<std::size(keyword_list)> made = keyword_set_of(record);
  SCALING_SET_NAMESPACE::point_at_generated(&made);
  return made;
}();

static_assert(set.longest == SCALING_MAX_WORD_LENGTH, "gperf's longest keyword must be the set's");

// One pass over the keys, the matcher expanded in the loop; out of line, so the benchmark's call
// through a pointer is a real call and the keys are not known to it.
template <int (*Match)(const wchar_t*)>
KWSEL_OUT_OF_LINE long timed_pass(const wchar_t* const* keys, size_t count) {
  long sum = 0;
  for (size_t i = 0; i < count; ++i) {
    sum += Match(keys[i]);
  }
  return sum;
}

// The matcher for the tests: the timed pass over the one key, so that the tests try the code that
// is timed and a large set's chain is not compiled a second time.
template <int (*Match)(const wchar_t*)>
int one_key_pass(const wchar_t* key) {
  return static_cast<int>(timed_pass<Match>(&key, 1));
}

// A technique's matcher and its timed pass from one matcher, so they cannot come apart.
struct make_scaling_technique {
  template <int (*Match)(const wchar_t*)>
  static constexpr scaling_technique entry(const char* name, technique_semantics semantics,
                                           technique_family family) {
    return scaling_technique{name, semantics, family, one_key_pass<Match>, timed_pass<Match>};
  }
  // A pass takes the stream's keys as they are, NUL-terminated: the form that takes a key's
  // length is timed in kwsel_bench, whose keys come with theirs.
  static constexpr bool keys_have_lengths = false;
};

constexpr auto techniques = techniques_over<set, make_scaling_technique>();

}  // namespace

extern const scaling_set SCALING_SET_RECORD;
const scaling_set SCALING_SET_RECORD = {
    scaling_data::set_name,
    scaling_data::set_generated,
    keyword_count,
    keyword_list,
    keywords.data(),
    stream,
    stream_keys.data(),
    stream_length,
    techniques.data(),
    techniques.size(),
    scaling_data::stream_any_case,
};
