# The Windows program, cross-built with MinGW-w64 or built natively with MSYS2's MinGW.

# One .exe that runs alone: the C++ runtime, libgcc and winpthread linked in, so that only
# Windows's own DLLs are needed.
add_link_options(-static)

# GCC on 64-bit Windows keeps the stack aligned to 16 bytes only, whatever a variable asks for,
# so the aligned moves it emits for spills and locals of 32- and 64-byte vector registers could
# fault. The assembler writes every such move in its unaligned form, which costs nothing on
# aligned data.
add_compile_options(-Wa,-muse-unaligned-vector-move)

# A zip holds the program, a Japanese note on running it and the license, side by side.
set(CMAKE_INSTALL_BINDIR . CACHE PATH "Where the program goes in the install tree and the zip")
install(FILES ${PROJECT_SOURCE_DIR}/packaging/windows/README-ja.txt DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

# The version the program prints is the zip's.
file(STRINGS ${PROJECT_SOURCE_DIR}/simulator/texts/texts.inc version_line REGEX "TEXT\\(versionLine")
string(REGEX MATCH "ver\\. ([0-9.]+)" version_line "${version_line}")
set(CPACK_PACKAGE_NAME enhance-sim)
set(CPACK_PACKAGE_VERSION ${CMAKE_MATCH_1})
set(CPACK_SYSTEM_NAME windows-x64)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME enhance-sim-${CPACK_PACKAGE_VERSION}-windows-x64)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)
