# What the cross toolchain files share: Debian's cross compiler for
# BENCHMK_TARGET (a GNU triplet, e.g. aarch64-linux-gnu), the target's tree in
# /usr/BENCHMK_TARGET, and qemu-user (BENCHMK_QEMU_NAME) as the emulator that
# runs the programs the tests start. Set both, and CMAKE_SYSTEM_PROCESSOR,
# before including this file.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${BENCHMK_TARGET}-gcc)
set(CMAKE_CXX_COMPILER ${BENCHMK_TARGET}-g++)

# Libraries, headers and packages come from the target's tree only; programs
# (Python, valgrind, the emulator) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${BENCHMK_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The target's dynamic loader from the cross compiler's tree (-L), and its
# libraries from there too: without LD_LIBRARY_PATH the loader also searches
# the multiarch directory /lib/<triplet>, where a foreign-architecture libc6
# of another version may be installed, which does not work with it.
find_program(BENCHMK_QEMU ${BENCHMK_QEMU_NAME} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${BENCHMK_QEMU} -L /usr/${BENCHMK_TARGET} -E LD_LIBRARY_PATH=/usr/${BENCHMK_TARGET}/lib)
