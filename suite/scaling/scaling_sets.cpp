// The table of every set the build generated (sets.inc, written with the sets).
#include "suite/scaling/scaling_set.h"

#include <iterator>  // size

#define SCALING_SET(record) extern const scaling_set record;
#include "sets.inc"
#undef SCALING_SET

const scaling_set* const scaling_sets[] = {
#define SCALING_SET(record) &record,
#include "sets.inc"
#undef SCALING_SET
};

const size_t scaling_set_count = std::size(scaling_sets);
