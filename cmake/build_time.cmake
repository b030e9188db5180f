# What keeps the build short without changing what is built: the heavy headers nearly every
# translation unit includes (nlohmann/json, Asio's coroutine support, GoogleTest) are parsed
# once per group instead of once per file, each target's files are compiled in batches, and
# the tests' own code is optimised less than the program's (the libraries they test are the
# program's, built once at the program's level).
#
# Applied by folder: `hm_apply_build_time_levers(<folder> program|tests)` after a folder is
# added takes every target defined there, so a new folder or file needs nothing of its own.

# ccache cannot reuse a precompiled header across build folders (it hashes the header's
# compiled form, which names its folder): where ccache is the launcher, headers are parsed
# per file as before. Fuzz builds (clang, sanitizers) keep their own flags alone too.
set(_hm_pch_default ON)
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache" OR HM_FUZZ)
  set(_hm_pch_default OFF)
endif()
option(HM_PRECOMPILED_HEADERS "Precompile the heavy headers shared by most translation units" ${_hm_pch_default})
# Unity builds: each target's files compiled eight to a translation unit, so the Asio, Beast
# and GTK templates they share are instantiated and optimised once per batch, not once per
# file. A fresh build on 2 cores takes about two thirds of the time (367 s against 541 s).
# An edit recompiles its file's whole batch: for a long edit-and-build session, configure with
# -DHM_UNITY_BUILD=OFF. Fuzz builds keep one file a unit.
set(_hm_unity_default ON)
if(HM_FUZZ)
  set(_hm_unity_default OFF)
endif()
option(HM_UNITY_BUILD "Compile each target's files in batches of eight" ${_hm_unity_default})
# The tests' own translation units: -O1 compiles in about three quarters of -O3's time.
set(HM_TEST_OPTIMIZATION "-O1" CACHE STRING "optimisation of the tests' own code (the libraries keep the program's)")

set(_hm_pch_headers
  <utility>  # before any Asio header (GCC 12 with Boost 1.74)
  <chrono> <cstdint> <filesystem> <functional> <map> <memory> <mutex> <optional> <string>
  <string_view> <thread> <unordered_map> <vector>
  <nlohmann/json.hpp>
  <boost/asio/awaitable.hpp>)

if(HM_PRECOMPILED_HEADERS)
  # One precompiled header for the program's libraries and one for the tests that use
  # GoogleTest, each built by a target of its own. GCC uses a precompiled header only where
  # every macro its headers look at is defined as it was when it was built: so every file is
  # compiled with -pthread (as the GTK part is; it only defines _REENTRANT), the headers'
  # targets add no definitions of their own (their include folders are the system's), and the
  # tests' one has GoogleTest's.
  add_compile_options(-pthread)
  file(WRITE "${CMAKE_BINARY_DIR}/hm_pch_anchor.cpp" "// The precompiled headers' own translation unit.\n")
  add_library(hm_pch_program OBJECT "${CMAKE_BINARY_DIR}/hm_pch_anchor.cpp")
  target_precompile_headers(hm_pch_program PRIVATE ${_hm_pch_headers})
  if(HM_BUILD_TESTS)
    add_library(hm_pch_tests OBJECT "${CMAKE_BINARY_DIR}/hm_pch_anchor.cpp")
    target_link_libraries(hm_pch_tests PRIVATE GTest::gtest)
    target_compile_options(hm_pch_tests PRIVATE ${HM_TEST_OPTIMIZATION})
    target_precompile_headers(hm_pch_tests PRIVATE ${_hm_pch_headers} <gtest/gtest.h>)
  endif()
endif()

function(hm_apply_build_time_levers folder group)
  get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
  # Folders a folder adds itself (a shared test stand-in) belong to its group.
  get_property(subfolders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS subfolders)
    hm_apply_build_time_levers("${subfolder}" ${group})
  endforeach()
  foreach(target IN LISTS targets)
    get_target_property(levers_applied ${target} HM_BUILD_TIME_LEVERS)
    if(levers_applied)
      continue()
    endif()
    set_target_properties(${target} PROPERTIES HM_BUILD_TIME_LEVERS ON)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|MODULE_LIBRARY)$")
      continue()
    endif()
    if(group STREQUAL "tests")
      target_compile_options(${target} PRIVATE ${HM_TEST_OPTIMIZATION})
    endif()
    if(HM_UNITY_BUILD)
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
      # GCC takes a batched file for a header, and warns of every coroutine frame that holds a
      # type of the file's own anonymous namespace: true of every such frame, and harmless.
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    if(HM_PRECOMPILED_HEADERS)
      # A test program without GoogleTest (a stand-in, a helper's driver) takes the program's
      # header: built at -O3, it serves -O1 as well.
      set(pch hm_pch_program)
      get_target_property(links ${target} LINK_LIBRARIES)
      if(group STREQUAL "tests" AND links MATCHES "GTest::")
        set(pch hm_pch_tests)
      endif()
      target_precompile_headers(${target} REUSE_FROM ${pch})
    endif()
  endforeach()
endfunction()
