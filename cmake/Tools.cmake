# Small programs over the core's public headers, driven headless.
file(GLOB TOOL_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/*.cpp)
foreach(src ${TOOL_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE feltwick_headless feltwick_core feltwick_test_support)
  # A game-only tree builds only the icon painter, which the install needs.
  if(NOT FELTWICK_TESTS AND NOT name STREQUAL "feltwick_icon")
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL TRUE)
  endif()
endforeach()

# render_scenes writes PNG pictures of the game's screens.
find_package(PNG QUIET)
if(PNG_FOUND)
  target_link_libraries(render_scenes PRIVATE PNG::PNG)
else()
  message(STATUS "libpng not found: render_scenes is not built")
  # A cross compiler may still see the build machine's png.h.
  if(TARGET feltwick_icon)
    target_compile_definitions(feltwick_icon PRIVATE FELTWICK_NO_PNG=1)
  endif()
  set_target_properties(render_scenes PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()

# Real glyphs where the text rasteriser exists: in the pictures, in the
# text tests and in the timing of a frame with its text.
if(TARGET feltwick_text)
  foreach(target render_scenes feltwick_tests feltwick_bench face_fit)
    if(TARGET ${target})
      target_link_libraries(${target} PRIVATE feltwick_text)
      target_compile_definitions(${target} PRIVATE FELTWICK_HAVE_TEXT=1)
    endif()
  endforeach()
  # The whole faces the built-in ones were cut from, to compare with.
  if(TARGET feltwick_tests)
    target_compile_definitions(feltwick_tests PRIVATE FELTWICK_FONT_FACE_DIR="${FELTWICK_FONT_FACE_DIR}")
  endif()
endif()
# face_fit lays its faces out with the game's own rasteriser, from the
# build machine's font files.
if(TARGET face_fit AND (NOT TARGET feltwick_text OR CMAKE_CROSSCOMPILING))
  set_target_properties(face_fit PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()

# The hundred recorded codes (written by shot_code random on Linux x86-64)
# replay to their hashes here: on ARM64 under its emulator too. Windows runs
# them under Wine and the web under Node, from the release build's tests.
if(FELTWICK_TESTS AND TARGET shot_code AND NOT WIN32)
  add_test(NAME ShotCodes.SameOnThisBuild
           COMMAND shot_code check ${PROJECT_SOURCE_DIR}/tests/shot_codes/hundred.txt)
  if(NOT CMAKE_CROSSCOMPILING)
    # A refused code: its one line and status 2, no hash.
    add_test(NAME ShotCodes.RefusedCodeHasStatus2
             COMMAND sh -c "out=$($<TARGET_FILE:shot_code> replay AQMAPwEB 2>&1); s=$?; echo \"$out\"; \
                            test $s -eq 2 && test \"$out\" = 'Shot code refused: it is cut short or has bytes to spare'")
  endif()
endif()
