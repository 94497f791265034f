# Cross-building for IBM Z Linux (64-bit, big-endian) with Debian's cross
# compiler (package g++-s390x-linux-gnu). The programs the tests start run
# under qemu-user (package qemu-user), with the target's libraries from the
# cross compiler's tree:
#
#   cmake -S . -B build-s390x-linux-gnu -DCMAKE_BUILD_TYPE=Release \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/s390x-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)

set(CMAKE_C_COMPILER s390x-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)

# Libraries, headers and packages come from the target's tree only; programs
# (Python, valgrind, the emulator) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/s390x-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The target's dynamic loader from the cross compiler's tree (-L), and its
# libraries from there too: without LD_LIBRARY_PATH the loader also searches
# the multiarch directory /lib/s390x-linux-gnu, where a foreign-architecture
# libc6 of another version may be installed, which does not work with it.
find_program(BENCHMK_QEMU qemu-s390x REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${BENCHMK_QEMU} -L /usr/s390x-linux-gnu -E LD_LIBRARY_PATH=/usr/s390x-linux-gnu/lib)
