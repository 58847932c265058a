# The Windows build (make windows) tested from this machine under Wine: its
# suite, its backend, its imports and the real exe on an X server of its
# own. Set FELTWICK_WINDOWS_BUILD to the cross build's folder to add them.
set(FELTWICK_WINDOWS_BUILD "" CACHE PATH "Cross build of the Windows game to test under Wine")
if(WIN32 OR NOT FELTWICK_WINDOWS_BUILD)
  return()
endif()
find_program(FELTWICK_WINE_PROGRAM wine)
find_program(FELTWICK_MINGW_OBJDUMP x86_64-w64-mingw32-objdump)
find_package(PkgConfig REQUIRED)
pkg_check_modules(WINE_X11 REQUIRED IMPORTED_TARGET x11)
if(NOT FELTWICK_WINE_PROGRAM OR NOT FELTWICK_MINGW_OBJDUMP)
  message(FATAL_ERROR "Testing the Windows build needs wine and mingw-w64's objdump")
endif()

add_executable(feltwick_wine_tests ${PROJECT_SOURCE_DIR}/tests/windows/wine_test.cpp)
target_link_libraries(feltwick_wine_tests PRIVATE feltwick_headless feltwick_text feltwick_core
                      feltwick_test_support GTest::gtest GTest::gtest_main PkgConfig::WINE_X11)
target_compile_definitions(feltwick_wine_tests PRIVATE
  FELTWICK_WINDOWS_BUILD="${FELTWICK_WINDOWS_BUILD}"
  FELTWICK_MINGW_OBJDUMP="${FELTWICK_MINGW_OBJDUMP}" FELTWICK_VERSION="${PROJECT_VERSION}"
  FELTWICK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
# One process: the X server and the Wine prefix are made once for all.
add_test(NAME windows_under_wine COMMAND feltwick_wine_tests)
set_tests_properties(windows_under_wine PROPERTIES TIMEOUT 1200)

# What make windows-zip wrote beside the other packages in build/.
add_test(NAME WindowsZip
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/windows/zip_test.sh
                 ${PROJECT_SOURCE_DIR}/build/feltwick-${PROJECT_VERSION}-windows.zip
                 ${FELTWICK_WINDOWS_BUILD}/feltwick.exe ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_VERSION})
