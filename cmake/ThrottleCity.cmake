# Build helpers shared by every folder: one library target per source folder,
# warnings as errors, optional sanitizers.

# g++ 12 reports std::string internals as overlapping copies and maybe-uninitialised
# reads once it inlines them at -O2 (false positives, GCC bugs 105329 and 105562), and
# -Wnull-dereference fires on every checked lookup it inlines; those three stay off.
set(TC_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wold-style-cast
                -Wcast-align -Woverloaded-virtual -Wformat=2 -Werror
                -Wno-restrict -Wno-maybe-uninitialized
                -ffp-contract=off)  # same float results on every machine (seeded runs replay)

if(TC_SANITIZE)
  set(TC_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined)
  add_compile_options(${TC_SANITIZER_FLAGS})
  add_link_options(${TC_SANITIZER_FLAGS})
endif()
if(TC_SANITIZE_THREAD)
  set(TC_SANITIZER_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
  add_compile_options(${TC_SANITIZER_FLAGS})
  add_link_options(${TC_SANITIZER_FLAGS})
endif()

# tc_library(<target> SOURCES ... [DEPS ...])
# Declares the library of one source folder. Include paths are relative to the
# repository root, so headers read as "platform/core/GameObject.h".
function(tc_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${TC_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# tc_test(<target> SOURCES ... DEPS ...)
# One GoogleTest executable per tested folder, registered with CTest; its tests
# carry the target's name as their label, so a preset can run some targets only.
function(tc_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_compile_options(${target} PRIVATE ${TC_WARNINGS})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} tc_test_support GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "TC_TEST_TMP=${CMAKE_CURRENT_BINARY_DIR}/tmp"
                                  LABELS ${target})
endfunction()

# tc_game_library(<target> SOURCES ... DEPS ...)
# The library of one game folder, as tc_library, and its layer check: every
# object of it is linked, with only the libraries it declares, into a program
# that does nothing. A call into a folder it does not link (one above it in
# the layer order) then fails the build, even where no program of the game
# happens to pull in the object that makes the call.
function(tc_game_library target)
  tc_library(${target} ${ARGN})
  add_executable(${target}_layer_check ${PROJECT_SOURCE_DIR}/cmake/LayerCheck.cpp)
  target_link_libraries(${target}_layer_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
endfunction()
