# Cross-building for 64-bit Arm Linux (little-endian) with Debian's cross
# compiler (package g++-aarch64-linux-gnu). The programs the tests start run
# under qemu-user (package qemu-user), with the target's libraries from the
# cross compiler's tree:
#
#   cmake -S . -B build-aarch64-linux-gnu -DCMAKE_BUILD_TYPE=Release \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries, headers and packages come from the target's tree only; programs
# (Python, valgrind, the emulator) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The target's dynamic loader from the cross compiler's tree (-L), and its
# libraries from there too: without LD_LIBRARY_PATH the loader also searches
# the multiarch directory /lib/aarch64-linux-gnu, where a foreign-architecture
# libc6 of another version may be installed, which does not work with it.
find_program(BENCHMK_QEMU qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${BENCHMK_QEMU} -L /usr/aarch64-linux-gnu -E LD_LIBRARY_PATH=/usr/aarch64-linux-gnu/lib)
