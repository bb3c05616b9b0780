# Cross build for 64-bit Windows with Debian's MinGW-w64 (the POSIX-threads compilers, for
# std::thread):
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake && \
#     cmake --build build-windows -j2 --target enhance-sim
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ENHANCE_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ENHANCE_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ENHANCE_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ENHANCE_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ENHANCE_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests and test discovery run the Windows programs under Wine when it is there (Debian keeps
# it out of the PATH).
find_program(ENHANCE_WINE NAMES wine64 wine PATHS /usr/lib/wine /usr/lib64/wine NO_CMAKE_FIND_ROOT_PATH)
if(ENHANCE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ENHANCE_WINE})
endif()
