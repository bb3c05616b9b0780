# nlohmann/json (Debian: nlohmann-json3-dev), header-only, writes the report's JSON.
# A cross build (MinGW, Emscripten) searches only its own root, and the build machine's
# /usr/include must not reach its compiler whole: it gets a copy of the library's headers alone.
if(NOT CMAKE_CROSSCOMPILING)
  find_package(nlohmann_json 3.9 CONFIG QUIET)
endif()
if(NOT TARGET nlohmann_json::nlohmann_json)
  find_path(ENHANCE_NLOHMANN_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include /usr/local/include
            NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
  if(NOT ENHANCE_NLOHMANN_JSON_INCLUDE)
    message(FATAL_ERROR "nlohmann/json is needed to build the program: on Debian, "
                        "apt-get install nlohmann-json3-dev")
  endif()
  set(copy ${CMAKE_BINARY_DIR}/nlohmann_json_include)
  file(COPY ${ENHANCE_NLOHMANN_JSON_INCLUDE}/nlohmann DESTINATION ${copy})
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${copy})
endif()
