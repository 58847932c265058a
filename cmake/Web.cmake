# The web version. Native builds: the checks of its text rasteriser against
# the desktop's and the browser tests over build/web. An Emscripten build
# (build/web): the page and the core's test suite in WebAssembly.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebBuild.cmake)
  return()
endif()

if(TARGET feltwick_text_stb AND TARGET feltwick_text)
  # The text rules run on this rasteriser too.
  add_executable(feltwick_stb_text_tests ${PROJECT_SOURCE_DIR}/tests/text_stb/stb_text_test.cpp
                 ${PROJECT_SOURCE_DIR}/tests/render_text_test.cpp)
  target_compile_definitions(feltwick_stb_text_tests PRIVATE FELTWICK_HAVE_TEXT=1)
  target_link_libraries(feltwick_stb_text_tests PRIVATE feltwick_text_stb feltwick_headless feltwick_core
                        PkgConfig::FELTWICK_TTF GTest::gtest GTest::gtest_main)
  gtest_discover_tests(feltwick_stb_text_tests DISCOVERY_TIMEOUT 60)
endif()
