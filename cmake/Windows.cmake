# The Windows game: feltwick.exe on the Win32 backend, with its icon and
# manifest, and GoogleTest from its sources when no installed one is found
# (the case when cross-compiling with mingw-w64).
if(NOT WIN32)
  return()
endif()

# ---- GoogleTest -------------------------------------------------------------
include(${CMAKE_CURRENT_LIST_DIR}/GoogleTest.cmake)

# ---- The icon, painted by the game's own code at build time -----------------
# Cross-compiling, the painter runs on the build machine: FELTWICK_HOST_ICON_TOOL
# names a feltwick_icon built there (make windows passes it).
set(FELTWICK_HOST_ICON_TOOL "" CACHE FILEPATH "feltwick_icon for the build machine (cross builds)")
set(FELTWICK_ICO ${PROJECT_BINARY_DIR}/generated/feltwick.ico)
if(CMAKE_CROSSCOMPILING)
  if(NOT FELTWICK_HOST_ICON_TOOL)
    message(FATAL_ERROR "Cross-compiling for Windows needs FELTWICK_HOST_ICON_TOOL (see make windows)")
  endif()
  add_custom_command(OUTPUT ${FELTWICK_ICO}
                     COMMAND ${FELTWICK_HOST_ICON_TOOL} ${FELTWICK_ICO}
                     DEPENDS ${FELTWICK_HOST_ICON_TOOL})
else()
  # tools/ defines feltwick_icon for this machine.
  add_custom_command(OUTPUT ${FELTWICK_ICO}
                     COMMAND feltwick_icon ${FELTWICK_ICO}
                     DEPENDS feltwick_icon)
endif()

# ---- The Win32 backend and the game ----------------------------------------
if(NOT TARGET feltwick_text)
  message(FATAL_ERROR "The Windows build needs stb_truetype.h (Debian: libstb-dev) and Inter (fonts-inter)")
endif()
enable_language(RC)
file(GLOB WIN32_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/win32/*.cpp)
list(FILTER WIN32_SOURCES EXCLUDE REGEX "/main\\.cpp$")
add_library(feltwick_win32 OBJECT ${WIN32_SOURCES})
target_link_libraries(feltwick_win32 PUBLIC feltwick_core feltwick_text feltwick_stretch gdi32 user32 winmm)
target_compile_definitions(feltwick_win32 PUBLIC WIN32_LEAN_AND_MEAN NOMINMAX)

# The version resource takes the project's version as four numbers.
set(FELTWICK_VERSION_COMMAS "")
foreach(part MAJOR MINOR PATCH TWEAK)
  set(number "${PROJECT_VERSION_${part}}")
  if(number STREQUAL "")
    set(number 0)
  endif()
  list(APPEND FELTWICK_VERSION_COMMAS ${number})
endforeach()
# The manifest's assembly version is the same four numbers, dotted.
list(JOIN FELTWICK_VERSION_COMMAS "." FELTWICK_VERSION_DOTS)
list(JOIN FELTWICK_VERSION_COMMAS "," FELTWICK_VERSION_COMMAS)
set(FELTWICK_MANIFEST ${PROJECT_BINARY_DIR}/generated/feltwick.manifest)
configure_file(${PROJECT_SOURCE_DIR}/src/platform/win32/feltwick.manifest.in ${FELTWICK_MANIFEST} @ONLY)
set(FELTWICK_RC ${PROJECT_BINARY_DIR}/generated/feltwick.rc)
configure_file(${PROJECT_SOURCE_DIR}/src/platform/win32/feltwick.rc.in ${FELTWICK_RC} @ONLY)
set_source_files_properties(${FELTWICK_RC} PROPERTIES
  OBJECT_DEPENDS "${FELTWICK_ICO};${FELTWICK_MANIFEST}")

add_executable(feltwick WIN32 ${PROJECT_SOURCE_DIR}/src/platform/win32/main.cpp ${FELTWICK_RC})
target_link_libraries(feltwick PRIVATE feltwick_win32 feltwick_core)
target_compile_definitions(feltwick PRIVATE FELTWICK_VERSION="${PROJECT_VERSION}")
if(MSVC)
  # The manifest comes from the resource file, not from the linker.
  target_link_options(feltwick PRIVATE /MANIFEST:NO)
endif()

# make windows-zip: what a Windows player downloads, the exe with its
# licence and a read-me (cmake/WindowsZip.cmake).
set(FELTWICK_PACKAGE_DIR ${PROJECT_BINARY_DIR} CACHE PATH "Where the Windows zip is written")
set(FELTWICK_ZIP ${FELTWICK_PACKAGE_DIR}/feltwick-${PROJECT_VERSION}-windows.zip)
set(FELTWICK_ZIP_README ${PROJECT_BINARY_DIR}/generated/README.txt)
configure_file(${PROJECT_SOURCE_DIR}/data/windows/README.txt.in ${FELTWICK_ZIP_README} @ONLY)
add_custom_command(OUTPUT ${FELTWICK_ZIP}
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:feltwick> -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE
          -DREADME=${FELTWICK_ZIP_README} -DFOLDER=feltwick-${PROJECT_VERSION}
          -DSTAGE=${PROJECT_BINARY_DIR}/zip-stage -DOUT=${FELTWICK_ZIP}
          -P ${PROJECT_SOURCE_DIR}/cmake/WindowsZip.cmake
  DEPENDS feltwick ${PROJECT_SOURCE_DIR}/LICENSE ${FELTWICK_ZIP_README}
          ${PROJECT_SOURCE_DIR}/cmake/WindowsZip.cmake)
add_custom_target(feltwick_zip DEPENDS ${FELTWICK_ZIP})

# The loop's pacing under a real window system (reports only, not a test).
add_executable(feltwick_pacing ${PROJECT_SOURCE_DIR}/bench/win32/pacing.cpp)
target_link_libraries(feltwick_pacing PRIVATE feltwick_win32 feltwick_core feltwick_test_support)

# Tests of the backend itself (window, text, voices), run on Windows or Wine.
enable_testing()
include(GoogleTest)
add_executable(feltwick_win32_tests ${PROJECT_SOURCE_DIR}/tests/windows/win32_backend_test.cpp)
target_link_libraries(feltwick_win32_tests PRIVATE feltwick_win32 feltwick_core
                      GTest::gtest GTest::gtest_main)
if(CMAKE_CROSSCOMPILING)
  add_test(NAME feltwick_win32_tests COMMAND feltwick_win32_tests)
else()
  gtest_discover_tests(feltwick_win32_tests DISCOVERY_TIMEOUT 60)
endif()
