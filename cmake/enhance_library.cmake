# One of the program's libraries: enhance_NAME with its alias enhance::NAME, its headers named
# from the project root, the links it declares and the project's warnings.
#   enhance_library(NAME SOURCES a.cpp ... PUBLIC links... PRIVATE links...)
function(enhance_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;PUBLIC;PRIVATE")
  add_library(enhance_${name} STATIC ${arg_SOURCES})
  add_library(enhance::${name} ALIAS enhance_${name})
  target_include_directories(enhance_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(enhance_${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE}
                        enhance::warnings)
endfunction()
