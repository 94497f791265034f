// Storing a constant into a work field.
#pragma once

#include <cstddef>
#include <utility>

namespace benchmk::operations {

namespace constant_store_detail {
template <typename Element, std::size_t Length, std::size_t... Index>
[[gnu::always_inline]] inline void StoreEach(Element (&to)[Length], const Element (&from)[Length],
                                             std::index_sequence<Index...>) {
  ((to[Index] = from[Index]), ...);
}
}  // namespace constant_store_detail

// to := from, element by element. With a constant `from`, every build writes
// its values as immediates; a copy of the whole field may first load them
// from the constant's storage, a load the timed step does not describe.
template <typename Element, std::size_t Length>
[[gnu::always_inline]] inline void StoreConstant(Element (&to)[Length],
                                                 const Element (&from)[Length]) {
  constant_store_detail::StoreEach(to, from, std::make_index_sequence<Length>());
}

}  // namespace benchmk::operations
