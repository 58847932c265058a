# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (posix threads):
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(FELTWICK_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${FELTWICK_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FELTWICK_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${FELTWICK_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${FELTWICK_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained exe: the compiler's own runtime linked in, so only
# system DLLs are imported, and of it only what the program calls (each
# function and datum in a section of its own, the unused ones dropped).
set(CMAKE_C_FLAGS_INIT "-ffunction-sections")
set(CMAKE_CXX_FLAGS_INIT "-ffunction-sections")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--gc-sections")

# Programs built here run under Wine (tests, build-time tools).
find_program(FELTWICK_WINE wine)
if(FELTWICK_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${FELTWICK_WINE})
endif()
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
