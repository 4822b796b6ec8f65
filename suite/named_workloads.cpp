#include "suite/named_workloads.h"

#include <cstdint>
#include <cwchar>  // wcscmp

#include "bench/bench_options.h"  // opt_list
#include "bench/keyword_lists.h"  // longest_keyword
#include "bench/workload_keywords.h"
#include "kwsel/kwsel.h"

namespace {

// The usual command line: the runner's own options, then two keywords with values.
const wchar_t* const typical[] = {L"kwsel64", L"-loops", L"1000", L"-repeat", L"2", L"-loop3",
                                  L"-add",    L"1",      L"2",    L"-sub",    L"7"};

// The cheapest and the dearest hit for an ordered search, and misses that cost the chain all ten
// comparisons while sharing leading characters with keywords.
const wchar_t* const first_hit[] = {L"kwsel64", L"-add", L"1",    L"-add", L"2",
                                    L"-add",    L"3",    L"-add", L"4"};
const wchar_t* const last_hit[] = {L"kwsel64", L"-sub", L"1",    L"-sub", L"2",
                                   L"-sub",    L"3",    L"-sub", L"4"};
const wchar_t* const misses[] = {L"kwsel64", L"-adx", L"1",    L"-sux", L"2",
                                 L"-mox",    L"3",    L"-zzz", L"4"};

// Leading parts of keywords: the list walker dispatches them (to add, sub and set), the
// whole-word techniques skip them.
const wchar_t* const abbreviations[] = {L"kwsel64", L"-a", L"1", L"-su", L"2", L"-s", L"3"};

// 64 option words, 43 of them keywords, with 0 to 4 values each; the rest are misses and
// abbreviations.
const wchar_t* const long_mixed[] = {
    L"kwsel64", L"-add", L"310",  L"-rem", L"-adx", L"490",  L"158",   L"92",   L"-mov",  L"-set",
    L"-sux",    L"562",  L"939",  L"296",  L"-mul", L"-div", L"532",   L"-a",   L"368",   L"283",
    L"798",     L"176",  L"-sub", L"-add", L"219",  L"965",  L"-su",   L"-del", L"819",   L"278",
    L"-mov",    L"168",  L"-s",   L"296",  L"642",  L"-get", L"88",    L"865",  L"-mul",  L"345",
    L"687",     L"397",  L"518",  L"-zzz", L"182",  L"-rot", L"484",   L"-sub", L"91",    L"967",
    L"-addx",   L"860",  L"307",  L"7",    L"930",  L"-rem", L"586",   L"721",  L"-del",  L"868",
    L"783",     L"-ge",  L"199",  L"423",  L"433",  L"613",  L"-set",  L"441",  L"462",   L"-get",
    L"238",     L"-mo",  L"265",  L"832",  L"-div", L"-rot", L"-rotx", L"-add", L"641",   L"287",
    L"531",     L"-rem", L"663",  L"482",  L"717",  L"351",  L"-adx",  L"689",  L"-mov",  L"68",
    L"-set",    L"935",  L"207",  L"650",  L"-sux", L"282",  L"188",   L"364",  L"-mul",  L"764",
    L"602",     L"328",  L"-div", L"203",  L"926",  L"331",  L"103",   L"-a",   L"-sub",  L"284",
    L"-add",    L"630",  L"882",  L"243",  L"125",  L"-su",  L"957",   L"181",  L"-del",  L"470",
    L"26",      L"-mov", L"-s",   L"714",  L"84",   L"-get", L"752",   L"691",  L"-mul",  L"18",
    L"330",     L"-zzz", L"329",  L"989",  L"-rot", L"793",  L"-sub",  L"882",  L"965",   L"890",
    L"-addx",   L"696",  L"837",  L"79",   L"300",  L"-rem", L"196",   L"915",  L"454",   L"299",
    L"-del",    L"256",  L"-ge",  L"613",  L"984",  L"162",  L"-set",  L"586",  L"9",     L"-get",
    L"45",      L"465",  L"-mo",  L"373",  L"-div", L"297",  L"585",   L"-rot", L"-rotx", L"212",
    L"434",     L"938",  L"-add", L"116",  L"-rem", L"-adx", L"-mov"};

// xorshift32: the same numbers from the same seed with every compiler and library, which
// std::random's distributions do not promise.
uint32_t next_random(uint32_t* state) {
  uint32_t x = *state;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  *state = x;
  return x;
}

uint32_t random_below(uint32_t* state, uint32_t bound) {
  return next_random(state) % bound;
}

constexpr size_t stream_extension_max = 3;  // letters added to a keyword
constexpr size_t stream_values_max = 2;     // values after one option word
constexpr size_t stream_value_chars = 4;    // up to three digits and the terminator
constexpr size_t stream_word_chars =
    1 + longest_keyword(op_words.data(), op_count) + stream_extension_max + 1;
constexpr size_t stream_argv_capacity = 1 + stream_key_count * (1 + stream_values_max);
constexpr size_t stream_text_capacity =
    stream_key_count * (stream_word_chars + stream_values_max * stream_value_chars);

// The stream's argument vector, its text and its keys, in static storage.
struct varied_stream {
  wchar_t text[stream_text_capacity];
  const wchar_t* argv[stream_argv_capacity];
  const wchar_t* keys[stream_key_count];
};

bool is_op_word(const wchar_t* key) {
  for (const wchar_t* word : op_words) {
    if (wcscmp(key, word) == 0) {
      return true;
    }
  }
  return false;
}

// Writes one key of the stream at `key` (room for stream_word_chars - 1 characters): a keyword
// (45 in 100), a leading part of one, neither empty nor whole (20), a keyword of the same length
// with one character changed (20), or a keyword extended by one to three letters (15). A key the
// runner would take for one of its own options is drawn again: the workload is also a command line
// for kwsel64.
void draw_key(uint32_t* state, wchar_t* key) {
  for (;;) {
    const wchar_t* word = op_words[random_below(state, op_count)];
    size_t len = 0;
    while (word[len] != L'\0') {
      key[len] = word[len];
      ++len;
    }
    uint32_t kind = random_below(state, 100);
    if (kind < 45) {
      key[len] = L'\0';
    } else if (kind < 65) {
      if (len < 2) {
        continue;
      }
      key[1 + random_below(state, static_cast<uint32_t>(len - 1))] = L'\0';
    } else if (kind < 85) {
      size_t at = random_below(state, static_cast<uint32_t>(len));
      key[at] = static_cast<wchar_t>(L'a' + random_below(state, 26));
      key[len] = L'\0';
      if (is_op_word(key)) {
        continue;
      }
    } else {
      size_t extra = 1 + random_below(state, stream_extension_max);
      for (size_t e = 0; e < extra; ++e) {
        key[len++] = static_cast<wchar_t>(L'a' + random_below(state, 26));
      }
      key[len] = L'\0';
    }
    if (kwsel(key, opt_list) == kwsel_none) {
      return;
    }
  }
}

// Fills `out` from the fixed seed; returns the argument count. Each option word is followed by no
// value (60 in 100), one (25) or two (15), each a number below 1000.
int fill_varied_stream(varied_stream* out) {
  uint32_t state = 2463534242u;
  wchar_t* text = out->text;
  int argc = 0;
  out->argv[argc++] = L"kwsel64";
  for (size_t k = 0; k < stream_key_count; ++k) {
    out->argv[argc++] = text;
    out->keys[k] = text + 1;
    *text = L'-';
    draw_key(&state, text + 1);
    while (*text != L'\0') {
      ++text;
    }
    ++text;
    uint32_t draw = random_below(&state, 100);
    int values = draw < 60 ? 0 : draw < 85 ? 1 : 2;
    for (int v = 0; v < values; ++v) {
      out->argv[argc++] = text;
      uint32_t value = random_below(&state, 1000);
      if (value >= 100) {
        *text++ = static_cast<wchar_t>(L'0' + value / 100);
      }
      if (value >= 10) {
        *text++ = static_cast<wchar_t>(L'0' + value / 10 % 10);
      }
      *text++ = static_cast<wchar_t>(L'0' + value % 10);
      *text++ = L'\0';
    }
  }
  return argc;
}

varied_stream stream;
const int stream_argc = fill_varied_stream(&stream);

// The stream's keys with their letters' case varied: a key of the stream is at most
// stream_word_chars - 2 characters after its "-".
struct mixed_case_keys {
  wchar_t text[stream_key_count * (stream_word_chars - 1)];
  const wchar_t* keys[stream_key_count];
};

// Each ASCII letter of each key upper-cased where a draw is odd; every other character kept.
const wchar_t* const* fill_mixed_case(const wchar_t* const* keys, mixed_case_keys* out) {
  uint32_t state = 0x6B776363u;
  wchar_t* text = out->text;
  for (size_t k = 0; k < stream_key_count; ++k) {
    out->keys[k] = text;
    for (const wchar_t* c = keys[k]; *c != L'\0'; ++c) {
      bool upper = *c >= L'a' && *c <= L'z' && (next_random(&state) & 1) != 0;
      *text++ = upper ? static_cast<wchar_t>(*c - L'a' + L'A') : *c;
    }
    *text++ = L'\0';
  }
  return out->keys;
}

mixed_case_keys mixed_case;

template <size_t n>
constexpr named_workload entry(const char* name, const wchar_t* const (&argv)[n]) {
  return named_workload{name, static_cast<int>(n), argv};
}

}  // namespace

const named_workload named_workloads[] = {
    entry("typical", typical),
    entry("first_hit", first_hit),
    entry("last_hit", last_hit),
    entry("misses", misses),
    entry("abbreviations", abbreviations),
    entry("long_mixed", long_mixed),
    named_workload{"stream", stream_argc, stream.argv},
};
const size_t named_workload_count = sizeof named_workloads / sizeof named_workloads[0];

const named_key named_keys[] = {
    {"first", L"add"},
    {"last", L"sub"},
    {"miss", L"sux"},
    {"abbreviation", L"su"},
};
const size_t named_key_count = sizeof named_keys / sizeof named_keys[0];

const wchar_t* const* const stream_keys = stream.keys;
// After the stream, whose keys it copies: initialized in the order of definition.
const wchar_t* const* const stream_keys_any_case = fill_mixed_case(stream.keys, &mixed_case);
