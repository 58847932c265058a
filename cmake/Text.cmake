# The real text rasteriser (SDL2_ttf) with the game's fonts built into the
# program. Defines feltwick_text only when SDL2_ttf and the font files exist.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(FELTWICK_TTF IMPORTED_TARGET SDL2_ttf)
endif()
if(NOT FELTWICK_TTF_FOUND)
  message(STATUS "SDL2_ttf not found: no real text rasteriser")
  return()
endif()

# The one place the typeface is chosen: Open Sans in three weights.
set(FELTWICK_FONT_DIR "/usr/share/fonts/truetype/open-sans" CACHE PATH
    "Folder holding OpenSans-Regular.ttf, OpenSans-Semibold.ttf and OpenSans-Bold.ttf")
find_file(FELTWICK_FONT_REGULAR OpenSans-Regular.ttf PATHS ${FELTWICK_FONT_DIR} NO_DEFAULT_PATH)
find_file(FELTWICK_FONT_SEMIBOLD NAMES OpenSans-SemiBold.ttf OpenSans-Semibold.ttf
          PATHS ${FELTWICK_FONT_DIR} NO_DEFAULT_PATH)
find_file(FELTWICK_FONT_BOLD OpenSans-Bold.ttf PATHS ${FELTWICK_FONT_DIR} NO_DEFAULT_PATH)
if(NOT FELTWICK_FONT_REGULAR OR NOT FELTWICK_FONT_SEMIBOLD OR NOT FELTWICK_FONT_BOLD)
  message(STATUS "Open Sans not found in ${FELTWICK_FONT_DIR} (Debian: fonts-open-sans): no real text rasteriser")
  return()
endif()

enable_language(ASM)
set(FELTWICK_FONTS_ASM ${PROJECT_BINARY_DIR}/generated/fonts.S)
configure_file(${PROJECT_SOURCE_DIR}/src/platform/text/fonts.S.in ${FELTWICK_FONTS_ASM} @ONLY)
set_source_files_properties(${FELTWICK_FONTS_ASM} PROPERTIES
  OBJECT_DEPENDS "${FELTWICK_FONT_REGULAR};${FELTWICK_FONT_SEMIBOLD};${FELTWICK_FONT_BOLD}")

add_library(feltwick_text STATIC
  ${PROJECT_SOURCE_DIR}/src/platform/text/text.cpp ${FELTWICK_FONTS_ASM})
target_include_directories(feltwick_text PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(feltwick_text PUBLIC PkgConfig::FELTWICK_TTF)
