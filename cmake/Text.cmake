# The real text with the game's fonts built into the program: feltwick_text,
# the one rasteriser of every build (Linux, Windows, the web, ARM64):
# stb_truetype (Debian: libstb-dev) laid out by text.cpp, so the frame's
# text is the same pixels everywhere. Not defined without the header or the
# font files.

# The one place the typeface is chosen: Inter (Debian: fonts-inter) in its
# Regular, SemiBold and Bold faces. tools/face_fit measures the free faces
# against every line the game draws: none fits every line. Of the faces
# with all three weights of the fonts table (Open Sans, Inter), Inter alone
# keeps the footer clear of the spin ball; four help lines are still
# narrowed, by up to 19 % (Open Sans: 17 %). Cantarell narrows least but has
# no 600 weight (nor have Noto Sans and Liberation Sans in Debian).
set(FELTWICK_FONT_FACE_DIR "/usr/share/fonts/opentype/inter")
# Earlier builds cached another face under these names.
unset(FELTWICK_FONT_DIR CACHE)
foreach(weight REGULAR SEMIBOLD BOLD)
  unset(FELTWICK_FONT_${weight} CACHE)
endforeach()
set(FELTWICK_FONT_REGULAR "${FELTWICK_FONT_FACE_DIR}/Inter-Regular.otf")
set(FELTWICK_FONT_SEMIBOLD "${FELTWICK_FONT_FACE_DIR}/Inter-SemiBold.otf")
set(FELTWICK_FONT_BOLD "${FELTWICK_FONT_FACE_DIR}/Inter-Bold.otf")
if(NOT EXISTS "${FELTWICK_FONT_REGULAR}" OR NOT EXISTS "${FELTWICK_FONT_SEMIBOLD}" OR
   NOT EXISTS "${FELTWICK_FONT_BOLD}")
  message(STATUS "Inter not found in ${FELTWICK_FONT_FACE_DIR} (Debian: fonts-inter): no real text rasteriser")
  return()
endif()
# The build machine's header serves every target: it is one source file.
find_path(FELTWICK_STB_DIR stb_truetype.h PATHS /usr/include/stb /usr/local/include/stb
          NO_CMAKE_FIND_ROOT_PATH)
if(NOT FELTWICK_STB_DIR)
  message(STATUS "stb_truetype.h not found (Debian: libstb-dev): no real text rasteriser")
  return()
endif()

enable_language(ASM)
set(FELTWICK_FONTS_ASM ${PROJECT_BINARY_DIR}/generated/fonts.S)
configure_file(${PROJECT_SOURCE_DIR}/src/platform/text/fonts.S.in ${FELTWICK_FONTS_ASM} @ONLY)
set_source_files_properties(${FELTWICK_FONTS_ASM} PROPERTIES
  OBJECT_DEPENDS "${FELTWICK_FONT_REGULAR};${FELTWICK_FONT_SEMIBOLD};${FELTWICK_FONT_BOLD}")
add_library(feltwick_text STATIC ${PROJECT_SOURCE_DIR}/src/platform/text/text.cpp
            ${PROJECT_SOURCE_DIR}/src/platform/text/text_stb.cpp ${FELTWICK_FONTS_ASM})
target_include_directories(feltwick_text SYSTEM PRIVATE ${FELTWICK_STB_DIR})
target_link_libraries(feltwick_text PUBLIC feltwick_core)
