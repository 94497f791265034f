# Figures that do not depend on where the code and the data land.
#
# Whether a short loop fits one 64-byte line of code or straddles two, and
# where a function starts within its line, changes how fast the processor
# fetches it; a benchmark whose figures moved with the link order or the load
# address would measure the linker, not the machine. So every function and
# every loop of the build starts a 64-byte line, on every compiler the build
# takes (the work fields are aligned in operations/work_fields.h). The small
# cost is padding between functions, never executed, and before a loop
# entered from above. For the whole build, so that the benchmarks' own loops
# hold too.
target_compile_options(benchmk_build_flags INTERFACE -falign-functions=64 -falign-loops=64)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND CMAKE_INTERPROCEDURAL_OPTIMIZATION)
  # With link-time optimisation clang places the code when it links: the
  # loops' alignment has to be given there too (the functions' is kept in
  # the objects).
  target_link_options(benchmk_build_flags INTERFACE -Wl,-plugin-opt=-align-loops=64)
endif()

# BENCHMK_PLACEMENT_SHIFT=N (0 to 63) puts N bytes before the program's code
# and before its data, as another link order would: a check that no figure
# moves with them (bench/placement_shifts.py builds and compares several).
# It is not a variant: it holds for the whole build and changes no result.
set(BENCHMK_PLACEMENT_SHIFT 0 CACHE STRING
  "Bytes put before the program's code and data, 0 to 63 (only to check that no figure moves)")
if(NOT BENCHMK_PLACEMENT_SHIFT MATCHES "^[0-9]+$" OR BENCHMK_PLACEMENT_SHIFT GREATER 63)
  message(FATAL_ERROR "BENCHMK_PLACEMENT_SHIFT must be a number of bytes from 0 to 63, "
                      "not '${BENCHMK_PLACEMENT_SHIFT}'")
endif()
if(BENCHMK_PLACEMENT_SHIFT GREATER 0)
  target_compile_definitions(benchmk_build_flags INTERFACE
    BENCHMK_PLACEMENT_SHIFT=${BENCHMK_PLACEMENT_SHIFT})
endif()
