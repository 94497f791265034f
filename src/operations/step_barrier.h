// The boundary between two steps of a timed operation.
#pragma once

namespace benchmk::operations {

#ifdef BENCHMK_NO_STORE_BARRIER
// Only for showing that the write-count proof notices dropped writes.
inline constexpr bool kStepBarrier = false;
#else
inline constexpr bool kStepBarrier = true;
#endif

// Every write of the steps before it reaches storage, and nothing of the steps
// after it is done earlier: the optimiser may neither drop a store because a
// later one overwrites it or its value is known, nor merge neighbouring stores,
// nor fold a store and an addition into one. Costs no instruction.
[[gnu::always_inline]] inline void StepBarrier() {
  if constexpr (kStepBarrier) asm volatile("" ::: "memory");
}

// The fields as the operation leaves them are read here, by a reader the
// optimiser cannot see. Without it, a build that sees the whole program finds
// fields that nothing reads (the marker word, the halfword table) and drops
// every store to them as write-only. Costs no instruction.
template <typename Field>
[[gnu::always_inline]] inline void ReadByUnseenReader(const Field& field) {
  asm volatile("" : : "m"(field));
}
template <typename... Fields>
[[gnu::always_inline]] inline void LeaveInStorage([[maybe_unused]] const Fields&... fields) {
  if constexpr (kStepBarrier) (ReadByUnseenReader(fields), ...);
}

}  // namespace benchmk::operations
