// kwsel_ct's machinery: the walk that lists a list's distinct leading parts, their packing into
// words, the hash, the placement of the parts in a table, the refusals of a list it cannot take,
// and the match over the table. A user reads kwsel/kwsel_ct.h (the contract, the rules, the
// limits), which includes this file once it has defined them; nothing here is for a user to name.
//
// The answer of kwsel (the first token of which the key is a leading part) depends only on the
// key's first L + 1 characters, L being the longest token: a longer key matches nothing. So the
// compiler lists every distinct leading part of the tokens (the empty key included), each once
// with the first token that has it, walking a trie of the tokens. A part's characters are packed
// into 64-bit words at the narrowest width (8, 16 or 32 bits) that holds every character of the
// list, and a two-level hash-and-displace places each part in a slot of its own: one hash of the
// packed words picks a bucket by its top bits, and the bucket's odd multiplier places its parts.
// The hash mixes its upper half into its lower half between words, so that no two words'
// characters can cancel in the bits that pick the bucket and the slot.
// A match packs the key as it reads it, loads one bucket multiplier and one slot, and compares
// words: a key that is not the part stored there selects nothing. A list of a few parts keeps a
// single bucket, whose multiplier is multiplied into the hash's coefficients, and no bucket load.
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
#include <type_traits>
#include <utility>  // index_sequence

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

// Characters are compared and hashed by code value, as unsigned numbers.
template <class Char>
using unit = std::make_unsigned_t<Char>;

template <class Char>
constexpr uint32_t code(Char c) {
  return static_cast<uint32_t>(static_cast<unit<Char>>(c));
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
    out.at[i] = code(list[i]) - 0x41u < 26u ? static_cast<Char>(list[i] + 0x20) : list[i];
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
      s.top_code = code(list[s.length]) > s.top_code ? code(list[s.length]) : s.top_code;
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
    const uint32_t c = code(folded[i]) & 0xFF;  // at 8 bits, the code itself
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

// Each distinct leading part once, with the first token that has it, in list order: the tokens
// walk a trie whose edges (parent node, character) -> child sit in an open-addressed table; a
// part is new where a token first leaves the trie. Bound is the list's length + 1, the number of
// parts counted per token, so the table is at most half full. A part's index is its node's.
// Under kwsel_unique the walk also marks the nodes a later token passes through (led by two
// tokens or more) and the first token that ends at each node, and the answers follow from them.
// Either rule's answer for a token's whole text is that token unless no key selects it (a
// duplicate, or under kwsel_first a leading part of an earlier token). A character is packed with
// the bits `kept` (all, or all but bit 5 where the case is folded in the lookup).
template <size_t Words, unsigned Width, size_t Bound, unsigned Rule, class Char, size_t N>
constexpr part_list<Words, Bound> distinct_parts(const Char (&list)[N], const list_shape& shape,
                                                 const hash_coefficients<Words>& coefficients,
                                                 uint32_t kept) {
  constexpr unsigned edge_bits = ceil_log2(Bound) + 1;
  constexpr size_t edge_slots = size_t{1} << edge_bits;
  constexpr size_t per_word = 64 / Width;
  constexpr bool unique = (Rule & kwsel_unique) != 0;
  struct edge_table {
    uint64_t edge[edge_slots];   // parent node << 32 | character
    uint32_t child[edge_slots];  // 0: an empty entry (the root is nobody's child)
  };
  struct node_marks {
    bool shared[unique ? Bound : 1];  // a later token passes through
    int ends[unique ? Bound : 1];     // the first token ending here, plus 1; 0: none
  };
  part_list<Words, Bound> out{};
  out.unselectable = -1;
  if (shape.tokens == 0) {
    return out;
  }
  edge_table edges{};
  node_marks marks{};
  uint32_t nodes = 0;
  out.at[out.count++] =
      part<Words>{{}, after_zero_words(coefficients.offset, 0, Words), 0};  // the empty key
  // Four statements a character of the list, and one a probe of the edge table.
  size_t i = 0;
  for (int token = 0; static_cast<size_t>(token) < shape.tokens; ++token, ++i) {
    part<Words> p{{}, 0, token};
    uint64_t before = coefficients.offset;  // the hash of the words before the current one, mixed
    uint32_t node = 0;
    uint64_t edge = 0, e = 0;
    // The character's place: word `at`, `within` characters from its start.
    for (size_t at = 0, within = 0; i < shape.length && list[i] != Char('|');
         ++i, at += ++within == per_word, within %= per_word) {
      edge = uint64_t{node} << 32 | code(list[i]),
      e = (edge * 0x9E3779B97F4A7C15ull) >> (64 - edge_bits),
      before = within == 0 && at > 0
                   ? mix_halves(before + p.word[at - 1] * coefficients.word_mult[at - 1])
                   : before,
      p.word[at] |= uint64_t{code(list[i]) & kept} << (Width * within);
      while (edges.child[e] != 0 && edges.edge[e] != edge)
        e = (e + 1) & (edge_slots - 1);
      // Down the trie (a node a later token passes through is led by two tokens or more), or a
      // new part where the token leaves it (its later characters land here too).
      edges.child[e] != 0 ? void((node = edges.child[e], unique && (marks.shared[node] = true)))
                          : void((edges.edge[e] = edge, edges.child[e] = node = ++nodes,
                                  p.hash = after_zero_words(
                                      before + p.word[at] * coefficients.word_mult[at], at, Words),
                                  out.at[out.count++] = p));
    }
    // One statement a token.
    if (unique ? marks.ends[node] != 0 : out.at[node].answer != token) {
      out.unselectable = out.unselectable < 0 ? token : out.unselectable;
    } else if (unique) {
      marks.ends[node] = token + 1;
    }
  }
  // Past the limit of parts the list is refused anyway: its answers are not worth the steps.
  if constexpr (unique) {
    if (out.count <= kwsel_ct_max_parts) {
      marks.shared[0] = shape.tokens > 1;
      for (size_t n = 0; n < out.count; ++n) {
        out.at[n].answer = marks.ends[n] != 0 ? marks.ends[n] - 1
                           : marks.shared[n]  ? kwsel_ambiguous
                                              : out.at[n].answer;
      }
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

// Two levels: the buckets in order of size, largest first, each with the first multiplier of the
// fixed sequence under which its parts find free slots, distinct from one another.
template <size_t Buckets, size_t Count, size_t Words, size_t Bound>
constexpr placement<Buckets> place(const part_list<Words, Bound>& parts) {
  constexpr size_t small_bits = ceil_log2(single_level_parts) + 3;
  placement<Buckets> out{};
  uint64_t state = seed ^ 0x5bd1e995u;
  if (parts.count == 0) {
    out.found = true;
    out.layout = table_layout{0, 1};
    return out;
  }
  if (parts.count <= single_level_parts) {
    for (unsigned bits = ceil_log2(parts.count) + 1; bits <= small_bits && !out.found; ++bits) {
      out.layout = table_layout{0, bits};
      out.found = single_level<Words, Bound, size_t{1} << small_bits>(parts, bits, &state,
                                                                      &out.bucket_mult[0]);
    }
    if (out.found) {
      return out;
    }
  }
  out.layout = two_level_layout(parts.count);
  constexpr size_t slots = size_t{1} << two_level_layout(Count).slot_bits;
  struct work {
    size_t size[Buckets];
    size_t first[Buckets + 1];  // a bucket's members are hash[first[b] .. first[b + 1])
    uint64_t hash[Count > 0 ? Count : 1];
    size_t order[Buckets];
    size_t by_size[Count + 2];
    bool taken[slots];
  };
  work w{};
  const unsigned bucket_shift = 64 - out.layout.bucket_bits;
  const unsigned slot_shift = 64 - out.layout.slot_bits;
  const size_t buckets = size_t{1} << out.layout.bucket_bits;
  for (size_t i = 0; i < parts.count; ++i) {
    ++w.size[parts.at[i].hash >> bucket_shift];
  }
  for (size_t b = 0; b < buckets; ++b) {
    w.first[b + 1] = w.first[b] + w.size[b];
    ++w.by_size[w.size[b]];
  }
  size_t fill[Buckets] = {};
  for (size_t i = 0; i < parts.count; ++i) {
    size_t b = to_size(parts.at[i].hash >> bucket_shift);
    w.hash[w.first[b] + fill[b]++] = parts.at[i].hash;
  }
  // Counting sort of the buckets by size, largest first.
  for (size_t size = Count + 1, next = 0; size-- > 0;) {
    size_t count = w.by_size[size];
    w.by_size[size] = next;
    next += count;
  }
  for (size_t b = 0; b < buckets; ++b) {
    w.order[w.by_size[w.size[b]]++] = b;
  }
  // The multipliers: the upper halves of the linear congruential sequence, made odd.
  for (size_t k = 0; k < buckets && w.size[w.order[k]] != 0; ++k) {
    const size_t b = w.order[k], first = w.first[b], end = w.first[b + 1];
    size_t m = first;
    uint64_t mult = 0;
    for (int trial = 0; trial < bucket_trials && m != end; ++trial) {
      mult = ((state = state * 6364136223846793005ull + 1442695040888963407ull) >> 32) | 1u;
      for (m = first; m != end && !w.taken[(w.hash[m] * mult) >> slot_shift]; ++m) {
        w.taken[(w.hash[m] * mult) >> slot_shift] = true;
      }
      for (size_t u = first; m != end && u < m; ++u) {
        w.taken[(w.hash[u] * mult) >> slot_shift] = false;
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

// A slot: the packed text and the answer, 16 bytes for up to 12 characters of 8 bits. The
// answer sits beside the last word's lower half when the text leaves its upper half free, so the
// compare and the answer are two 32-bit loads. An empty slot is all zeros: only the empty key packs
// to zero words, and it has a slot of its own.
template <size_t Full, bool Shared>
struct slot_entry {
  uint64_t full[Full];  // the words the text fills beyond their lower halves
  uint32_t last;
  int32_t answer;
};

template <>
struct slot_entry<0, true> {
  uint32_t last;
  int32_t answer;
};

template <size_t Full>
struct slot_entry<Full, false> {
  uint64_t full[Full];
  int64_t answer;
};

template <size_t Full, bool Shared, size_t Slots>
struct slot_table {
  slot_entry<Full, Shared> at[Slots];
};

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
          unsigned Rule>
constexpr part_list<Words, Bound> parts_of(const list_shape& shape,
                                           const hash_coefficients<Words>& coefficients,
                                           uint32_t kept) {
  if constexpr (Within) {
    return distinct_parts<Words, Width, Bound, Rule>(list_text<list, Fold>::at, shape, coefficients,
                                                     kept);
  } else {
    return part_list<Words, Bound>{};
  }
}

template <const auto& list, unsigned Rule = kwsel_first>
struct analysis {
  static constexpr bool takes_type = is_list<list>;
  static constexpr size_t array_length =
      takes_type ? sizeof list / sizeof(std::remove_extent_t<list_type<list>>) : 0;
  // Checked before anything reads the list, so an overlong one costs no evaluation.
  static constexpr bool within_array = takes_type && array_length <= kwsel_ct_max_list_array;
  static constexpr bool folds = (Rule & kwsel_fold_case) != 0;
  // The list as the walk reads it: folded under kwsel_fold_case.
  static constexpr bool read_folded = folds && within_array;
  static constexpr list_shape shape = shape_of<list, within_array, read_folded>();
  static constexpr bool within_shape =
      within_array && shape.terminated && shape.longest <= kwsel_ct_max_longest;
  static constexpr size_t longest = within_shape ? shape.longest : 0;
  static constexpr unsigned width = width_for(shape.top_code);
  // Folded by clearing bit 5 (see case_blind), not a character at a time.
  static constexpr bool may_blind = folds && within_shape && width == 8;
  static constexpr blind_fit blind = case_blind_fit_of<list, may_blind>(shape);
  static constexpr bool folds_in_lookup = blind.fits;
  static constexpr uint32_t kept = folds_in_lookup ? ~case_bit : ~uint32_t{0};
  static constexpr size_t words = words_for(longest, width);
  static constexpr hash_coefficients<words> coefficients = make_hash_coefficients<words>();
  static constexpr size_t bound = within_shape ? shape.length + 1 : 0;
  static constexpr part_list<words, bound> parts =
      parts_of<list, within_shape, read_folded, words, width, bound, Rule>(shape, coefficients,
                                                                           kept);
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

constexpr unsigned all_rules = kwsel_unique | kwsel_fold_case;

// What a list kwsel_ct cannot take gets: the first of these messages that applies, and no error
// from inside the machinery, which reads the list only once the checks before it hold.
template <const auto& list, unsigned Rule>
struct refusal {
  using facts = analysis<list, Rule>;
  static_assert((Rule & ~all_rules) == 0,
                "kwsel_ct: the rule is kwsel_first, or kwsel_unique and kwsel_fold_case combined "
                "with |");
  static_assert(facts::within_array,
                "kwsel_ct: the list's array is longer than the " KWSEL_CT_STRING(
                    KWSEL_CT_MAX_LIST_ARRAY) " characters it handles");
  static_assert(!facts::within_array || facts::shape.terminated,
                "kwsel_ct: the list must end with a NUL character");
  static_assert(!facts::within_array || facts::shape.longest <= kwsel_ct_max_longest,
                "kwsel_ct: a token of the list is longer than the " KWSEL_CT_STRING(
                    KWSEL_CT_MAX_LONGEST) " characters it handles");
  static_assert(!facts::within_shape || facts::within_parts,
                "kwsel_ct: the list has more distinct leading parts than the " KWSEL_CT_STRING(
                    KWSEL_CT_MAX_PARTS) " it handles");
  static_assert(!facts::within_parts || facts::placed.found,
                "kwsel_ct: no collision-free hash found for this list; shorten it or split it");
};

#undef KWSEL_CT_STRING
#undef KWSEL_CT_TEXT

// The compiled form of `list` under `Rule`: the tables and the match. Its base states the
// messages of a list it cannot take, before any member here is evaluated.
template <const auto& list, unsigned Rule = kwsel_first>
struct compiled : refusal<list, Rule> {
  using facts = analysis<list, Rule>;
  using Char = char_of<list>;

  static constexpr size_t longest = facts::longest;
  static constexpr unsigned width = facts::width;
  static constexpr size_t words = facts::words;
  static constexpr size_t per_word = 64 / width;
  static constexpr bool shared = answer_in_last_word(longest, width);
  static constexpr bool single = facts::placed.layout.bucket_bits == 0;
  static constexpr unsigned bucket_bits = facts::placed.layout.bucket_bits;
  static constexpr unsigned slot_bits = facts::placed.layout.slot_bits;
  static constexpr size_t slots = size_t{1} << slot_bits;
  static constexpr bool empty = facts::parts.count == 0;
  static constexpr uint32_t top_code = facts::shape.top_code;
  static constexpr int unselectable = facts::parts.unselectable;
  static constexpr bool folds_in_lookup = facts::folds_in_lookup;
  static constexpr uint32_t low_code = facts::blind.low;
  // Whether a key character can be one of a token's: not 0, not above the largest code of the
  // list (so never wider than the packing). A character type no wider than the packing needs
  // only the test for 0. Folded in the lookup, not below the lowest code that folds to one.
  KWSEL_ALWAYS_INLINE static constexpr bool in_list(uint32_t c) {
    if constexpr (folds_in_lookup) {
      return c - low_code <= top_code - low_code;
    } else if constexpr (width < 8 * sizeof(Char)) {
      return c - 1 < top_code;
    } else {
      return c != 0;
    }
  }

  // One bucket over one word: its multiplier multiplied into the first-level hash's multipliers.
  static constexpr bool mult_in_coefficients = single && words == 1;
  static constexpr hash_coefficients<words> match_coefficients() {
    hash_coefficients<words> k = facts::coefficients;
    if (mult_in_coefficients) {
      for (uint64_t& m : k.word_mult) {
        m *= facts::placed.bucket_mult[0];
      }
      k.offset *= facts::placed.bucket_mult[0];
    }
    return k;
  }
  static constexpr hash_coefficients<words> coefficients = match_coefficients();

  static constexpr size_t full = shared ? words - 1 : words;
  // The words in one statement, which clang counts as one step, not one a word: so a part of 32
  // words costs the table no more steps than one of a word.
  template <size_t... J>
  static constexpr void copy_words(uint64_t* to, const uint64_t* from, std::index_sequence<J...>) {
    ((to[J] = from[J]), ...);
  }
  using table_type = slot_table<full, shared, slots>;
  static constexpr table_type build() {
    table_type t{};
    for (size_t i = 0; i < facts::parts.count; ++i) {
      const part<words>& p = facts::parts.at[i];
      auto& slot = t.at[slot_of(p.hash, facts::placed.bucket_mult[bucket_of(p.hash, bucket_bits)],
                                slot_bits)];
      if constexpr (full > 0) {
        copy_words(slot.full, p.word, std::make_index_sequence<full>());
      }
      if constexpr (shared) {
        slot.last = static_cast<uint32_t>(p.word[words - 1]);
      }
      slot.answer = p.answer;
    }
    return t;
  }
  static constexpr table_type table = build();

  // The bucket multipliers as the match loads them: 32 bits each.
  struct multipliers {
    uint32_t at[single ? 1 : facts::buckets];
  };
  static constexpr multipliers bucket_mults() {
    multipliers m{};
    for (size_t b = 0; !single && b < facts::buckets; ++b) {
      m.at[b] = static_cast<uint32_t>(facts::placed.bucket_mult[b]);
    }
    return m;
  }
  static constexpr multipliers mults = bucket_mults();

  // A key character folded as the list was, once it is known to be in_list: at 8 bits through the
  // table, one load a character, unless the lookup folds it (case_blind).
  KWSEL_ALWAYS_INLINE static constexpr uint32_t key_code(uint32_t c) {
    if constexpr (!facts::folds || folds_in_lookup) {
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

  // The answer for a packed key (every character in_list, so none 0 or wider than the packing):
  // its hash, one bucket multiplier and one slot, and the slot's text compared word by word; the
  // words with bit 5 cleared where the lookup folds the case.
  KWSEL_ALWAYS_INLINE static constexpr int lookup(uint64_t* word) {
    if constexpr (folds_in_lookup) {
      for (size_t j = 0; j < words; ++j) {
        word[j] &= case_blind;
      }
    }
    uint64_t hash = coefficients.offset;
    for (size_t j = 0; j + 1 < words; ++j) {
      hash = mix_halves(hash + word[j] * coefficients.word_mult[j]);
    }
    hash += word[words - 1] * coefficients.word_mult[words - 1];
    uint64_t mult = 1;
    if constexpr (!single) {
      mult = mults.at[hash >> (64 - bucket_bits)];
    } else if constexpr (!mult_in_coefficients) {
      mult = facts::placed.bucket_mult[0];
    }
    const auto& slot = table.at[to_size((hash * mult) >> (64 - slot_bits))];
    uint64_t diff = 0;
    if constexpr (full > 0) {
      for (size_t j = 0; j < full; ++j) {
        diff |= word[j] ^ slot.full[j];
      }
    }
    if constexpr (shared) {
      diff |= static_cast<uint32_t>(word[words - 1]) ^ slot.last;
    }
    return diff == 0 ? static_cast<int>(slot.answer) : kwsel_none;
  }
};

// kwsel_ct_checked's rule, once the list is checked.
template <const auto& list, unsigned Rule>
struct checked_rule {
  static_assert(compiled<list, Rule>::unselectable < 0,
                "kwsel_ct_checked: a token of the list can never be selected under this rule; "
                "kwsel_ct_unselectable<list, rule> is its index");
  static constexpr unsigned value = Rule;
};

template <const auto& list, unsigned Rule>
constexpr unsigned checked = checked_rule<list, Rule>::value;

// The match of a NUL-terminated key: reads the key's characters one by one up to one past the
// longest token, never past its terminator.
template <const auto& list, unsigned Rule>
KWSEL_ALWAYS_INLINE constexpr int match_terminated(const char_of<list>* key) {
  using form = compiled<list, Rule>;
  if constexpr (form::empty) {
    return kwsel_none;
  } else {
    uint64_t word[form::words] = {};
    size_t length = 0;
    uint32_t c = code(key[0]);
    // Unrolled, so the words stay in registers and each step is a load, a test and a shift. The
    // loop stops at the terminator or at a character no token has, a single test where the
    // character type is wider than the list's codes.
#pragma GCC unroll kwsel_ct_max_longest
    for (; length < form::longest; c = code(key[++length])) {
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
template <const auto& list, unsigned Rule>
KWSEL_ALWAYS_INLINE constexpr int match_counted(const char_of<list>* key, size_t length) {
  using form = compiled<list, Rule>;
  if constexpr (form::empty) {
    return kwsel_none;
  } else {
    if (length > form::longest) {
      return kwsel_none;
    }
    uint64_t word[form::words] = {};
    // Bounded by the constant alone, so it unrolls as the terminated form's loop does.
#pragma GCC unroll kwsel_ct_max_longest
    for (size_t i = 0; i < form::longest; ++i) {
      if (i == length) {
        break;
      }
      uint32_t c = code(key[i]);
      if (!form::in_list(c)) {
        return kwsel_none;
      }
      form::pack(word, i, form::key_code(c));
    }
    return form::lookup(word);
  }
}

}  // namespace kwsel_ct_detail

// kwsel_ct on a list that is no array of characters (a pointer, an array of numbers or of arrays):
// the key forms of kwsel/kwsel_ct.h drop out for it (char_of has no type), and this overload, which
// takes any key, gives the one message.
template <const auto& list, unsigned rule = kwsel_first, class... Key>
constexpr std::enable_if_t<!kwsel_ct_detail::is_list<list>, int> kwsel_ct(const Key&...) {
  static_assert(kwsel_ct_detail::is_list<list>,
                "kwsel_ct: the list must be a constexpr array of char, wchar_t, char16_t or "
                "char32_t");
  return kwsel_none;
}
