# Helpers shared by the CMake files of the tree.

# vorlano_add_test(NAME sources... LIBS libs...): one GoogleTest executable registered with CTest.
# Programs whose name matches VORLANO_THREAD_CHECKED_TESTS (tests/CMakeLists.txt) label their tests
# "threads" and are built by the target vorlano_thread_checked_tests, which the thread-sanitizer
# job builds and runs.
function(vorlano_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(VORLANO_TSAN)
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/tsan_defaults.cpp)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  set(labels)
  if(VORLANO_THREAD_CHECKED_TESTS AND name MATCHES "${VORLANO_THREAD_CHECKED_TESTS}")
    set(labels LABELS threads)
    set_property(GLOBAL APPEND PROPERTY VORLANO_THREAD_CHECKED_TARGETS ${name})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 ${labels})
endfunction()
