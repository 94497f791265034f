#include "driver/repetition.h"

namespace benchmk::driver {

[[gnu::noinline]] void Repeat(std::int32_t count, Operation body) {
  // Hide the body's address from the optimiser, so that no build (not even
  // with link-time optimisation and a constant test table) inlines one loop's
  // body and not the other's.
  asm volatile("" : "+r"(body));
  std::int32_t counter = count;
  for (;;) {
    const std::int32_t before = counter;
    counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(before) - 1u);
    if (before < 1) break;
    body();
  }
}

}  // namespace benchmk::driver
