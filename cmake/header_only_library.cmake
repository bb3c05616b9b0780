# A header-only library's include folder, in `variable`: found as any header is, or, in a cross
# build (MinGW-w64, Emscripten) that has none of its own, the build machine's copy, through a
# folder of the build tree that holds that one folder alone (the rest of /usr/include is not the
# target's). Stops the configure, naming the Debian package, when there is neither.
#   enhance_find_header_only(VARIABLE HEADER TOP_FOLDER "what" DEBIAN_PACKAGE)
function(enhance_find_header_only variable header top what package)
  find_path(${variable} ${header})
  if(NOT ${variable} AND CMAKE_CROSSCOMPILING)
    find_path(${variable}_HOST ${header} PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
    if(${variable}_HOST)
      set(alone ${CMAKE_CURRENT_BINARY_DIR}/${top}-include)
      file(MAKE_DIRECTORY ${alone})
      file(CREATE_LINK ${${variable}_HOST}/${top} ${alone}/${top} SYMBOLIC)
      set(${variable} ${alone} CACHE PATH "${what}'s headers" FORCE)
    endif()
  endif()
  if(NOT ${variable})
    message(FATAL_ERROR "${what} is missing (Debian: apt-get install ${package})")
  endif()
endfunction()
