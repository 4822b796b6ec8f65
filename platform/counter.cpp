// The counter both platforms share: readings from a base taken at start, in ticks of the clock in
// use.
#include "platform/counter_clock.h"
#include "platform/platform.h"

namespace {

// Taken while the program starts, before main.
counter_clock clock_in_use = platform_clock();
counter_reading counter_base = clock_in_use.read();

}  // namespace

counter_clock platform_counter_use_clock(counter_clock clock) {
  counter_clock previous = clock_in_use;
  clock_in_use = clock;
  counter_base = clock.read();
  return previous;
}

int64_t platform_counter_frequency() {
  return clock_in_use.frequency;
}

int64_t platform_counter_now() {
  counter_reading now = clock_in_use.read();
  // Each part from its own base before they are joined: only the seconds since start are scaled,
  // so the product stays small however long the machine has been up.
  return (now.seconds - counter_base.seconds) * clock_in_use.frequency +
         (now.ticks - counter_base.ticks);
}
