# Helpers that every module uses: warnings, sanitizers, tests, fuzz targets.

set(SUITE_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-unused-parameter)

if(SUITE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Qt is not built with -fsanitize=vptr and function type checks give false reports on its calls.
    add_compile_options(-fno-sanitize=vptr,function)
  endif()
endif()

# lld links the many test and benchmark programs several times faster than ld.
find_program(SUITE_LLD ld.lld)
if(SUITE_LLD AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_link_options(-fuse-ld=lld)
endif()

if(SUITE_FUZZ_INSTRUMENT AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Precompiled headers of the standard library, Qt and GoogleTest, built once
# per kind of target (cmake/pch/) and reused by every target of that kind.
option(SUITE_PCH "Precompile the standard, Qt and GoogleTest headers most files include" ON)

# suite_use_pch(<target> gui|widgets|tests)
# Reuses the precompiled header of that kind: gui for libraries on QtGui,
# widgets for libraries on QtWidgets, tests for test and other executables.
function(suite_use_pch target kind)
  if(SUITE_PCH AND TARGET suite_pch_${kind})
    target_precompile_headers(${target} REUSE_FROM suite_pch_${kind})
    # Loading the header costs more than the generated meta-object code saves.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
      TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# Libraries compile their files in batches; files that cannot share a batch
# are named by their module (NO_UNITY).
option(SUITE_UNITY "Compile each library's files in batches (unity build)" ON)
if(SUITE_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
endif()

set(SUITE_CAN_FUZZ OFF)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(SUITE_CAN_FUZZ ON)
endif()

# suite_module(<target> [SHARED|STATIC] [LIBRARY_ONLY] [SOURCES <files>...]
#              [EXCLUDE <files>...] [DEPS <libs>...] [TEST_DEPS <libs>...]
#              [NO_UNITY <files>...])
# Builds the module of the current folder from its *.cpp and *.h files (only
# the SOURCES when given, less any EXCLUDE), and, when tests/ exists, one test
# executable <target>_tests registered with CTest. Fuzz targets in fuzz/*.cpp
# build as libFuzzer programs under clang, and every one of them replays its
# corpus fuzz/corpus/<name>/ as a test. NO_UNITY files stay out of unity
# builds; tests never build as one. A LIBRARY_ONLY module has neither
# tests nor fuzz targets: for a folder split into two libraries, the one that
# links the other builds them.
function(suite_module target)
  cmake_parse_arguments(M "SHARED;STATIC;LIBRARY_ONLY" "" "SOURCES;EXCLUDE;DEPS;TEST_DEPS;NO_UNITY" ${ARGN})
  if(M_SOURCES)
    list(TRANSFORM M_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  if(M_EXCLUDE)
    list(TRANSFORM M_EXCLUDE PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE excluded)
    list(REMOVE_ITEM sources ${excluded})
  endif()
  if(M_SHARED)
    add_library(${target} SHARED ${sources})
  else()
    add_library(${target} STATIC ${sources})
  endif()
  if(M_NO_UNITY)
    list(TRANSFORM M_NO_UNITY PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    set_source_files_properties(${M_NO_UNITY} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${SUITE_WARNINGS})
  target_link_libraries(${target} PUBLIC ${M_DEPS})
  if("Qt6::Widgets" IN_LIST M_DEPS)
    suite_use_pch(${target} widgets)
  else()
    suite_use_pch(${target} gui)
  endif()

  if(M_LIBRARY_ONLY)
    return()
  endif()

  if(SUITE_TESTS AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
    if(test_sources)
      add_executable(${target}_tests ${test_sources})
      target_compile_options(${target}_tests PRIVATE ${SUITE_WARNINGS})
      target_link_libraries(${target}_tests PRIVATE ${target} ${M_TEST_DEPS} suite_test_main)
      suite_use_pch(${target}_tests tests)
      # Test files keep their helpers in anonymous namespaces under common names.
      set_target_properties(${target}_tests PROPERTIES UNITY_BUILD OFF)
      set_target_properties(${target}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
      target_compile_definitions(${target}_tests PRIVATE
        SUITE_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
      add_test(NAME ${target} COMMAND ${target}_tests)
    endif()
  endif()

  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz)
    file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*.cpp)
    foreach(fuzzer ${fuzzers})
      get_filename_component(name ${fuzzer} NAME_WE)
      if(SUITE_CAN_FUZZ)
        add_executable(${name} ${fuzzer})
        target_compile_options(${name} PRIVATE ${SUITE_WARNINGS} -fsanitize=fuzzer)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        target_link_libraries(${name} PRIVATE ${target})
        set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
      endif()
      if(SUITE_TESTS)
        add_executable(${name}_replay ${fuzzer})
        target_compile_options(${name}_replay PRIVATE ${SUITE_WARNINGS})
        target_link_libraries(${name}_replay PRIVATE ${target} suite_fuzz_replay)
        suite_use_pch(${name}_replay tests)
        set_target_properties(${name}_replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
        add_test(NAME ${name}_corpus
                 COMMAND ${name}_replay ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${name})
      endif()
    endforeach()
  endif()
endfunction()

# suite_stage_resources(<target> <deliverable> <folder>)
# Copies every file below <folder> to <stage>/share/<deliverable>/ before
# <target> builds, and installs them to share/<deliverable>.
function(suite_stage_resources target deliverable folder)
  file(GLOB_RECURSE resources CONFIGURE_DEPENDS RELATIVE ${folder} ${folder}/*)
  set(staged_files)
  foreach(resource ${resources})
    set(staged ${SUITE_STAGE_DIR}/share/${deliverable}/${resource})
    add_custom_command(OUTPUT ${staged}
                       COMMAND ${CMAKE_COMMAND} -E copy_if_different ${folder}/${resource} ${staged}
                       DEPENDS ${folder}/${resource})
    list(APPEND staged_files ${staged})
  endforeach()
  add_custom_target(${target}_resources DEPENDS ${staged_files})
  add_dependencies(${target} ${target}_resources)
  install(DIRECTORY ${folder}/ DESTINATION share/${deliverable})
endfunction()
