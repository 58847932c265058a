# The web version. Native builds: the browser tests over build/web. An
# Emscripten build (build/web): the page and the core's test suite in
# WebAssembly.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebBuild.cmake)
  return()
endif()
if(CMAKE_CROSSCOMPILING)
  return()
endif()

# The web version's tests, run from the Release build over build/web (made by
# `make web`): the core's suite in WebAssembly under Node, and the page in
# the headless browser. Skipped only where Emscripten is absent.
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT FELTWICK_SANITIZE)
  set(FELTWICK_WEB_DIR ${PROJECT_SOURCE_DIR}/build/web CACHE PATH "The Emscripten build the web tests run")
  add_executable(web_reference_frames ${PROJECT_SOURCE_DIR}/tests/web/reference_frames.cpp)
  target_link_libraries(web_reference_frames PRIVATE feltwick_headless feltwick_core)
  find_program(FELTWICK_EMCC emcc)
  find_program(FELTWICK_NODE node)
  set(skip_code 77)
  if(NOT FELTWICK_EMCC OR NOT FELTWICK_NODE)
    foreach(name WebCoreSuite.Core WebCoreSuite.InputFuzz WebBrowser.Play WebSite.Licences WebSite.Size
                 WebShotCodes.SameOnThisBuild)
      add_test(NAME ${name} COMMAND sh -c "echo 'emscripten or node absent: web test skipped'; exit ${skip_code}")
      set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE ${skip_code})
    endforeach()
    return()
  endif()
  # The fuzzer's cases take most of the suite's time: they run beside the rest.
  add_test(NAME WebCoreSuite.Core
           COMMAND ${FELTWICK_NODE} ${FELTWICK_WEB_DIR}/feltwick_tests.js --gtest_filter=-InputFuzz.*)
  add_test(NAME WebCoreSuite.InputFuzz
           COMMAND ${FELTWICK_NODE} ${FELTWICK_WEB_DIR}/feltwick_tests.js --gtest_filter=InputFuzz.*)
  add_test(NAME WebShotCodes.SameOnThisBuild
           COMMAND ${FELTWICK_NODE} ${FELTWICK_WEB_DIR}/shot_code.js check
                   ${PROJECT_SOURCE_DIR}/tests/shot_codes/hundred.txt)
  add_test(NAME WebBrowser.Play
           COMMAND ${FELTWICK_NODE} ${PROJECT_SOURCE_DIR}/tests/web/browser_test.mjs ${FELTWICK_WEB_DIR}/site
                   $<TARGET_FILE:web_reference_frames> ${CMAKE_COMMAND} ${PROJECT_SOURCE_DIR})
  # The site carries the licences of the game and of the faces built into it.
  add_test(NAME WebSite.Licences
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/web/licences_test.sh ${FELTWICK_WEB_DIR}/site
                   ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_VERSION})
  add_test(NAME WebSite.Size
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/web/size_test.sh ${FELTWICK_WEB_DIR}/site 300000)
  set_tests_properties(WebBrowser.Play PROPERTIES SKIP_RETURN_CODE ${skip_code} TIMEOUT 600)
  set_tests_properties(WebCoreSuite.Core WebCoreSuite.InputFuzz PROPERTIES TIMEOUT 900)
endif()
