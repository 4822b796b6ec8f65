// Compiler attributes that keep the measured forms honest, defined once for every compiler the
// project builds with (g++, clang++ and the mingw-w64 g++).
#pragma once

#if defined(__clang__)
// clang has no noipa; noinline keeps the call, and clang does not clone functions by default.
#define KWSEL_OUT_OF_LINE __attribute__((noinline))
#elif defined(__GNUC__)
// noipa, not only noinline: it also forbids the constant-propagated clones that would let link-time
// optimization see through the predicate pointer.
#define KWSEL_OUT_OF_LINE __attribute__((noinline, noipa))
#else
#define KWSEL_OUT_OF_LINE
#endif

#if defined(__GNUC__)
#define KWSEL_ALWAYS_INLINE __attribute__((always_inline))
#else
#define KWSEL_ALWAYS_INLINE
#endif

// The one function that reads past a key's end, within the key's 4 KiB page (kwsel_ct's key
// reader): inline where nothing checks the reads, and kept out of the address sanitizer's sight
// where it does, out of line there, since g++ and clang do not inline a function of other
// sanitizer attributes into an instrumented one.
#if defined(__SANITIZE_ADDRESS__)
#define KWSEL_SANITIZED_ADDRESSES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KWSEL_SANITIZED_ADDRESSES 1
#endif
#endif
#if defined(KWSEL_SANITIZED_ADDRESSES)
#define KWSEL_PAGE_READ __attribute__((noinline, no_sanitize("address")))
#elif defined(__GNUC__)
#define KWSEL_PAGE_READ __attribute__((always_inline))
#else
#define KWSEL_PAGE_READ
#endif
