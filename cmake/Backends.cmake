# The desktop backend on SDL2, and the tests that need its real devices.
# Not on Windows, which has a backend of its own (a cross build for Windows
# must not pick up the host's SDL2), nor on the web.
if(WIN32 OR EMSCRIPTEN)
  return()
endif()
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(SDL2 IMPORTED_TARGET sdl2)
endif()
if(NOT SDL2_FOUND)
  message(STATUS "SDL2 not found: the desktop game is not built")
  return()
endif()

file(GLOB SDL_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/sdl/*.cpp)
list(FILTER SDL_SOURCES EXCLUDE REGEX "/main\\.cpp$")
if(NOT TARGET feltwick_text)
  message(STATUS "No text rasteriser (stb_truetype and the typeface of cmake/Text.cmake): the desktop game is not built")
  return()
endif()
add_library(feltwick_sdl OBJECT ${SDL_SOURCES})
target_link_libraries(feltwick_sdl PUBLIC feltwick_core feltwick_text feltwick_shrink feltwick_stretch PkgConfig::SDL2)
# Xlib only to ask whether a window manager runs (full screen without one).
pkg_check_modules(X11 IMPORTED_TARGET x11)
if(X11_FOUND)
  target_link_libraries(feltwick_sdl PUBLIC PkgConfig::X11)
  target_compile_definitions(feltwick_sdl PRIVATE FELTWICK_HAVE_X11=1)
endif()

add_executable(feltwick ${PROJECT_SOURCE_DIR}/src/platform/sdl/main.cpp)
target_link_libraries(feltwick PRIVATE feltwick_sdl feltwick_core)
# Where --version says the licences are: a package that keeps them
# elsewhere (Debian's copyright file) names its own place.
set(FELTWICK_LICENCE_FILE "LICENSE" CACHE STRING "The file --version names for the licences' texts")
target_compile_definitions(feltwick PRIVATE FELTWICK_VERSION="${PROJECT_VERSION}"
                           FELTWICK_LICENCE_FILE="${FELTWICK_LICENCE_FILE}")

# Start-up of the real game against a trivial SDL2 window, on its own X
# server (not a test: it only reports).
if(X11_FOUND)
  # The loop's pacing measured on a real display, beside a trivial program
  # on an X server of its own (not a test: it only reports).
  add_executable(feltwick_pacing ${PROJECT_SOURCE_DIR}/bench/sdl/pacing.cpp)
  target_link_libraries(feltwick_pacing PRIVATE feltwick_sdl feltwick_core feltwick_test_support)

  add_executable(feltwick_startup ${PROJECT_SOURCE_DIR}/bench/sdl/startup.cpp)
  target_link_libraries(feltwick_startup PRIVATE PkgConfig::SDL2 PkgConfig::X11 feltwick_test_support)
  target_compile_definitions(feltwick_startup PRIVATE FELTWICK_GAME_PATH="$<TARGET_FILE:feltwick>")
  add_dependencies(feltwick_startup feltwick)
endif()
# A game-only tree (make install, the Debian package) builds neither.
if(NOT FELTWICK_TESTS)
  set_target_properties(feltwick_pacing PROPERTIES EXCLUDE_FROM_ALL TRUE)
  if(TARGET feltwick_startup)
    set_target_properties(feltwick_startup PROPERTIES EXCLUDE_FROM_ALL TRUE)
  endif()
endif()

# Tests of the real SDL devices (audio capture, window under Xvfb).
file(GLOB SDL_TEST_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/sdl/*.cpp)
if(FELTWICK_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  add_executable(feltwick_sdl_tests ${SDL_TEST_SOURCES})
  target_link_libraries(feltwick_sdl_tests PRIVATE feltwick_sdl feltwick_core feltwick_test_support
                        GTest::gtest GTest::gtest_main)
  gtest_discover_tests(feltwick_sdl_tests DISCOVERY_TIMEOUT 60 PROPERTIES RUN_SERIAL TRUE)
  # The desktop test drives the real program on its own X server.
  if(X11_FOUND)
    target_link_libraries(feltwick_sdl_tests PRIVATE PkgConfig::X11)
    target_compile_definitions(feltwick_sdl_tests PRIVATE
      FELTWICK_GAME_PATH="$<TARGET_FILE:feltwick>" FELTWICK_VERSION="${PROJECT_VERSION}"
      FELTWICK_DESKTOP_ENTRY="${PROJECT_SOURCE_DIR}/data/io.github.feltwick.Feltwick.desktop")
    add_dependencies(feltwick_sdl_tests feltwick)
  endif()
endif()
