# GoogleTest from its sources when no installed one is found for the target
# (cross builds: Windows with mingw-w64, ARM64 Linux).
find_package(GTest QUIET)
if(NOT GTest_FOUND)
  set(FELTWICK_GTEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH
      "GoogleTest sources (Debian: googletest) for builds without an installed GoogleTest")
  if(NOT EXISTS ${FELTWICK_GTEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest not found: install it or set FELTWICK_GTEST_SOURCE_DIR")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(${FELTWICK_GTEST_SOURCE_DIR} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
endif()
