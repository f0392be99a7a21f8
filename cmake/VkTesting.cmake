# GoogleTest for both builds: the installed libraries natively, the packaged sources for mingw.
if(WIN32)
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest REQUIRED)
endif()

# Windows builds run their tests under wine. Some machines cannot execute 32-bit programs at all
# (no 32-bit support in the kernel); there the i686 build still builds every test program with its
# default target (so a test that does not compile for 32-bit fails the build on every machine) and
# checks the module records' layout at compile time, and the win64 build runs the tests.
set(VK_RUN_TESTS ON)
if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  execute_process(COMMAND /lib/ld-linux.so.2 --version RESULT_VARIABLE vk_i386_result
                  OUTPUT_QUIET ERROR_QUIET)
  if(NOT vk_i386_result EQUAL 0)
    message(STATUS "This machine cannot run 32-bit programs: i686 tests are built, not run")
    set(VK_RUN_TESTS OFF)
  endif()
endif()

# A tree for the programs a user starts and the benchmarks (the release preset) builds no test
# program by default: every one is defined, and built on demand (`--target NAME`), but the default
# target leaves them out, with whatever the test folders alone need (the test bed, the test
# gauge). The sanitizer trees and the Windows trees build and run them.
option(VK_TESTS "Build the test programs with the default target and register their tests" ON)
if(NOT VK_TESTS)
  function(vk_tests_on_demand dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
      get_filename_component(leaf ${sub} NAME)
      if(leaf STREQUAL "tests" OR leaf STREQUAL "testing")
        set_property(DIRECTORY ${sub} PROPERTY EXCLUDE_FROM_ALL ON)
      else()
        vk_tests_on_demand(${sub})
      endif()
    endforeach()
  endfunction()
  # Once every folder of the tree has been read.
  cmake_language(DEFER CALL vk_tests_on_demand ${PROJECT_SOURCE_DIR})
endif()

# vk_add_test(NAME SOURCES... [LIBS ...]): one test program, run by ctest (under wine in the
# Windows builds, through CMAKE_CROSSCOMPILING_EMULATOR).
# A test program that is not wanted in this build (under ThreadSanitizer, a program without threads
# of its own; the fuzz build, which runs only its fuzz targets; a tree without VK_TESTS) is defined
# but built only on demand. On i686 where 32-bit programs do not execute, every test program is
# still built, and not registered with ctest.
function(vk_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  set(builds ${VK_TESTS})
  if(VK_TSAN AND NOT name IN_LIST VK_THREADED_TESTS)
    set(builds OFF)
  endif()
  if(VK_FUZZ)
    set(builds OFF)
  endif()
  set(runs ${builds})
  if(NOT VK_RUN_TESTS)
    set(runs OFF)
  endif()
  if(builds)
    add_executable(${name} ${ARG_SOURCES})
  else()
    add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gtest)
  # Pictures and text measures that do not depend on the machine's fonts.
  if(NOT WIN32)
    target_link_libraries(${name} PRIVATE vk_chosen_fonts)
  endif()
  # mingw's gcc 12 reports overlapping copies inside libstdc++'s string concatenation when a test
  # builds a probe name with "Name[" + std::to_string(i) (a known false positive of -Wrestrict).
  if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -Wno-restrict)
  endif()
  if(NOT runs)
    return()
  endif()
  if(WIN32)
    add_test(NAME ${name} COMMAND ${name})
  else()
    include(GoogleTest)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# Code that goes into a gauge module: hidden symbols, and with gcc no GNU unique symbols, so that
# unloading a module really unloads it (clang makes none).
function(vk_module_code target)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(NOT WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -fno-gnu-unique)
  endif()
endfunction()

# Gauge modules: a shared library natively, a DLL with no runtime dependency on Win32. Only the
# symbols marked for export leave the module; no GNU unique symbols, so unloading really unloads.
function(vk_gauge_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  set_property(GLOBAL APPEND PROPERTY VK_GAUGE_MODULES ${name})
  set_target_properties(${name} PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden
                                           VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  if(WIN32)
    target_link_options(${name} PRIVATE -static -static-libgcc -static-libstdc++)
    # Checked with the cross objdump, which runs on every machine.
    string(REGEX REPLACE "g\\+\\+(-posix)?$" "objdump" objdump "${CMAKE_CXX_COMPILER}")
    string(REGEX REPLACE "-objdump-posix$" "-objdump" objdump "${objdump}")
    add_test(NAME ${name}.exports
             COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${objdump} -DMODULE=$<TARGET_FILE:${name}>
                     -P ${PROJECT_SOURCE_DIR}/cmake/CheckModuleExports.cmake)
  endif()
  vk_module_code(${name})
endfunction()
