// The records of the scaling benchmark: generated keyword sets of growing size, each with a stream
// of keys and every technique that can take a generated set, built from it.
#pragma once

#include <cstddef>  // size_t

#include "suite/technique_listing.h"

// What a key of a stream is: a keyword, a key of a keyword's length that begins none and equals
// none, or a keyword with one to three letters more.
enum scaling_kind { scaling_hit, scaling_same_length, scaling_extension };

struct scaling_key {
  const wchar_t* key;
  int expect;  // the index of the keyword the key equals, or kwsel_none
  scaling_kind kind;
};

// One pass over a stream's keys: the sum of the matches, so none can be skipped.
using scaling_stream_pass = long (*)(const wchar_t* const* keys, size_t count);

struct scaling_technique {
  const char* name;
  technique_semantics semantics;
  technique_family family;
  int (*match)(const wchar_t* key);  // one key through the timed pass, for the tests
  scaling_stream_pass timed;         // the timed pass, the matcher expanded in its loop
};

struct scaling_set {
  const char* name;  // the keyword count, or "user" for the set of KWSEL_USER_KEYWORDS
  bool generated;
  size_t keyword_count;
  const wchar_t* keyword_list;        // "first|second|...", as the walker forms take it
  const wchar_t* const* keywords;     // the same, one string each, in index order
  const scaling_key* stream;          // half hits, half misses
  const wchar_t* const* stream_keys;  // the stream's keys alone, as the timed pass reads them
  size_t stream_length;
  const scaling_technique* techniques;
  size_t technique_count;
  // The stream's keys again, in the same order, each ASCII letter's case varied: what the
  // techniques that take letters in either case run on too.
  const wchar_t* const* stream_keys_any_case;
};

// Every set the build made, generated ones in growing order, then the user's, if any.
extern const scaling_set* const scaling_sets[];
extern const size_t scaling_set_count;
