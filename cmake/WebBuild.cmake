# The Emscripten build (build/web): the site in build/web/site (the page
# index.html, index.js, index.wasm, its manifest, icons, service worker and
# licences.txt: all a web server needs, and nothing else) and the core's
# test suite as a Node program. Nothing here is downloaded: no Emscripten
# ports, the fonts built in from the system's files, googletest from its
# Debian sources.

set(FELTWICK_WEB_MEMORY -sINITIAL_MEMORY=33554432 -sALLOW_MEMORY_GROWTH=1)

if(NOT TARGET feltwick_text)
  message(FATAL_ERROR "The web build needs stb_truetype.h (Debian: libstb-dev) and Inter (fonts-inter)")
endif()

file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/web/*.cpp)
add_executable(feltwick_web ${WEB_SOURCES})
target_link_libraries(feltwick_web PRIVATE feltwick_text feltwick_stretch feltwick_core)
set(FELTWICK_WEB_SHELL ${PROJECT_SOURCE_DIR}/src/platform/web/shell.html)
set(FELTWICK_WEB_PAGE_JS ${PROJECT_SOURCE_DIR}/src/platform/web/page.js)
set_target_properties(feltwick_web PROPERTIES OUTPUT_NAME index SUFFIX .html
                      LINK_DEPENDS "${FELTWICK_WEB_SHELL};${FELTWICK_WEB_PAGE_JS}")
target_link_options(feltwick_web PRIVATE ${FELTWICK_WEB_MEMORY} -sENVIRONMENT=web
                    --shell-file ${FELTWICK_WEB_SHELL} --pre-js ${FELTWICK_WEB_PAGE_JS}
                    # Debian's packaging breaks the HTML minifier; the page is small.
                    -sMINIFY_HTML=0)

# The site: the page, then the manifest and the icons (painted by the game's
# own icon painter, run on the build machine: make web passes it), then the
# service worker named after them all.
set(FELTWICK_SITE ${PROJECT_BINARY_DIR}/site)
set_target_properties(feltwick_web PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${FELTWICK_SITE})
set(FELTWICK_HOST_ICON_TOOL "" CACHE FILEPATH "feltwick_icon for the build machine (see make web)")
if(NOT FELTWICK_HOST_ICON_TOOL)
  message(FATAL_ERROR "The web build needs FELTWICK_HOST_ICON_TOOL, a feltwick_icon for this machine (see make web)")
endif()
set(site_files ${FELTWICK_SITE}/manifest.webmanifest)
add_custom_command(OUTPUT ${FELTWICK_SITE}/manifest.webmanifest
                   COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/src/platform/web/manifest.webmanifest
                           ${FELTWICK_SITE}/manifest.webmanifest
                   DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/web/manifest.webmanifest)
foreach(size 192 512)
  add_custom_command(OUTPUT ${FELTWICK_SITE}/icon-${size}.png
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${FELTWICK_SITE}
                     COMMAND ${FELTWICK_HOST_ICON_TOOL} ${size} ${FELTWICK_SITE}/icon-${size}.png
                     DEPENDS ${FELTWICK_HOST_ICON_TOOL})
  list(APPEND site_files ${FELTWICK_SITE}/icon-${size}.png)
endforeach()
add_custom_command(OUTPUT ${FELTWICK_SITE}/icon-maskable-512.png
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${FELTWICK_SITE}
                   COMMAND ${FELTWICK_HOST_ICON_TOOL} --maskable 512 ${FELTWICK_SITE}/icon-maskable-512.png
                   DEPENDS ${FELTWICK_HOST_ICON_TOOL})
list(APPEND site_files ${FELTWICK_SITE}/icon-maskable-512.png)
add_custom_target(feltwick_site ALL
                  COMMAND ${CMAKE_COMMAND} -DSITE=${FELTWICK_SITE}
                          -DTEMPLATE=${PROJECT_SOURCE_DIR}/src/platform/web/sw.js.in
                          -P ${PROJECT_SOURCE_DIR}/cmake/WebWorker.cmake
                  DEPENDS ${site_files} ${PROJECT_SOURCE_DIR}/src/platform/web/sw.js.in
                  BYPRODUCTS ${FELTWICK_SITE}/sw.js)
add_dependencies(feltwick_site feltwick_web)

# The site's licences file: the game's licence and the notice of the Inter
# faces built into the page's program, with the version.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE FELTWICK_LICENSE_TEXT)
# configure_file ends the last line itself.
string(REGEX REPLACE "\n$" "" FELTWICK_LICENSE_TEXT "${FELTWICK_LICENSE_TEXT}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
configure_file(${PROJECT_SOURCE_DIR}/data/web/licences.txt.in ${FELTWICK_SITE}/licences.txt @ONLY)

# shot_code under Node, on the real file system: the recorded codes checked
# by the web's own build of the game.
add_executable(shot_code ${PROJECT_SOURCE_DIR}/tools/shot_code.cpp)
target_link_libraries(shot_code PRIVATE feltwick_headless feltwick_core)
target_link_options(shot_code PRIVATE ${FELTWICK_WEB_MEMORY} -sENVIRONMENT=node -sNODERAWFS=1
                    -sSINGLE_FILE=1 -sEXIT_RUNTIME=1)

# googletest from /usr/src/googletest (Debian: googletest), without threads.
set(FELTWICK_GTEST_SOURCE /usr/src/googletest CACHE PATH "googletest sources")
if(NOT EXISTS ${FELTWICK_GTEST_SOURCE}/CMakeLists.txt)
  message(STATUS "No googletest sources in ${FELTWICK_GTEST_SOURCE}: the core's suite is not built for the web")
  return()
endif()
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${FELTWICK_GTEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# The whole suite, as the native builds run it, under Node on the real file
# system (the stderr captures use temporary files).
file(GLOB TEST_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/*.cpp)
add_executable(feltwick_tests ${TEST_SOURCES})
target_link_libraries(feltwick_tests PRIVATE feltwick_headless feltwick_text feltwick_core feltwick_shrink
                      feltwick_test_support
                      gtest gtest_main)
target_compile_definitions(feltwick_tests PRIVATE FELTWICK_HAVE_TEXT=1
                           FELTWICK_FONT_FACE_DIR="${FELTWICK_FONT_FACE_DIR}")
# The suite's static surfaces (several frames' worth) and its 8 MB stack
# need more memory at the start than the game does.
target_link_options(feltwick_tests PRIVATE -sINITIAL_MEMORY=67108864 -sALLOW_MEMORY_GROWTH=1
                    -sENVIRONMENT=node -sNODERAWFS=1
                    # Node 20 fetches a separate .wasm by URL and fails on a path.
                    -sSINGLE_FILE=1
                    -sEXIT_RUNTIME=1 -sTOTAL_STACK=8388608)
