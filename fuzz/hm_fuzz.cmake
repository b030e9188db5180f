# hm_add_fuzzer(<name> SOURCES <files...> [LIBS <targets...>] [CORPUS <dir>] [DICT <file>])
# Adds one libFuzzer target (built only with -DHM_FUZZ=ON and clang) and records it for
# scripts/fuzz.sh: the target's binary, its seed corpus (default: corpus/ beside the caller) and
# an optional libFuzzer dictionary.
include_guard(GLOBAL)

if(NOT TARGET hm_fuzz_all)
  add_custom_target(hm_fuzz_all)
endif()

function(hm_add_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS;DICT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_CORPUS)
    set(ARG_CORPUS "${CMAKE_CURRENT_SOURCE_DIR}/corpus")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(hm_fuzz_all ${name})
  file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/fuzz_targets/${name}.txt"
       CONTENT "$<TARGET_FILE:${name}>\n${ARG_CORPUS}\n${ARG_DICT}\n")
endfunction()
