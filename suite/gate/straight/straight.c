/* A straight implementation of the four keyword-matching workloads, written plainly from their
 * algorithms, to count against kwsel64 under callgrind
 * (suite/gate/straight/straight_comparison.py).
 *
 * Same work as kwsel64's scan_kwsel, scan_kwsel_fn, scan_kwsel_n_fn and scan_kwsel_a_fn, no more
 * and no less: the same dispatch scan over the same vector, the same reading of values (wcstol
 * base 10, saturated to 32 bits), each workload out of line and called through a pointer in a
 * loop, the out-of-line forms and their predicates real calls, the predicates called through their
 * pointers, and a barrier that keeps the values read. Where it differs from kwsel64:
 *  - it is built with gcc -O2 as one C file; kwsel64 is C++ at the release build's -O3 with
 *    link-time optimization; the compiler decides what else to inline in both. Here gcc keeps
 *    fetch_opt_args a call, where kwsel64's link-time optimization expands it in each scan: on
 *    the usual work line that is 124 instructions per workload call in kwsel64's favour (the
 *    kwsel_a_fn bodies are alike, the scans differ by that much); built without link-time
 *    optimization, kwsel64's kwsel_n_fn and kwsel_a_fn workloads count exactly as these;
 *  - the skip loop of the walk tests the separator before the end of the list, so with a NUL
 *    separator it would stop on the terminator and step past it; no workload passes NUL, and
 *    kwsel64 pays for handling it, so the difference counts against kwsel64;
 *  - kwsel_n_fn keeps the token start and position as indexes, as its algorithm states them.
 *
 * usage: straight ARG0 ARG...
 *   The workloads scan the vector ARG0 ARG... (ARG0 standing where kwsel64 has its own path, so
 *   straight_comparison.py passes the argv[0] it gives kwsel64, so both programs scan the same
 *   strings);
 *   each runs as many times as the value after the last "-loops" says, 10000 without one.
 */
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#define OUT_OF_LINE __attribute__((noinline, noipa))

typedef struct {
  int32_t val[4];
  int32_t cnt;
} opt_args;

static int32_t opt_value(const wchar_t* text) {
  long value = wcstol(text, NULL, 10);
  if (value > INT32_MAX) {
    return INT32_MAX;
  }
  if (value < INT32_MIN) {
    return INT32_MIN;
  }
  return (int32_t)value;
}

static int fetch_opt_args(int argc, wchar_t** argv, int index, opt_args* out) {
  out->cnt = 0;
  for (int j = index + 1; j < argc && argv[j][0] != L'-'; ++j) {
    if ((uint32_t)out->cnt < 4u) {
      out->val[out->cnt] = opt_value(argv[j]);
      ++out->cnt;
    }
    index = j;
  }
  return index;
}

/* The same barrier as kwsel64's: the values read must be produced. */
static inline void keep_alive(const void* object) {
  __asm__ volatile("" : : "g"(object) : "memory");
}

static const wchar_t op_list[] = L"add|rem|del|mov|set|get|mul|div|rot|sub";
static const wchar_t* const op_words[10] = {L"add", L"rem", L"del", L"mov", L"set",
                                            L"get", L"mul", L"div", L"rot", L"sub"};

typedef int (*chr_pred)(wchar_t a, wchar_t b);
typedef int (*str_pred)(const wchar_t* a, const wchar_t* b, size_t n);

OUT_OF_LINE int chr_eq(wchar_t a, wchar_t b) {
  return a == b;
}

OUT_OF_LINE int str_eq_n(const wchar_t* a, const wchar_t* b, size_t n) {
  return wcsncmp(a, b, n) == 0 ? 1 : 0;
}

/* The list walk with "|" and plain comparison, expanded where it is used. */
static inline __attribute__((always_inline)) int kwsel(const wchar_t* key, const wchar_t* list) {
  const wchar_t* p = list;
  int k = 0;
  wchar_t c = *p;
  while (c != L'\0') {
    const wchar_t* j = key;
    while (c != L'\0' && c != L'|' && *j == c) {
      ++p;
      ++j;
      c = *p;
    }
    if (*j == L'\0') {
      return k;
    }
    while (*p != L'|') {
      if (*p == L'\0') {
        return -1;
      }
      ++p;
    }
    ++p;
    ++k;
    c = *p;
  }
  return -1;
}

OUT_OF_LINE int kwsel_fn(const wchar_t* key, const wchar_t* list, wchar_t sep, chr_pred eq) {
  const wchar_t* p = list;
  int k = 0;
  wchar_t c = *p;
  while (c != L'\0') {
    const wchar_t* j = key;
    while (c != L'\0' && c != sep && eq(*j, c)) {
      ++p;
      ++j;
      c = *p;
    }
    if (*j == L'\0') {
      return k;
    }
    while (*p != sep) {
      if (*p == L'\0') {
        return -1;
      }
      ++p;
    }
    ++p;
    ++k;
    c = *p;
  }
  return -1;
}

OUT_OF_LINE int kwsel_n_fn(const wchar_t* key, size_t key_len, const wchar_t* list, wchar_t sep,
                           str_pred eq_n) {
  if (list[0] == L'\0') {
    return -1;
  }
  size_t b = 0;
  size_t p = 0;
  int k = 0;
  for (;;) {
    while (list[p] != L'\0' && list[p] != sep) {
      ++p;
    }
    if (p - b == key_len && eq_n(key, list + b, key_len)) {
      return k;
    }
    if (list[p] == L'\0') {
      return -1;
    }
    ++p;
    b = p;
    ++k;
    if (list[p] == L'\0') {
      return -1;
    }
  }
}

OUT_OF_LINE int kwsel_a_fn(const wchar_t* key, const wchar_t* const* words, unsigned count) {
  for (unsigned i = 0; i < count; ++i) {
    size_t n = wcslen(words[i]);
    if (wcsncmp(key, words[i], n) == 0) {
      return (int)i;
    }
  }
  return -1;
}

/* The dispatch scan: every argument that begins with "-" is matched; indexes 0 to 9 read their
 * values, anything else is skipped. */
#define DISPATCH_SCAN(MATCH)                       \
  opt_args local;                                  \
  for (int i = 0; i < argc; ++i) {                 \
    if (argv[i][0] != L'-') {                      \
      continue;                                    \
    }                                              \
    const wchar_t* key = argv[i] + 1;              \
    switch ((unsigned)(MATCH)) {                   \
      case 0:                                      \
      case 1:                                      \
      case 2:                                      \
      case 3:                                      \
      case 4:                                      \
      case 5:                                      \
      case 6:                                      \
      case 7:                                      \
      case 8:                                      \
      case 9:                                      \
        i = fetch_opt_args(argc, argv, i, &local); \
        break;                                     \
      default:                                     \
        break;                                     \
    }                                              \
  }                                                \
  keep_alive(&local)

OUT_OF_LINE void scan_kwsel(int argc, wchar_t** argv) {
  DISPATCH_SCAN(kwsel(key, op_list));
}

OUT_OF_LINE void scan_kwsel_fn(int argc, wchar_t** argv) {
  DISPATCH_SCAN(kwsel_fn(key, op_list, L'|', chr_eq));
}

OUT_OF_LINE void scan_kwsel_n_fn(int argc, wchar_t** argv) {
  DISPATCH_SCAN(kwsel_n_fn(key, wcslen(key), op_list, L'|', str_eq_n));
}

OUT_OF_LINE void scan_kwsel_a_fn(int argc, wchar_t** argv) {
  DISPATCH_SCAN(kwsel_a_fn(key, op_words, 10));
}

typedef void (*workload)(int argc, wchar_t** argv);

/* The runner's table: called through it, as kwsel64 calls its rows. */
static workload volatile workloads[4] = {scan_kwsel_fn, scan_kwsel, scan_kwsel_n_fn,
                                         scan_kwsel_a_fn};

int main(int argc, char** argv) {
  --argc;
  ++argv;
  /* One block for the vector and the strings, laid out as kwsel64 lays out its own, so the
   * strings sit at the same offsets from a block's (16-byte aligned) start: glibc's string
   * functions count differently with alignment. The arguments are ASCII here. */
  size_t chars = 0;
  for (int i = 0; i < argc; ++i) {
    chars += strlen(argv[i]) + 1;
  }
  size_t vector_bytes = ((size_t)argc + 1) * sizeof(wchar_t*);
  char* block = malloc(vector_bytes + chars * sizeof(wchar_t));
  if (block == NULL) {
    return 1;
  }
  wchar_t** wargv = (wchar_t**)block;
  wchar_t* text = (wchar_t*)(block + vector_bytes);
  for (int i = 0; i < argc; ++i) {
    wargv[i] = text;
    for (const char* s = argv[i]; *s != '\0'; ++s) {
      *text++ = (wchar_t)(unsigned char)*s;
    }
    *text++ = L'\0';
  }
  wargv[argc] = NULL;

  int32_t loops = 10000;
  for (int i = 0; i + 1 < argc; ++i) {
    if (wcscmp(wargv[i], L"-loops") == 0) {
      loops = opt_value(wargv[i + 1]);
    }
  }
  for (int w = 0; w < 4; ++w) {
    for (int32_t n = 0; n < loops; ++n) {
      workloads[w](argc, wargv);
    }
  }
  free(block);
  return 0;
}
