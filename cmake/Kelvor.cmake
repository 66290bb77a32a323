# Shared build settings for the game's own code.

set(KELVOR_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-unused-parameter)

# lld links the large test programs in well under half the time GNU ld takes.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld KELVOR_HAS_LLD)
if(KELVOR_HAS_LLD)
  add_link_options(-fuse-ld=lld)
endif()

if(KELVOR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # GCC says so with __SANITIZE_ADDRESS__, and so do the tests that leave out what the sanitizer cannot
  # follow (a GL driver unloaded as its window goes); Clang says it only from version 22.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_definitions(__SANITIZE_ADDRESS__=1)
  endif()
endif()

# Every layer carries libFuzzer's coverage hooks, so the fuzzers are guided by the code under test
# and not only by their own small entry files.
if(KELVOR_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# kelvor_layer(NAME [DEPS targets...] [PUBLIC_INCLUDE dirs...])
# One static library per layer folder, made of every source file below it. Game layers include
# each other from the project root ("quoveras/json/QVJSON.h"); the engine passes its own root.
function(kelvor_layer name)
  cmake_parse_arguments(ARG "" "" "DEPS;PUBLIC_INCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} STATIC ${sources})
  target_compile_options(${name} PRIVATE ${KELVOR_WARNINGS})
  if(NOT ARG_PUBLIC_INCLUDE)
    set(ARG_PUBLIC_INCLUDE ${PROJECT_SOURCE_DIR})
  endif()
  target_include_directories(${name} PUBLIC ${ARG_PUBLIC_INCLUDE})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  # Nearly every source above the engine reads the engine's umbrella header: compiled once per layer.
  # The engine's own sources read only the headers they need.
  if(KELVOR_PCH AND NOT name STREQUAL "engine")
    target_precompile_headers(${name} PRIVATE [["cocos2d.h"]])
  endif()
  set_property(GLOBAL APPEND PROPERTY KELVOR_LAYERS ${name})
endfunction()

# A few files compile as one: each reads the engine's umbrella header or gtest, which cost more than
# most files themselves. Every layer and every test program builds this way. In a batch a file reads
# like a header to GCC, which then warns about a type from an anonymous namespace used by a class
# outside it.
option(KELVOR_BATCH "Compile the sources of each library and test program a few at a time as one" ON)
function(kelvor_compile_in_batches target)
  if(KELVOR_BATCH)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()
