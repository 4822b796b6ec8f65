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
