// The keyword-switch facility compiled: kwsel's answer for a list known at compile time, found by
// a perfect hash instead of a walk.
//
//   inline constexpr wchar_t ops[] = L"add|rem|sub";
//   switch (static_cast<unsigned>(kwsel_ct<ops>(key))) { ... }
//
// The answer of kwsel (the first token of which the key is a leading part) depends only on the
// key's first L + 1 characters, L being the longest token: a longer key matches nothing. So the
// compiler lists every leading part of every token (the whole token, each prefix, the empty key)
// with the token it selects, and searches for a multiplicative hash of the key's length and first
// characters under which no two different leading parts share a slot. A match then reads at most
// L + 1 characters, stopping at the terminator, hashes them, and compares them with the one
// leading part stored in their slot: a key that is not stored there selects nothing.
//
// The list is a constexpr character array (char, wchar_t of either width, char16_t, char32_t),
// passed by reference as a template parameter; the key is a NUL-terminated string of the same
// character type. A list the search cannot handle fails to compile with a static_assert.
#pragma once

#include <cstddef>  // size_t
#include <cstdint>
#include <type_traits>

#include "kwsel/attributes.h"
#include "kwsel/kwsel.h"  // kwsel_none

namespace kwsel_ct_detail {

// Limits checked before any search starts. Beyond them a single-level hash of this kind needs
// tables (and compile-time steps) out of proportion to the list.
constexpr size_t max_parts = 512;   // leading parts, counted per token: sum of (length + 1)
constexpr size_t max_longest = 64;  // characters of the longest token
constexpr unsigned extra_bits = 5;  // the table grows to at most 2^5 times its smallest size
constexpr int trials_per_shape = 200;

template <class Char>
constexpr bool is_character =
    std::is_same<Char, char>::value || std::is_same<Char, wchar_t>::value ||
    std::is_same<Char, char16_t>::value || std::is_same<Char, char32_t>::value;

template <const auto& list>
using list_type = std::remove_reference_t<decltype(list)>;

template <const auto& list>
using char_of = std::remove_const_t<std::remove_extent_t<list_type<list>>>;

// Characters are compared and hashed by code value, as unsigned numbers.
template <class Char>
using unit = std::make_unsigned_t<Char>;

template <class Char>
constexpr uint32_t code(Char c) {
  return static_cast<uint32_t>(static_cast<unit<Char>>(c));
}

struct list_shape {
  bool terminated;  // a NUL ends the array; the list is the text before the first one
  size_t length;
  size_t tokens;
  size_t longest;
  size_t parts;
};

// Tokens as the walker sees them: an empty list has none, empty tokens keep their places, and a
// separator at the end adds no token.
template <class Char, size_t N>
constexpr list_shape measure(const Char (&list)[N]) {
  list_shape s{false, 0, 0, 0, 0};
  while (s.length < N && list[s.length] != Char(0)) {
    ++s.length;
  }
  s.terminated = s.length < N;
  if (s.length == 0) {
    return s;
  }
  size_t run = 0;
  for (size_t i = 0; i <= s.length; ++i) {
    bool at_end = i == s.length;
    if (!at_end && list[i] != Char('|')) {
      ++run;
      continue;
    }
    if (at_end && list[i - 1] == Char('|')) {
      break;
    }
    ++s.tokens;
    s.longest = run > s.longest ? run : s.longest;
    s.parts += run + 1;
    run = 0;
  }
  return s;
}

constexpr unsigned ceil_log2(size_t n) {
  unsigned bits = 0;
  while ((size_t{1} << bits) < n) {
    ++bits;
  }
  return bits;
}

// A leading part: the first `length` characters of the token at `start`, selecting `answer`.
struct part {
  size_t start;
  size_t length;
  int answer;
};

template <size_t Parts>
struct part_list {
  part at[Parts > 0 ? Parts : 1];
  size_t count;
};

// Every leading part of every token, in list order: a part that occurs twice (the empty key,
// "a" in "ab|ac", a duplicate token) comes first with the token that selects it.
template <class Char, size_t N, size_t Parts>
constexpr part_list<Parts> list_parts(const Char (&list)[N], size_t length) {
  part_list<Parts> out{};
  size_t start = 0;
  int token = 0;
  for (size_t i = 0; i <= length && out.count < Parts; ++i) {
    if (i < length && list[i] != Char('|')) {
      continue;
    }
    for (size_t m = 0; m <= i - start && out.count < Parts; ++m) {
      out.at[out.count++] = part{start, m, token};
    }
    start = i + 1;
    ++token;
  }
  return out;
}

// The hash: the key's length (at most L + 1) and its first `positions` characters, each times a
// multiplier; the top `bits` bits of the sum pick the slot. A character past the terminator
// counts as 0, so a leading part and the key equal to it hash alike.
template <size_t Longest>
struct hash_params {
  bool found;
  unsigned bits;
  size_t positions;
  uint32_t length_mult;
  uint32_t mult[Longest > 0 ? Longest : 1];
};

template <size_t Longest>
constexpr uint32_t slot_of(const hash_params<Longest>& h, uint32_t length, const uint32_t* c) {
  uint32_t sum = length * h.length_mult;
  for (size_t p = 0; p < h.positions; ++p) {
    sum += c[p] * h.mult[p];
  }
  return sum >> (32 - h.bits);
}

// The characters of a part as a key would give them: the part's own, then zeros.
template <class Char, size_t N, size_t Longest>
struct part_codes {
  uint32_t c[Longest + 1];
};

template <size_t Longest, class Char, size_t N>
constexpr part_codes<Char, N, Longest> codes_of(const Char (&list)[N], const part& p) {
  part_codes<Char, N, Longest> out{};
  for (size_t i = 0; i < p.length; ++i) {
    out.c[i] = code(list[p.start + i]);
  }
  return out;
}

template <class Char, size_t N>
constexpr bool same_text(const Char (&list)[N], const part& a, const part& b) {
  if (a.length != b.length) {
    return false;
  }
  for (size_t i = 0; i < a.length; ++i) {
    if (list[a.start + i] != list[b.start + i]) {
      return false;
    }
  }
  return true;
}

// Both parts agree on everything the hash reads, so no multiplier can tell them apart.
template <class Char, size_t N>
constexpr bool same_hash_input(const Char (&list)[N], const part& a, const part& b,
                               size_t positions) {
  if (a.length != b.length) {
    return false;
  }
  for (size_t i = 0; i < positions && i < a.length; ++i) {
    if (list[a.start + i] != list[b.start + i]) {
      return false;
    }
  }
  return true;
}

// A fixed sequence of odd multipliers (splitmix64), so every build finds the same hash.
constexpr uint32_t next_mult(uint64_t* state) {
  uint64_t z = (*state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<uint32_t>(z ^ (z >> 31)) | 1u;
}

// A slot is taken in the current trial when its stamp is the trial's number, so a new trial
// starts without clearing the table.
template <size_t Slots>
struct occupancy {
  int32_t stamp[Slots];
  int16_t part[Slots];  // index into the part list
};

// Fewest hashed characters first (cheapest match), then the smallest table; within each, a fixed
// number of multiplier sets. Equal parts may share a slot (the first keeps it); two different
// parts with the same hash input end the search for that number of characters at once.
template <size_t Longest, size_t Parts, class Char, size_t N>
constexpr hash_params<Longest> search(const Char (&list)[N], const part_list<Parts>& parts) {
  constexpr unsigned min_bits = ceil_log2(Parts) + 1;
  constexpr size_t max_slots = size_t{1} << (min_bits + extra_bits);
  uint64_t state = 0x6B77'7365'6C5F'6374ull;
  hash_params<Longest> h{};
  occupancy<max_slots> used{};
  int32_t stamp = 0;
  for (size_t positions = 0; positions <= Longest; ++positions) {
    bool separable = true;
    for (unsigned bits = min_bits; bits <= min_bits + extra_bits && separable; ++bits) {
      for (int trial = 0; trial < trials_per_shape && separable; ++trial) {
        h.bits = bits;
        h.positions = positions;
        h.length_mult = next_mult(&state);
        for (size_t p = 0; p < Longest; ++p) {
          h.mult[p] = next_mult(&state);
        }
        ++stamp;
        bool collided = false;
        for (size_t i = 0; i < parts.count && !collided; ++i) {
          part_codes<Char, N, Longest> c = codes_of<Longest>(list, parts.at[i]);
          uint32_t slot = slot_of(h, static_cast<uint32_t>(parts.at[i].length), c.c);
          if (used.stamp[slot] != stamp) {
            used.stamp[slot] = stamp;
            used.part[slot] = static_cast<int16_t>(i);
            continue;
          }
          int16_t there = used.part[slot];
          if (!same_text(list, parts.at[there], parts.at[i])) {
            collided = true;
            separable = !same_hash_input(list, parts.at[there], parts.at[i], positions);
          }
        }
        if (!collided) {
          h.found = true;
          return h;
        }
      }
    }
  }
  return h;
}

// One slot: the leading part's characters, zero-padded to L, and the token it selects. An empty
// slot holds kwsel_none, so whatever key lands there selects nothing.
template <class Char, size_t Longest>
struct slot_entry {
  unit<Char> text[Longest > 0 ? Longest : 1];
  int answer;
};

template <class Char, size_t Longest, unsigned Bits>
struct table {
  slot_entry<Char, Longest> slots[size_t{1} << Bits];
};

template <const auto& list>
struct compiled {
  using Char = char_of<list>;
  static_assert(std::is_array<list_type<list>>::value && is_character<Char>,
                "kwsel_ct: the list must be a constexpr array of char, wchar_t, char16_t or "
                "char32_t");
  static constexpr list_shape shape = measure(list);
  static_assert(shape.terminated, "kwsel_ct: the list must end with a NUL character");
  static_assert(shape.longest <= max_longest,
                "kwsel_ct: a token of the list is longer than the 64 characters it handles");
  static_assert(shape.parts <= max_parts,
                "kwsel_ct: the list has more leading parts (sum of token lengths + 1) than the 512 "
                "it handles");
  static constexpr size_t longest = shape.longest;
  // A list it rejects gets no parts, so the static_assert above is the only message.
  static constexpr size_t parts_bound =
      shape.terminated && shape.parts <= max_parts && shape.longest <= max_longest ? shape.parts
                                                                                   : 0;
  static constexpr part_list<parts_bound> parts =
      list_parts<Char, sizeof list / sizeof list[0], parts_bound>(list, shape.length);
  static constexpr hash_params<longest> hash = search<longest>(list, parts);
  static_assert(hash.found,
                "kwsel_ct: no collision-free hash found for this list; shorten it or split it");
  static constexpr unsigned bits = hash.found ? hash.bits : 1;

  static constexpr table<Char, longest, bits> build() {
    table<Char, longest, bits> t{};
    for (auto& s : t.slots) {
      s.answer = kwsel_none;
    }
    bool filled[size_t{1} << bits] = {};
    for (size_t i = 0; i < parts.count; ++i) {
      part_codes<Char, sizeof list / sizeof list[0], longest> c =
          codes_of<longest>(list, parts.at[i]);
      uint32_t slot = slot_of(hash, static_cast<uint32_t>(parts.at[i].length), c.c);
      if (filled[slot]) {
        continue;  // the same text, selecting an earlier token
      }
      filled[slot] = true;
      t.slots[slot].answer = parts.at[i].answer;
      for (size_t k = 0; k < parts.at[i].length; ++k) {
        t.slots[slot].text[k] = static_cast<unit<Char>>(list[parts.at[i].start + k]);
      }
    }
    return t;
  }
  static constexpr table<Char, longest, bits> slots = build();
};

}  // namespace kwsel_ct_detail

// Whether kwsel_ct takes `list` by its size and shape, so a caller that builds lists of any size
// can offer kwsel_ct where it fits (for a list within these limits the search still has to find
// a hash, and a list for which it finds none still fails to compile).
template <const auto& list>
constexpr bool kwsel_ct_fits =
    kwsel_ct_detail::measure(list).terminated&& kwsel_ct_detail::measure(list).parts
    <= kwsel_ct_detail::max_parts&& kwsel_ct_detail::measure(list).longest
    <= kwsel_ct_detail::max_longest;

// kwsel(key, list) for a list known at compile time, expanded at the call site: the index of the
// first token of `list` of which `key` is a leading part, or kwsel_none. Reads the key's
// characters one by one up to one past the longest token, never past its terminator.
template <const auto& list>
KWSEL_ALWAYS_INLINE inline int kwsel_ct(const kwsel_ct_detail::char_of<list>* key) {
  using form = kwsel_ct_detail::compiled<list>;
  constexpr size_t longest = form::longest;
  uint32_t c[longest + 1] = {};
  uint32_t length = 0;
  // Unrolled, so the characters stay in registers and each step is a load and a test.
#pragma GCC unroll 65
  for (; length <= longest; ++length) {
    c[length] = kwsel_ct_detail::code(key[length]);
    if (c[length] == 0) {
      break;
    }
  }
  const auto& slot = form::slots.slots[kwsel_ct_detail::slot_of(form::hash, length, c)];
  // A key longer than every token has a character at position L; shorter keys have 0 there and
  // past their end, as the stored text has past its own.
  uint32_t diff = c[longest];
  for (size_t i = 0; i < longest; ++i) {
    diff |= c[i] ^ slot.text[i];
  }
  return diff == 0 ? slot.answer : kwsel_none;
}
