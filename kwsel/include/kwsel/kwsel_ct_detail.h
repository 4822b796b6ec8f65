// kwsel_ct's machinery: the walk that lists a list's distinct leading parts, their packing into
// words, the hash, the placement of the parts in a table, the refusals of a list it cannot take,
// and the match over the table. A user reads kwsel/kwsel_ct.h (the contract, the rules, the
// limits), which includes this file once it has defined them; nothing here is for a user to name.
//
// The answer of kwsel (the first token of which the key is a leading part) depends only on the
// key's first L + 1 characters, L being the longest token: a longer key matches nothing. So the
// compiler lists every distinct leading part of the tokens (the empty key included), each once
// with the first token that has it, walking a trie of the tokens; a whole word (kwsel_exact)
// depends on the key's whole text, so under that rule the parts are the tokens alone. A part's
// characters are packed into 64-bit words at the narrowest width (8, 16 or 32 bits) that holds
// every character of the list, and a two-level hash-and-displace places each part in a slot of its
// own: one hash of the packed words picks a bucket by its top bits, and the bucket's odd multiplier
// places its parts. The hash mixes its upper half into its lower half between words, so that no two
// words' characters can cancel in the bits that pick the bucket and the slot. A match packs the key
// as it reads it, loads one bucket multiplier and one slot, and compares words: a key that is not
// the part stored there selects nothing. A list of a few parts keeps a single bucket, whose
// multiplier is multiplied into the hash's coefficients, and no bucket load.
//
// All but the match runs at compile time, within the compilers' default budgets (kwsel_ct.h says
// how far under them). clang counts statements, so the loops over characters, parts and trials
// take as few statements a step as read clearly: a step's expressions joined by commas, a part's
// words copied in one statement.
#pragma once

#ifndef KWSEL_CT_MAX_LONGEST
#error "include kwsel/kwsel_ct.h, which defines what this file reads, not kwsel_ct_detail.h"
#endif

#include <cstddef>  // size_t
#include <cstdint>
#include <iterator>  // forward_iterator_tag
#include <string_view>
#include <type_traits>
#include <utility>  // index_sequence

// x86-64 alone: every such processor has SSE2, and the packed words leave the vector register by
// a 64-bit move that a 32-bit target lacks (which has SSE2 only under -msse2 anyway); a 32-bit
// build, with or without it, and every other target read a character at a time.
#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>  // the key read sixteen characters at once
#define KWSEL_CT_KEY_VECTORS 1
#endif

#include "kwsel/attributes.h"
#include "kwsel/kwsel.h"  // kwsel_none, kwsel_ambiguous

namespace kwsel_ct_detail {

constexpr size_t single_level_parts = 128;  // up to here one bucket is tried first
constexpr int single_level_trials = 64;     // multipliers tried per table size, one bucket
constexpr int bucket_trials = 4096;         // multipliers tried per bucket, two levels

template <class Char>
constexpr bool is_character =
    std::is_same<Char, char>::value || std::is_same<Char, wchar_t>::value ||
    std::is_same<Char, char16_t>::value || std::is_same<Char, char32_t>::value;

template <const auto& list>
using list_type = std::remove_reference_t<decltype(list)>;

// The element of the list's array, or the list's own type if it is no array.
template <const auto& list>
using element_of = std::remove_const_t<std::remove_extent_t<list_type<list>>>;

template <const auto& list>
constexpr bool is_list = std::is_array<list_type<list>>::value&& is_character<element_of<list>>;

template <bool IsList, class Element>
struct key_character {};

template <class Element>
struct key_character<true, Element> {
  using type = Element;
};

// The key's character type, only for a list of characters: for any other, kwsel_ct's key forms
// drop out, and the form that takes any key gives the one message.
template <const auto& list>
using char_of = typename key_character<is_list<list>, element_of<list>>::type;

// Whether the keys `Key...` are one of kwsel_ct's key forms for `list`: a pointer to the list's
// characters, such a pointer and a length, or a string view of them. Where they are not (a wide
// key for a list of char, say), the form that takes any key gives the one message instead of
// every form's failed deduction.
template <bool IsList, class Char, class... Key>
struct key_forms {
  static constexpr bool take = false;
};

template <class Char, class Key>
struct key_forms<true, Char, Key> {
  static constexpr bool take = std::is_convertible<const Key&, const Char*>::value ||
                               std::is_convertible<const Key&, std::basic_string_view<Char>>::value;
};

template <class Char, class Key, class Length>
struct key_forms<true, Char, Key, Length> {
  static constexpr bool take = std::is_convertible<const Key&, const Char*>::value &&
                               std::is_convertible<const Length&, size_t>::value;
};

template <const auto& list, class... Key>
constexpr bool takes_key = key_forms<is_list<list>, element_of<list>, Key...>::take;

// Whether the list's first character can be read at compile time, asked in a template argument,
// where a read that is no constant expression only drops the specialization: so an array not
// declared constexpr gets the refusal's message rather than an error from every walk. Asked so,
// g++ too refuses a const array that is not constexpr, which it would otherwise read and clang
// not: the list compiles with both or with neither.
template <class Value>
constexpr bool read_as_constant(Value) {
  return true;
}

template <const auto& list, class = void>
constexpr bool is_constant_list = false;

template <const auto& list>
constexpr bool is_constant_list<list, std::enable_if_t<read_as_constant(list[0])>> = true;

// Characters are compared and hashed by code value, as unsigned numbers.
template <class Char>
using unsigned_of = std::make_unsigned_t<Char>;

template <class Char>
constexpr uint32_t code_of(Char c) {
  return static_cast<uint32_t>(static_cast<unsigned_of<Char>>(c));
}

// A-Z to a-z, nothing else.
constexpr uint32_t fold(uint32_t c) {
  return c - 0x41u < 26u ? c + 0x20u : c;
}

// fold() of every 8-bit code, so that a key packed at 8 bits is folded by one load a character.
struct fold_table {
  uint8_t at[256];
};

constexpr fold_table make_fold_table() {
  fold_table t{};
  for (uint32_t c = 0; c < 256; ++c) {
    t.at[c] = static_cast<uint8_t>(fold(c));
  }
  return t;
}

inline constexpr fold_table byte_folding = make_fold_table();

// Under kwsel_fold_case the list is read folded: a copy folded once, before anything reads it.
template <class Char, size_t N>
struct folded_list {
  Char at[N];
};

template <class Char, size_t N>
constexpr folded_list<Char, N> fold_list(const Char (&list)[N]) {
  folded_list<Char, N> out{};
  for (size_t i = 0; i < N; ++i) {
    out.at[i] = code_of(list[i]) - 0x41u < 26u ? static_cast<Char>(list[i] + 0x20) : list[i];
  }
  return out;
}

template <const auto& list, bool Fold>
struct list_text {
  static constexpr const auto& at = list;
};

template <const auto& list>
struct list_text<list, true> {
  static constexpr auto copy = fold_list(list);
  static constexpr const auto& at = copy.at;
};

struct list_shape {
  bool terminated;  // a NUL ends the array; the list is the text before the first one
  size_t length;
  size_t tokens;
  size_t longest;
  uint32_t top_code;  // the largest character code of any token
};

// Tokens as the walker sees them: an empty list has none, empty tokens keep their places, and a
// separator at the end adds no token.
template <class Char, size_t N>
constexpr list_shape measure(const Char (&list)[N]) {
  list_shape s{false, 0, 0, 0, 0};
  size_t run = 0;
  for (; s.length < N && list[s.length] != Char(0); ++s.length) {
    if (list[s.length] == Char('|')) {
      ++s.tokens;
      s.longest = run > s.longest ? run : s.longest;
      run = 0;
    } else {
      ++run;
      s.top_code = code_of(list[s.length]) > s.top_code ? code_of(list[s.length]) : s.top_code;
    }
  }
  s.terminated = s.length < N;
  if (s.length > 0 && list[s.length - 1] != Char('|')) {
    ++s.tokens;
    s.longest = run > s.longest ? run : s.longest;
  }
  return s;
}

// Most lists packed at 8 bits are folded with no step a character: a letter's two cases differ in
// bit 5 alone, so the parts are packed with bit 5 of every character cleared, and so is the key,
// one AND a word before the hash. That is exact for the keys whose characters lie within
// [low, top], `low` being the lowest code that folds to a character of the list and `top` the
// highest of them (a key with another selects nothing, the test kwsel_ct makes anyway): provided
// that neither the space (which would clear to the zero after a key's end) nor the other half of a
// non-letter of the list ('{' for '[', '`' for '@') lies within it. Another list is folded a
// character at a time, through byte_folding.
constexpr uint32_t case_bit = 0x20;
constexpr uint64_t case_blind = ~(0x0101'0101'0101'0101ull * case_bit);

struct blind_fit {
  bool fits;
  uint32_t low;
};

template <class Char, size_t N>
constexpr blind_fit case_blind_fit(const Char (&folded)[N], const list_shape& shape) {
  bool non_letter[256] = {};
  uint32_t low = shape.top_code;
  for (size_t i = 0; i < shape.length; ++i) {
    const uint32_t c = code_of(folded[i]) & 0xFF;  // at 8 bits, the code itself
    const bool letter = c - 0x61u < 26u;
    const uint32_t lowest = letter ? c - case_bit : c;  // the lowest code that folds to c
    if (folded[i] != Char('|')) {
      low = lowest < low ? lowest : low;
      non_letter[c] = non_letter[c] || !letter;
    }
  }
  const auto within = [&](uint32_t c) { return c - low <= shape.top_code - low; };
  bool fits = !within(0x20);
  for (uint32_t c = 0; c < 256; ++c) {
    fits = fits && !(non_letter[c] && within(c ^ case_bit));
  }
  return blind_fit{fits, low};
}

constexpr unsigned ceil_log2(size_t n) {
  unsigned bits = 0;
  while ((size_t{1} << bits) < n) {
    ++bits;
  }
  return bits;
}

// The packing: `width` bits per character, 64 / width characters per word, the first character
// in the lowest bits. A character of the list is never 0, so the packed words alone tell every
// text from every other, its length included.
constexpr unsigned width_for(uint32_t top_code) {
  return top_code <= 0xFF ? 8 : top_code <= 0xFFFF ? 16 : 32;
}

constexpr size_t words_for(size_t longest, unsigned width) {
  return longest * width <= 64 ? 1 : (longest * width + 63) / 64;
}

// The answer shares the last word with the text when the text leaves 32 bits of it free.
constexpr bool answer_in_last_word(size_t longest, unsigned width) {
  return longest * width - (words_for(longest, width) - 1) * 64 <= 32;
}

// The numbers the hash and the placement try come from fixed sequences, so every build finds the
// same tables. Two generators, each where it pays. splitmix64 (next_random) gives the numbers
// whose every bit counts: the first-level hash's coefficients and the single bucket's multiplier
// (which over one word has all 64 bits), a few at a time. The two-level placement tries up to
// bucket_trials multipliers in each bucket, of 32 bits: there a 64-bit linear congruential step
// costs one statement a number (steps, see above), and its upper half is good enough for a
// multiplier (the lower bits of such a sequence repeat with short periods, so they are dropped).
// The placement starts from seed ^ 0x5bd1e995u, not from seed: from the seed itself the single
// bucket's first multiplier would be the hash's first coefficient over again (or its top bits).
// Any other start would do as well; this one stays because the tables found, and so the code
// measured, depend on it.
constexpr uint64_t next_random(uint64_t* state) {
  uint64_t z = (*state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

constexpr uint64_t seed = 0x6B77'7365'6C5F'6374ull;

// The first-level hash: the offset (so the empty key does not always land in slot 0), then each
// packed word times its own odd multiplier added in turn, the sum's upper half mixed into its
// lower half before the next word. A product carries a word's characters only upward, and a
// word's top character sits in the top bits already: summed alone, two words' top characters
// could cancel there (the top bytes of "channel?" and "setting?" give at most 256 sums, whatever
// the multipliers), leaving two parts one hash. Mixed, an earlier word's top bits reach the low
// bits before the next word is added, and every step is a bijection of the running hash. The
// length adds nothing: no character is 0, so the packed words already tell every length apart.
//
//   h = offset; h = mix_halves(h + w[0] * m[0]); ... h = mix_halves(h + w[W-2] * m[W-2]); h +=
//   w[W-1] * m[W-1]
//
// mix_halves undoes itself (the shift by 32 leaves the upper half as it was), so the zero words
// after a short part mix the hash once or not at all.
constexpr uint64_t mix_halves(uint64_t h) {
  return h ^ (h >> 32);
}

// The hash of a part whose last nonzero word is word `at` of `words`: `sum` is the running hash
// with that word added, before the mixing of the zero words after it.
constexpr uint64_t after_zero_words(uint64_t sum, size_t at, size_t words) {
  return (words - 1 - at) % 2 != 0 ? mix_halves(sum) : sum;
}

// The first-level hash's coefficients: a multiplier per word and the offset.
template <size_t Words>
struct hash_coefficients {
  uint64_t word_mult[Words];
  uint64_t offset;
};

template <size_t Words>
constexpr hash_coefficients<Words> make_hash_coefficients() {
  hash_coefficients<Words> out{};
  uint64_t state = seed;
  for (size_t j = 0; j < Words; ++j) {
    out.word_mult[j] = next_random(&state) | 1u;
  }
  out.offset = next_random(&state) | 1u;
  return out;
}

template <size_t Words>
struct part {
  uint64_t word[Words];
  uint64_t hash;
  int answer;
};

template <size_t Words, size_t Bound>
struct part_list {
  part<Words> at[Bound > 0 ? Bound : 1];
  size_t count;
  int unselectable;  // the first token no key selects under the rule, or -1
};

// The trie distinct_parts walks: its edges (parent node, character) -> child in an
// open-addressed table at most half full (Bound is the most nodes it can have), and under
// kwsel_unique two marks a node.
template <size_t Bound, bool Unique>
struct trie {
  static constexpr unsigned edge_bits = ceil_log2(Bound) + 1;
  static constexpr size_t edge_slots = size_t{1} << edge_bits;
  uint64_t edge[edge_slots];        // parent node << 32 | character
  uint32_t child[edge_slots];       // 0: an empty entry (the root is nobody's child)
  uint32_t nodes;                   // the root is node 0
  bool shared[Unique ? Bound : 1];  // a later token passes through
  int ends[Unique ? Bound : 1];     // the first token ending here, plus 1; 0: none
};

// Under kwsel_unique, a part's answer from the marks of its node: the first token that ends there
// (the key equals it), else kwsel_ambiguous where two tokens or more pass, else the one token
// that has the part. The empty key is the root's part, led by every token.
template <size_t Words, size_t Bound, bool Unique>
constexpr void settle_unique_answers(trie<Bound, Unique>* t, size_t tokens,
                                     part_list<Words, Bound>* out) {
  t->shared[0] = tokens > 1;
  for (size_t n = 0; n < out->count; ++n) {
    out->at[n].answer = t->ends[n] != 0 ? t->ends[n] - 1
                        : t->shared[n]  ? kwsel_ambiguous
                                        : out->at[n].answer;
  }
}

// Each distinct leading part once, with the first token that has it, in list order: the tokens
// walk the trie, and a part is new where a token first leaves it. Bound is the list's length + 1,
// the number of parts counted per token. A part's index is its node's. Under kwsel_unique the
// walk also marks the nodes a later token passes through (led by two tokens or more) and the
// first token that ends at each node, and the answers follow from them. Either rule's answer for
// a token's whole text is that token unless no key selects it (a duplicate, or under kwsel_first
// a leading part of an earlier token). A character is packed with the bits `kept` (all, or all
// but bit 5 where the case is folded in the lookup).
template <size_t Words, unsigned Width, size_t Bound, bool Unique, class Char, size_t N>
constexpr part_list<Words, Bound> distinct_parts(const Char (&list)[N], const list_shape& shape,
                                                 const hash_coefficients<Words>& coefficients,
                                                 uint32_t kept) {
  constexpr size_t per_word = 64 / Width;
  constexpr bool unique = Unique;
  using walked = trie<Bound, unique>;
  part_list<Words, Bound> out{};
  out.unselectable = -1;
  if (shape.tokens == 0) {
    return out;
  }
  walked t{};
  out.at[out.count++] =
      part<Words>{{}, after_zero_words(coefficients.offset, 0, Words), 0};  // the empty key
  size_t i = 0;
  for (int token = 0; static_cast<size_t>(token) < shape.tokens; ++token, ++i) {
    part<Words> p{{}, 0, token};
    uint64_t before = coefficients.offset;  // the hash of the words before the current one, mixed
    uint32_t node = 0;
    uint64_t edge = 0, e = 0;
    // This loop runs once a character of the list, and clang counts its compile-time cost in
    // statements: so a step's expressions are joined by commas, four statements a character and
    // one a probe of the edge table. The character's place: word `at`, `within` characters in.
    for (size_t at = 0, within = 0; i < shape.length && list[i] != Char('|');
         ++i, at += ++within == per_word, within %= per_word) {
      edge = uint64_t{node} << 32 | code_of(list[i]),
      e = (edge * 0x9E3779B97F4A7C15ull) >> (64 - walked::edge_bits),
      before = within == 0 && at > 0
                   ? mix_halves(before + p.word[at - 1] * coefficients.word_mult[at - 1])
                   : before,
      p.word[at] |= uint64_t{code_of(list[i]) & kept} << (Width * within);
      while (t.child[e] != 0 && t.edge[e] != edge)
        e = (e + 1) & (walked::edge_slots - 1);
      // Down the trie (a node a later token passes through is led by two tokens or more), or a
      // new part where the token leaves it (its later characters land here too).
      t.child[e] != 0 ? void((node = t.child[e], unique && (t.shared[node] = true)))
                      : void((t.edge[e] = edge, t.child[e] = node = ++t.nodes,
                              p.hash = after_zero_words(
                                  before + p.word[at] * coefficients.word_mult[at], at, Words),
                              out.at[out.count++] = p));
    }
    // One statement a token.
    if (unique ? t.ends[node] != 0 : out.at[node].answer != token) {
      out.unselectable = out.unselectable < 0 ? token : out.unselectable;
    } else if (unique) {
      t.ends[node] = token + 1;
    }
  }
  // Past the limit of parts the list is refused anyway: its answers are not worth the steps.
  if constexpr (unique) {
    if (out.count <= kwsel_ct_max_parts) {
      settle_unique_answers(&t, shape.tokens, &out);
    }
  }
  return out;
}

// Where a part goes: its hash's top bits pick a bucket (none when there is one), the bucket's odd
// multiplier times the hash gives the slot by its top bits.
struct table_layout {
  unsigned bucket_bits;  // 0: a single bucket
  unsigned slot_bits;
};

constexpr table_layout two_level_layout(size_t parts) {
  // Buckets of about three parts, slots at most 80% full.
  return table_layout{ceil_log2((parts + 2) / 3) > 0 ? ceil_log2((parts + 2) / 3) : 1,
                      ceil_log2(parts + parts / 4 + 1)};
}

template <size_t Buckets>
struct placement {
  bool found;
  table_layout layout;
  uint64_t bucket_mult[Buckets];  // the single bucket's multiplier has all 64 bits
};

// A hash's high bits as an index. A template, so that where size_t is uint64_t g++ sees no
// useless cast (-Wuseless-cast), and where it is 32 bits the narrowing is explicit.
template <class Hash>
constexpr size_t to_size(Hash bits) {
  return static_cast<size_t>(bits);
}

constexpr size_t bucket_of(uint64_t hash, unsigned bucket_bits) {
  return bucket_bits == 0 ? 0 : to_size(hash >> (64 - bucket_bits));
}

constexpr size_t slot_of(uint64_t hash, uint64_t mult, unsigned slot_bits) {
  return to_size((hash * mult) >> (64 - slot_bits));
}

// The hash of a text's packed words, as the match computes it.
template <size_t Words>
constexpr uint64_t hash_of(const uint64_t (&word)[Words], const hash_coefficients<Words>& k) {
  uint64_t h = k.offset;
  for (size_t j = 0; j + 1 < Words; ++j) {
    h = mix_halves(h + word[j] * k.word_mult[j]);
  }
  return h + word[Words - 1] * k.word_mult[Words - 1];
}

template <size_t Words>
constexpr bool same_words(const uint64_t (&a)[Words], const uint64_t (&b)[Words]) {
  bool same = true;
  for (size_t j = 0; j < Words; ++j) {
    same = same && a[j] == b[j];
  }
  return same;
}

// Under kwsel_exact the table holds each distinct token once, with the first token that is it,
// and no other leading part but the empty key: that one keeps a slot of its own, answering the
// first empty token or nothing, so that no empty slot (all zeros, the empty key's packing) answers
// for it. A repeated token is found by its hash in an open-addressed table of the parts so far.
template <size_t Words, unsigned Width, size_t Bound, class Char, size_t N>
constexpr part_list<Words, Bound> whole_tokens(const Char (&list)[N], const list_shape& shape,
                                               const hash_coefficients<Words>& coefficients,
                                               uint32_t kept) {
  constexpr unsigned seen_bits = ceil_log2(Bound) + 1;
  constexpr size_t seen_slots = size_t{1} << seen_bits;
  constexpr size_t per_word = 64 / Width;
  part_list<Words, Bound> out{};
  out.unselectable = -1;
  if (shape.tokens == 0) {
    return out;
  }
  size_t seen[seen_slots] = {};  // a part's index plus 1, by its hash's top bits; 0: none
  part<Words> p{{}, 0, kwsel_none};
  p.hash = hash_of(p.word, coefficients);
  out.at[out.count++] = p;
  seen[to_size(p.hash >> (64 - seen_bits))] = 1;
  size_t i = 0;
  for (int token = 0; static_cast<size_t>(token) < shape.tokens; ++token, ++i) {
    p = part<Words>{{}, 0, token};
    for (size_t at = 0; i < shape.length && list[i] != Char('|'); ++i, ++at) {
      p.word[at / per_word] |= uint64_t{code_of(list[i]) & kept} << (Width * (at % per_word));
    }
    p.hash = hash_of(p.word, coefficients);
    size_t s = to_size(p.hash >> (64 - seen_bits));
    while (seen[s] != 0 && !same_words(out.at[seen[s] - 1].word, p.word)) {
      s = (s + 1) & (seen_slots - 1);
    }
    if (seen[s] == 0) {
      seen[s] = out.count + 1;
      out.at[out.count++] = p;
    } else if (out.at[seen[s] - 1].answer == kwsel_none) {
      out.at[seen[s] - 1].answer = token;  // the first empty token
    } else if (out.unselectable < 0) {
      out.unselectable = token;
    }
  }
  return out;
}

// One bucket: a multiplier under which every part of a few finds a free slot of its own. Over
// one word it is multiplied into the hash's coefficients and has all 64 bits; over more, the match
// multiplies the hash by it, so it is below 2^31, an immediate operand of the multiplication.
template <size_t Words, size_t Bound, size_t Slots>
constexpr bool single_level(const part_list<Words, Bound>& parts, unsigned slot_bits,
                            uint64_t* state, uint64_t* mult) {
  for (int trial = 0; trial < single_level_trials; ++trial) {
    *mult = (Words == 1 ? next_random(state) : next_random(state) >> 33) | 1u;
    bool taken[Slots] = {};
    size_t i = 0;
    for (; i < parts.count; ++i) {
      size_t s = slot_of(parts.at[i].hash, *mult, slot_bits);
      if (taken[s]) {
        break;
      }
      taken[s] = true;
    }
    if (i == parts.count) {
      return true;
    }
  }
  return false;
}

// The smallest table, from ceil_log2(count) + 1 bits up, in which one bucket places the parts.
template <size_t Buckets, size_t Words, size_t Bound>
constexpr placement<Buckets> place_in_one_bucket(const part_list<Words, Bound>& parts,
                                                 uint64_t* state) {
  constexpr size_t small_bits = ceil_log2(single_level_parts) + 3;
  placement<Buckets> out{};
  for (unsigned bits = ceil_log2(parts.count) + 1; bits <= small_bits && !out.found; ++bits) {
    out.layout = table_layout{0, bits};
    out.found = single_level<Words, Bound, size_t{1} << small_bits>(parts, bits, state,
                                                                    &out.bucket_mult[0]);
  }
  return out;
}

// The parts' hashes grouped by bucket, and the buckets in order of size, largest first.
template <size_t Buckets, size_t Count, size_t Slots>
struct bucket_work {
  size_t size[Buckets];
  size_t first[Buckets + 1];  // a bucket's members are hash[first[b] .. first[b + 1])
  uint64_t hash[Count > 0 ? Count : 1];
  size_t order[Buckets];
  size_t by_size[Count + 2];
  bool taken[Slots];  // the slots of the buckets placed so far
};

template <size_t Buckets, size_t Count, size_t Slots, size_t Words, size_t Bound>
constexpr bucket_work<Buckets, Count, Slots> group_by_bucket(const part_list<Words, Bound>& parts,
                                                             table_layout layout) {
  bucket_work<Buckets, Count, Slots> work{};
  const unsigned bucket_shift = 64 - layout.bucket_bits;
  const size_t buckets = size_t{1} << layout.bucket_bits;
  for (size_t i = 0; i < parts.count; ++i) {
    ++work.size[parts.at[i].hash >> bucket_shift];
  }
  for (size_t b = 0; b < buckets; ++b) {
    work.first[b + 1] = work.first[b] + work.size[b];
    ++work.by_size[work.size[b]];
  }
  size_t fill[Buckets] = {};
  for (size_t i = 0; i < parts.count; ++i) {
    size_t b = to_size(parts.at[i].hash >> bucket_shift);
    work.hash[work.first[b] + fill[b]++] = parts.at[i].hash;
  }
  // Counting sort of the buckets by size, largest first.
  for (size_t size = Count + 1, next = 0; size-- > 0;) {
    size_t count = work.by_size[size];
    work.by_size[size] = next;
    next += count;
  }
  for (size_t b = 0; b < buckets; ++b) {
    work.order[work.by_size[work.size[b]]++] = b;
  }
  return work;
}

// Two levels: the buckets in order of size, largest first, each with the first multiplier of the
// fixed sequence under which its parts find free slots, distinct from one another. The
// multipliers are the upper halves of the linear congruential sequence from `state`, made odd.
template <size_t Buckets, size_t Count, size_t Words, size_t Bound>
constexpr placement<Buckets> place_in_buckets(const part_list<Words, Bound>& parts,
                                              uint64_t state) {
  constexpr size_t slots = size_t{1} << two_level_layout(Count).slot_bits;
  placement<Buckets> out{};
  out.layout = two_level_layout(parts.count);
  const unsigned slot_shift = 64 - out.layout.slot_bits;
  const size_t buckets = size_t{1} << out.layout.bucket_bits;
  bucket_work<Buckets, Count, slots> work =
      group_by_bucket<Buckets, Count, slots>(parts, out.layout);
  for (size_t k = 0; k < buckets && work.size[work.order[k]] != 0; ++k) {
    const size_t b = work.order[k], first = work.first[b], end = work.first[b + 1];
    size_t m = first;
    uint64_t mult = 0;
    for (int trial = 0; trial < bucket_trials && m != end; ++trial) {
      mult = ((state = state * 6364136223846793005ull + 1442695040888963407ull) >> 32) | 1u;
      for (m = first; m != end && !work.taken[(work.hash[m] * mult) >> slot_shift]; ++m) {
        work.taken[(work.hash[m] * mult) >> slot_shift] = true;
      }
      for (size_t u = first; m != end && u < m; ++u) {
        work.taken[(work.hash[u] * mult) >> slot_shift] = false;
      }
    }
    if (m != end) {
      return out;  // two parts of equal hash, or a table too full: not found
    }
    out.bucket_mult[b] = mult;
  }
  out.found = true;
  return out;
}

// The placement of the parts: none to place, a few in one bucket where one bucket places them,
// else two levels, which go on from where the one bucket's trials left the sequence.
template <size_t Buckets, size_t Count, size_t Words, size_t Bound>
constexpr placement<Buckets> place(const part_list<Words, Bound>& parts) {
  uint64_t state = seed ^ 0x5bd1e995u;
  if (parts.count == 0) {
    placement<Buckets> none{};
    none.found = true;
    none.layout = table_layout{0, 1};
    return none;
  }
  if (parts.count <= single_level_parts) {
    const placement<Buckets> one = place_in_one_bucket<Buckets>(parts, &state);
    if (one.found) {
      return one;
    }
  }
  return place_in_buckets<Buckets, Count>(parts, state);
}

// A slot: the packed text and the answer, 16 bytes for up to 12 characters of 8 bits. The
// answer sits beside the last word's lower half when the text leaves its upper half free, so the
// compare and the answer are two 32-bit loads. An empty slot is all zeros: only the empty key packs
// to zero words, and it has a slot of its own.
template <size_t WholeWords, bool Shared>
struct slot_entry {
  uint64_t word[WholeWords];  // the words the text fills beyond their lower halves
  uint32_t last;
  int32_t answer;
};

template <>
struct slot_entry<0, true> {
  uint32_t last;
  int32_t answer;
};

template <size_t WholeWords>
struct slot_entry<WholeWords, false> {
  uint64_t word[WholeWords];
  int64_t answer;
};

template <size_t WholeWords, bool Shared, size_t Slots>
struct slot_table {
  slot_entry<WholeWords, Shared> at[Slots];
};

// How a key's characters are folded under kwsel_fold_case: one at a time as they are read
// (key_code), or by words, bit 5 of every packed word cleared in the lookup (case_blind).
enum class key_folding { none, by_character, by_words };

// The walks of the list as the rule reads it (folded under kwsel_fold_case), evaluated only where
// the checks before them hold, so that no list (a pointer, an array of numbers or of arrays) is a
// hard error inside them.
template <const auto& list, bool Within, bool Fold>
constexpr list_shape shape_of() {
  if constexpr (Within) {
    return measure(list_text<list, Fold>::at);
  } else {
    return list_shape{};
  }
}

template <const auto& list, bool Within>
constexpr blind_fit case_blind_fit_of(const list_shape& shape) {
  if constexpr (Within) {
    return case_blind_fit(list_text<list, true>::at, shape);
  } else {
    return blind_fit{false, 0};
  }
}

template <const auto& list, bool Within, bool Fold, size_t Words, unsigned Width, size_t Bound,
          bool Unique, bool Exact>
constexpr part_list<Words, Bound> parts_of(const list_shape& shape,
                                           const hash_coefficients<Words>& coefficients,
                                           uint32_t kept) {
  if constexpr (Within && Exact) {
    return whole_tokens<Words, Width, Bound>(list_text<list, Fold>::at, shape, coefficients, kept);
  } else if constexpr (Within) {
    return distinct_parts<Words, Width, Bound, Unique>(list_text<list, Fold>::at, shape,
                                                       coefficients, kept);
  } else {
    return part_list<Words, Bound>{};
  }
}

// Every rule is read here and nowhere else: whether kwsel_ct takes it, and what it asks for. A
// new rule adds its bit to kwsel_rule (kwsel/kwsel_ct.h) and to `known` below, a field here if
// the machinery must tell it, and where it cannot combine with another rule, the test of their
// bits in `taken` (with a message of its own in `refusal`), so that kwsel_ct_fits and the refusal
// agree on it.
struct rule_reading {
  bool known;   // a kwsel_rule of known bits
  bool taken;   // known, in no refused combination
  bool unique;  // kwsel_unique
  bool folds;   // kwsel_fold_case
  bool exact;   // kwsel_exact
};

template <class Rule>
constexpr rule_reading read_rule(Rule rule) {
  if constexpr (std::is_same<Rule, kwsel_rule>::value) {
    constexpr unsigned known = kwsel_unique | kwsel_fold_case | kwsel_exact;
    const unsigned bits = static_cast<unsigned>(rule);
    const bool of_known_bits = (bits & ~known) == 0;
    const bool unique = (bits & kwsel_unique) != 0;
    const bool exact = (bits & kwsel_exact) != 0;
    // A whole word is no abbreviation: kwsel_exact leaves out what kwsel_unique selects.
    const bool refused_combination = unique && exact;
    return rule_reading{of_known_bits, of_known_bits && !refused_combination, unique,
                        (bits & kwsel_fold_case) != 0, exact};
  } else {
    return rule_reading{false, false, false, false, false};  // a number, a bool: a rule misspelled
  }
}

// What the compile-time walks find in `list` under `Rule`, each step only where the checks before
// it hold: the refusals and kwsel_ct_fits read the checks, the compiled form the rest.
template <const auto& list, auto Rule = kwsel_first>
struct analysis {
  static constexpr rule_reading rule = read_rule(Rule);
  static constexpr bool takes_type = is_list<list>;
  static constexpr bool constant = takes_type && is_constant_list<list>;
  static constexpr size_t array_length =
      takes_type ? sizeof list / sizeof(std::remove_extent_t<list_type<list>>) : 0;
  // Checked before anything reads the list, so an overlong one, or one under a rule refused,
  // costs no evaluation.
  static constexpr bool within_array =
      rule.taken && constant && array_length <= kwsel_ct_max_list_array;
  // The list as the walks read it: folded under kwsel_fold_case.
  static constexpr bool folds = rule.folds;
  static constexpr list_shape shape = shape_of<list, within_array, folds>();
  static constexpr bool within_shape =
      within_array && shape.terminated && shape.longest <= kwsel_ct_max_longest;
  static constexpr size_t longest = within_shape ? shape.longest : 0;
  static constexpr unsigned width = width_for(shape.top_code);
  // Only a list packed at 8 bits may be folded by clearing bit 5 (see case_blind).
  static constexpr blind_fit blind =
      case_blind_fit_of<list, (folds && within_shape && width == 8)>(shape);
  static constexpr key_folding folding = !folds       ? key_folding::none
                                         : blind.fits ? key_folding::by_words
                                                      : key_folding::by_character;
  static constexpr uint32_t kept = folding == key_folding::by_words ? ~case_bit : ~uint32_t{0};
  static constexpr size_t words = words_for(longest, width);
  static constexpr hash_coefficients<words> coefficients = make_hash_coefficients<words>();
  // Parts: at most one a character of the list and the empty key; under kwsel_exact one a token
  // and the empty key.
  static constexpr size_t bound = !within_shape ? 0
                                  : rule.exact  ? shape.tokens + 1
                                                : shape.length + 1;
  static constexpr part_list<words, bound> parts =
      parts_of<list, within_shape, folds, words, width, bound, rule.unique, rule.exact>(
          shape, coefficients, kept);
  static constexpr bool within_parts = within_shape && parts.count <= kwsel_ct_max_parts;
  static constexpr size_t buckets =
      within_parts && parts.count > 0 ? size_t{1} << two_level_layout(parts.count).bucket_bits : 1;
  static constexpr placement<buckets> placed =
      within_parts ? place<buckets, parts.count>(parts) : placement<buckets>{};
  static constexpr bool fits = within_parts && placed.found;
};

// A static_assert's message takes only literals: the limits are spelled into it from their macros.
#define KWSEL_CT_TEXT(...) #__VA_ARGS__
#define KWSEL_CT_STRING(...) KWSEL_CT_TEXT(__VA_ARGS__)

// What a list kwsel_ct cannot take gets: the first of these messages that applies, and no error
// from inside the machinery, which reads the list only once the checks before it hold.
template <const auto& list, auto Rule>
struct refusal {
  using analysed = analysis<list, Rule>;
  static_assert(analysed::rule.known,
                "kwsel_ct: the rule is kwsel_first, kwsel_unique or kwsel_exact, each alone or "
                "with kwsel_fold_case combined by |");
  static_assert(!analysed::rule.known || analysed::rule.taken,
                "kwsel_ct: kwsel_exact does not combine with kwsel_unique (a whole word is no "
                "abbreviation)");
  static_assert(!analysed::rule.taken || analysed::takes_type,
                "kwsel_ct: the list must be a constexpr array of char, wchar_t, char16_t or "
                "char32_t");
  static_assert(!analysed::rule.taken || !analysed::takes_type || analysed::constant,
                "kwsel_ct: the list must be declared constexpr (const is not enough)");
  static_assert(!analysed::rule.taken || !analysed::constant || analysed::within_array,
                "kwsel_ct: the list's array is longer than the " KWSEL_CT_STRING(
                    KWSEL_CT_MAX_LIST_ARRAY) " characters it handles");
  static_assert(!analysed::within_array || analysed::shape.terminated,
                "kwsel_ct: the list must end with a NUL character");
  static_assert(!analysed::within_array || analysed::shape.longest <= kwsel_ct_max_longest,
                "kwsel_ct: a token of the list is longer than the " KWSEL_CT_STRING(
                    KWSEL_CT_MAX_LONGEST) " characters it handles");
  static_assert(!analysed::within_shape || analysed::within_parts,
                "kwsel_ct: the list has more distinct leading parts than the " KWSEL_CT_STRING(
                    KWSEL_CT_MAX_PARTS) " it handles");
  static_assert(!analysed::within_parts || analysed::placed.found,
                "kwsel_ct: no collision-free hash found for this list; shorten it or split it");
};

#undef KWSEL_CT_STRING
#undef KWSEL_CT_TEXT

// The match's coefficients: the first-level hash's, with a single bucket's multiplier multiplied
// into them where the match has one word to hash, so that it needs no multiplication of its own.
template <size_t Words>
constexpr hash_coefficients<Words> with_bucket_mult(hash_coefficients<Words> k, uint64_t mult) {
  for (uint64_t& m : k.word_mult) {
    m *= mult;
  }
  k.offset *= mult;
  return k;
}

// The words in one statement, which clang counts as one step, not one a word: so a part of 32
// words costs the table no more steps than one of a word.
template <size_t... J>
constexpr void copy_words(uint64_t* to, const uint64_t* from, std::index_sequence<J...>) {
  ((to[J] = from[J]), ...);
}

// The bucket multipliers as the match loads them: 32 bits each, and none for a single bucket,
// whose multiplier the match takes from the placement as a constant.
template <size_t Count>
struct multipliers {
  uint32_t at[Count];
};

template <size_t Count, size_t Buckets>
constexpr multipliers<Count> narrow_multipliers(const placement<Buckets>& placed, bool single) {
  multipliers<Count> m{};
  for (size_t b = 0; !single && b < Count; ++b) {
    m.at[b] = static_cast<uint32_t>(placed.bucket_mult[b]);
  }
  return m;
}

// The compiled form of `list` under `Rule`: the tables and the match. Its base states the
// messages of a list it cannot take, before any member here is evaluated.
template <const auto& list, auto Rule = kwsel_first>
struct compiled : refusal<list, Rule> {
  using analysed = analysis<list, Rule>;
  using Char = char_of<list>;

  static constexpr size_t longest = analysed::longest;
  static constexpr unsigned width = analysed::width;
  static constexpr size_t words = analysed::words;
  static constexpr size_t per_word = 64 / width;
  static constexpr bool shared = answer_in_last_word(longest, width);
  static constexpr size_t whole_words = shared ? words - 1 : words;
  static constexpr bool single = analysed::placed.layout.bucket_bits == 0;
  static constexpr unsigned bucket_bits = analysed::placed.layout.bucket_bits;
  static constexpr unsigned slot_bits = analysed::placed.layout.slot_bits;
  static constexpr size_t slots = size_t{1} << slot_bits;
  static constexpr bool empty = analysed::parts.count == 0;
  static constexpr uint32_t top_code = analysed::shape.top_code;
  static constexpr int unselectable = analysed::parts.unselectable;
  static constexpr key_folding folding = analysed::folding;
  static constexpr uint32_t low_code = analysed::blind.low;

  // One bucket over one word: its multiplier multiplied into the first-level hash's multipliers.
  static constexpr bool mult_in_coefficients = single && words == 1;
  static constexpr hash_coefficients<words> coefficients =
      mult_in_coefficients
          ? with_bucket_mult(analysed::coefficients, analysed::placed.bucket_mult[0])
          : analysed::coefficients;
  // Every part in the slot its placement gives it: its words stored whole, its last word's lower
  // half beside the answer where the text leaves the upper half free. A member, reading the
  // parts and the layout as constants: through parameters g++ counts more operations a part.
  static constexpr slot_table<whole_words, shared, slots> fill_slots() {
    slot_table<whole_words, shared, slots> t{};
    for (size_t i = 0; i < analysed::parts.count; ++i) {
      const part<words>& p = analysed::parts.at[i];
      auto& slot = t.at[slot_of(
          p.hash, analysed::placed.bucket_mult[bucket_of(p.hash, bucket_bits)], slot_bits)];
      if constexpr (whole_words > 0) {
        copy_words(slot.word, p.word, std::make_index_sequence<whole_words>());
      }
      if constexpr (shared) {
        slot.last = static_cast<uint32_t>(p.word[words - 1]);
      }
      slot.answer = p.answer;
    }
    return t;
  }
  static constexpr slot_table<whole_words, shared, slots> table = fill_slots();
  static constexpr size_t loaded_mults = single ? 1 : analysed::buckets;
  static constexpr multipliers<loaded_mults> mults =
      narrow_multipliers<loaded_mults>(analysed::placed, single);

  // Whether a key character can be one of a token's: not 0, not above the largest code of the
  // list (so never wider than the packing). A character type no wider than the packing needs
  // only the test for 0. Folded in the lookup, not below the lowest code that folds to one.
  KWSEL_ALWAYS_INLINE static constexpr bool in_list(uint32_t c) {
    if constexpr (folding == key_folding::by_words) {
      return c - low_code <= top_code - low_code;
    } else if constexpr (width < 8 * sizeof(Char)) {
      return c - 1 < top_code;
    } else {
      return c != 0;
    }
  }

  // A key character folded as the list was, once it is known to be in_list: at 8 bits through the
  // table, one load a character, unless the lookup folds it (case_blind).
  KWSEL_ALWAYS_INLINE static constexpr uint32_t key_code(uint32_t c) {
    if constexpr (folding != key_folding::by_character) {
      return c;
    } else if constexpr (width == 8) {
      return byte_folding.at[c];
    } else {
      return fold(c);
    }
  }

  KWSEL_ALWAYS_INLINE static constexpr void pack(uint64_t* word, size_t at, uint32_t c) {
    word[at / per_word] |= uint64_t{c} << (width * (at % per_word));
  }

  // The first-level hash of a packed key, the words with bit 5 cleared first where the lookup
  // folds the case.
  KWSEL_ALWAYS_INLINE static constexpr uint64_t hash_of(uint64_t* word) {
    if constexpr (folding == key_folding::by_words) {
      for (size_t j = 0; j < words; ++j) {
        word[j] &= case_blind;
      }
    }
    uint64_t hash = coefficients.offset;
    for (size_t j = 0; j + 1 < words; ++j) {
      hash = mix_halves(hash + word[j] * coefficients.word_mult[j]);
    }
    hash += word[words - 1] * coefficients.word_mult[words - 1];
    return hash;
  }

  // The answer for a packed key (every character in_list, so none 0 or wider than the packing):
  // its hash, one bucket multiplier and one slot, and the slot's text compared word by word.
  KWSEL_ALWAYS_INLINE static constexpr int lookup(uint64_t* word) {
    const uint64_t hash = hash_of(word);
    uint64_t mult = 1;
    if constexpr (!single) {
      mult = mults.at[hash >> (64 - bucket_bits)];
    } else if constexpr (!mult_in_coefficients) {
      mult = analysed::placed.bucket_mult[0];
    }
    const auto& slot = table.at[to_size((hash * mult) >> (64 - slot_bits))];
    uint64_t diff = 0;
    if constexpr (whole_words > 0) {
      for (size_t j = 0; j < whole_words; ++j) {
        diff |= word[j] ^ slot.word[j];
      }
    }
    if constexpr (shared) {
      diff |= static_cast<uint32_t>(word[words - 1]) ^ slot.last;
    }
    return diff == 0 ? static_cast<int>(slot.answer) : kwsel_none;
  }
};

// kwsel_ct_checked's rule, once the list is checked: instantiated with the index of the first
// token no key selects (-1: none), which as a template argument both compilers print in the
// instantiation's name, where a static_assert's message can hold only a literal.
template <int first_unselectable_token, auto Rule>
struct unselectable_token {
  static_assert(first_unselectable_token < 0,
                "kwsel_ct_checked: a token of the list can never be selected under this rule; "
                "its index is the first number of kwsel_ct_detail::unselectable_token<index, "
                "rule>, and kwsel_ct_unselectable<list, rule>");
  static constexpr auto rule = Rule;
};

template <const auto& list, auto Rule>
constexpr auto checked = unselectable_token<compiled<list, Rule>::unselectable, Rule>::rule;

#if defined(KWSEL_CT_KEY_VECTORS)
// A key read sixteen characters at once where the list packs at 8 bits, its longest token has 5
// to 15 characters (16 with the key's length) and the lookup folds no character: the characters
// narrowed to bytes, tested against [lowest, top] and cut at the key's end with a few vector
// operations, where a character at a time costs a load, a test and a shift each (shorter tokens
// keep that loop: the few characters it reads cost less than the fixed steps here). The read may
// reach past the key's end (its terminator, or `length`), never past the 4 KiB page where the key
// starts (every target's pages are a whole number of those), so it cannot fault; what it holds
// past the key's end is masked off. A key too near its page's end, and every constant
// evaluation, are read a character at a time.
constexpr uintptr_t page_bytes = 4096;

// 16 bytes from `at`, which may lie past the key's end, within its page: the one read beyond a
// key, out of the address sanitizer's sight (KWSEL_PAGE_READ).
KWSEL_PAGE_READ inline __m128i read_within_page(const void* at) {
  return _mm_loadu_si128(static_cast<const __m128i*>(at));
}

// 16 bytes of 0xFF, then 16 of 0: read from 16 - n, the bytes that keep a key's first n
// characters.
struct prefix_masks {
  uint8_t at[32];
};

constexpr prefix_masks make_prefix_masks() {
  prefix_masks m{};
  for (size_t i = 0; i < 16; ++i) {
    m.at[i] = 0xFF;
  }
  return m;
}

inline constexpr prefix_masks key_prefix = make_prefix_masks();

// Sixteen characters as bytes, and a bit for each (the lowest for the first) outside
// [lowest, top]: 0 and every character no token has.
struct key_lanes {
  __m128i bytes;
  unsigned outside;
};

template <class Form>
struct key_vectors {
  using Char = typename Form::Char;
  static constexpr size_t size = sizeof(Char);
  static constexpr uint32_t lowest =
      Form::folding == key_folding::by_words ? Form::low_code : uint32_t{1};
  static constexpr uint32_t span = Form::top_code - lowest;  // in range: c - lowest <= span
  // Wider characters are narrowed with saturation: above 0xFF to 0xFF (so 0xFF must be no
  // list's character), a negative one to 0 (an end the terminated form checks in the key).
  static constexpr bool narrows = size == 1 || Form::top_code < 0xFF;
  static constexpr bool fits = Form::width == 8 && Form::folding != key_folding::by_character &&
                               (size == 1 || size == 2 || size == 4) && narrows &&
                               Form::longest >= 5;
  static constexpr bool takes_terminated = fits && Form::longest <= 15;
  static constexpr bool takes_counted = fits && Form::longest <= 16;

  KWSEL_ALWAYS_INLINE static bool within_page(const Char* key) {
    return (reinterpret_cast<uintptr_t>(key) & (page_bytes - 1)) <= page_bytes - 16 * size;
  }

  // The unsigned test c - lowest > span as a signed one: adding 0x80 - lowest flips the top bit
  // as it subtracts.
  KWSEL_ALWAYS_INLINE static key_lanes read(const Char* key) {
    // The empty asm hides the key's object from g++, which would otherwise warn of a read past
    // a literal key it can see; it costs no instruction.
    __asm__("" : "+r"(key));
    __m128i bytes;
    if constexpr (size == 4) {
      const __m128i low = _mm_packs_epi32(read_within_page(key), read_within_page(key + 4));
      const __m128i high = _mm_packs_epi32(read_within_page(key + 8), read_within_page(key + 12));
      bytes = _mm_packus_epi16(low, high);
    } else if constexpr (size == 2) {
      bytes = _mm_packus_epi16(read_within_page(key), read_within_page(key + 8));
    } else {
      bytes = read_within_page(key);
    }
    const __m128i out =
        _mm_cmpgt_epi8(_mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(0x80u - lowest))),
                       _mm_set1_epi8(static_cast<char>(0x80u + span)));
    return key_lanes{bytes, static_cast<unsigned>(_mm_movemask_epi8(out))};
  }

  // The key's first n characters into the packed words, the rest cleared.
  KWSEL_ALWAYS_INLINE static void pack(__m128i bytes, size_t n, uint64_t* word) {
    bytes = _mm_and_si128(
        bytes, _mm_loadu_si128(reinterpret_cast<const __m128i*>(key_prefix.at + 16 - n)));
    word[0] = static_cast<uint64_t>(_mm_cvtsi128_si64(bytes));
    if constexpr (Form::words > 1) {
      word[1] = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(bytes, bytes)));
    }
  }

  // The terminated key: the first character out of range must be its terminator, at most one
  // past the longest token (a flag one further marks a longer key).
  KWSEL_ALWAYS_INLINE static int terminated(const Char* key, uint64_t* word) {
    const key_lanes lanes = read(key);
    const unsigned end =
        static_cast<unsigned>(__builtin_ctz(lanes.outside | (1u << (Form::longest + 1))));
    if (end > Form::longest || key[end] != Char(0)) {
      return kwsel_none;  // longer than every token, or a character of none
    }
    pack(lanes.bytes, end, word);
    return Form::lookup(word);
  }

  // The key of `length` characters, no longer than the longest token: none of them out of range.
  KWSEL_ALWAYS_INLINE static int counted(const Char* key, size_t length, uint64_t* word) {
    const key_lanes lanes = read(key);
    if ((lanes.outside & ((1u << length) - 1)) != 0) {
      return kwsel_none;
    }
    pack(lanes.bytes, length, word);
    return Form::lookup(word);
  }
};
#endif  // KWSEL_CT_KEY_VECTORS

// The match of a NUL-terminated key: reads the key's characters one by one up to one past the
// longest token, never past its terminator.
template <const auto& list, auto Rule>
KWSEL_ALWAYS_INLINE constexpr int match_terminated(const char_of<list>* key) {
  using form = compiled<list, Rule>;
  if constexpr (form::empty) {
    return kwsel_none;
  } else {
    uint64_t word[form::words] = {};
#if defined(KWSEL_CT_KEY_VECTORS)
    using vectors = key_vectors<form>;
    if constexpr (vectors::takes_terminated) {
      if (!__builtin_is_constant_evaluated() && vectors::within_page(key)) {
        return vectors::terminated(key, word);
      }
    }
#endif
    size_t length = 0;
    uint32_t c = code_of(key[0]);
    // Unrolled, so the words stay in registers and each step is a load, a test and a shift. The
    // loop stops at the terminator or at a character no token has, a single test where the
    // character type is wider than the list's codes.
#pragma GCC unroll kwsel_ct_max_longest
    for (; length < form::longest; c = code_of(key[++length])) {
      if (!form::in_list(c)) {
        break;
      }
      form::pack(word, length, form::key_code(c));
    }
    if (c != 0) {
      return kwsel_none;  // longer than every token, or a character of none
    }
    return form::lookup(word);
  }
}

// The match of a key of `length` characters, not terminated: reads only [key, key + length).
template <const auto& list, auto Rule>
KWSEL_ALWAYS_INLINE constexpr int match_counted(const char_of<list>* key, size_t length) {
  using form = compiled<list, Rule>;
  if constexpr (form::empty) {
    return kwsel_none;
  } else {
    if (length > form::longest) {
      return kwsel_none;
    }
    uint64_t word[form::words] = {};
#if defined(KWSEL_CT_KEY_VECTORS)
    using vectors = key_vectors<form>;
    if constexpr (vectors::takes_counted) {
      // An empty key may have no address at all: it is read by the loop, which reads nothing.
      if (!__builtin_is_constant_evaluated() && length != 0 && vectors::within_page(key)) {
        return vectors::counted(key, length, word);
      }
    }
#endif
    // Bounded by the constant alone, so it unrolls as the terminated form's loop does.
#pragma GCC unroll kwsel_ct_max_longest
    for (size_t i = 0; i < form::longest; ++i) {
      if (i == length) {
        break;
      }
      uint32_t c = code_of(key[i]);
      if (!form::in_list(c)) {
        return kwsel_none;
      }
      form::pack(word, i, form::key_code(c));
    }
    return form::lookup(word);
  }
}

// The keywords' names, read from the list's text as the walk reads its tokens (an empty list has
// none, empty tokens keep their places, a separator at the end adds none), at compile time or at
// run time. They read the list and nothing kwsel_ct builds, so the match is the same whether a
// program names its keywords or not.
template <const auto& list>
constexpr list_shape shape_as_written = measure(list);

template <const auto& list>
constexpr int token_count = static_cast<int>(shape_as_written<list>.tokens);

// Where the token that starts at `start` ends: at its separator or at the end of the text.
template <const auto& list>
constexpr size_t token_end(size_t start) {
  size_t end = start;
  while (end < shape_as_written<list>.length && list[end] != char_of<list>('|')) {
    ++end;
  }
  return end;
}

template <const auto& list>
using view_of = std::basic_string_view<char_of<list>>;

template <const auto& list>
constexpr view_of<list> token_at(int index) {
  if (index < 0 || index >= token_count<list>) {
    return {};
  }
  size_t start = 0;
  for (int k = 0; k < index; ++k) {
    start = token_end<list>(start) + 1;
  }
  return view_of<list>(list + start, token_end<list>(start) - start);
}

// The rule checks of kwsel_ct's refusal, for the names that take a rule and build no table.
template <auto Rule>
struct rule_refusal {
  static_assert(read_rule(Rule).known,
                "kwsel_ct: the rule is kwsel_first, kwsel_unique or kwsel_exact, each alone or "
                "with kwsel_fold_case combined by |");
  static_assert(!read_rule(Rule).known || read_rule(Rule).taken,
                "kwsel_ct: kwsel_exact does not combine with kwsel_unique (a whole word is no "
                "abbreviation)");
};

// The keywords a key could mean under a rule, in list order, as their indices: those it leads, or
// under kwsel_exact those it equals; compared folded under kwsel_fold_case, as kwsel_ct compares.
// A range over the list that finds each as it is reached and holds nothing but the key.
template <const auto& list, auto Rule>
struct candidate_range : rule_refusal<Rule> {
  static constexpr bool folds = read_rule(Rule).folds;
  static constexpr bool whole = read_rule(Rule).exact;
  view_of<list> key;

  struct iterator {
    using iterator_category = std::forward_iterator_tag;
    using value_type = int;
    using difference_type = std::ptrdiff_t;
    using pointer = const int*;
    using reference = int;

    const candidate_range* range;
    size_t start;  // of the token `index` in the list
    int index;     // token_count<list> at the end

    constexpr int operator*() const {
      return index;
    }
    constexpr iterator& operator++() {
      *this = range->first_from(token_end<list>(start) + 1, index + 1);
      return *this;
    }
    constexpr iterator operator++(int) {
      iterator was = *this;
      ++*this;
      return was;
    }
    constexpr bool operator==(const iterator& other) const {
      return index == other.index;
    }
    constexpr bool operator!=(const iterator& other) const {
      return index != other.index;
    }
  };

  constexpr iterator begin() const {
    return first_from(0, 0);
  }
  constexpr iterator end() const {
    return iterator{this, 0, token_count<list>};
  }
  constexpr bool empty() const {
    return begin() == end();
  }

  // The first keyword the key could mean from token `index`, which starts at `start`, on.
  constexpr iterator first_from(size_t start, int index) const {
    for (; index < token_count<list>; start = token_end<list>(start) + 1, ++index) {
      if (means(start, token_end<list>(start))) {
        return iterator{this, start, index};
      }
    }
    return end();
  }

  constexpr bool means(size_t start, size_t end) const {
    if (whole ? key.size() != end - start : key.size() > end - start) {
      return false;
    }
    for (size_t i = 0; i < key.size(); ++i) {
      const uint32_t a = code_of(key[i]), b = code_of(list[start + i]);
      if (folds ? fold(a) != fold(b) : a != b) {
        return false;
      }
    }
    return true;
  }
};

// What kwsel_ct_index calls for a text that is no keyword of the list: not constexpr, so a
// constant expression (a case label) that reaches it does not compile, and both compilers quote
// the line of the call, whose argument says why. At run time the text selects nothing.
inline int refuse_at_compile_time(const char*) {
  return kwsel_none;
}

template <const auto& list>
constexpr int index_of_keyword(view_of<list> keyword) {
  size_t start = 0;
  for (int k = 0; k < token_count<list>; start = token_end<list>(start) + 1, ++k) {
    if (keyword == view_of<list>(list + start, token_end<list>(start) - start)) {
      return k;
    }
  }
  return refuse_at_compile_time("kwsel_ct: kwsel_ct_index's text is no keyword of the list");
}

template <class Char>
constexpr size_t length_of(const Char* key) {
  size_t n = 0;
  while (key[n] != Char(0)) {
    ++n;
  }
  return n;
}

// kwsel_ct on a list that is no array of characters (a pointer, an array of numbers or of arrays),
// or with a key in none of its forms (a wide key for a list of char): the key forms of
// kwsel/kwsel_ct.h drop out (char_of has no type, or the key converts to none), and these
// overloads, which take any key, give the one message.
template <const auto& list, class... Key>
constexpr int refuse_key() {
  static_assert(is_list<list>,
                "kwsel_ct: the list must be a constexpr array of char, wchar_t, char16_t or "
                "char32_t");
  static_assert(!is_list<list>,
                "kwsel_ct: the key must be of the list's character type: a pointer to its "
                "characters, a pointer and a length, or a std::basic_string_view");
  return kwsel_none;
}

}  // namespace kwsel_ct_detail

template <const auto& list, auto rule = kwsel_first, class... Key>
constexpr std::enable_if_t<!kwsel_ct_detail::takes_key<list, Key...>, int> kwsel_ct(const Key&...) {
  return kwsel_ct_detail::refuse_key<list, Key...>();
}

template <const auto& list, auto rule = kwsel_first, class... Key>
constexpr std::enable_if_t<!kwsel_ct_detail::takes_key<list, Key...>, int> kwsel_ct_checked(
    const Key&...) {
  return kwsel_ct_detail::refuse_key<list, Key...>();
}
