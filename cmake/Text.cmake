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
set(FELTWICK_FACE_REGULAR "${FELTWICK_FONT_FACE_DIR}/Inter-Regular.otf")
set(FELTWICK_FACE_SEMIBOLD "${FELTWICK_FONT_FACE_DIR}/Inter-SemiBold.otf")
set(FELTWICK_FACE_BOLD "${FELTWICK_FONT_FACE_DIR}/Inter-Bold.otf")
if(NOT EXISTS "${FELTWICK_FACE_REGULAR}" OR NOT EXISTS "${FELTWICK_FACE_SEMIBOLD}" OR
   NOT EXISTS "${FELTWICK_FACE_BOLD}")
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

# The faces built in are cut to the characters the game can draw by
# tools/face_cut, run on the build machine: those of the literals in the
# game's code (every line it draws is made of them), the digits and a shot
# code's and a name's alphabet. A cross build compiles the tool with the
# build machine's compiler.
set(FELTWICK_FACE_CUT_SOURCE ${PROJECT_SOURCE_DIR}/tools/face_cut/face_cut.cpp)
if(CMAKE_CROSSCOMPILING)
  find_program(FELTWICK_HOST_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH)
  if(NOT FELTWICK_HOST_CXX)
    message(FATAL_ERROR "Cutting the faces needs a C++ compiler for the build machine (c++)")
  endif()
  set(FELTWICK_FACE_CUT ${PROJECT_BINARY_DIR}/host/face_cut)
  add_custom_command(OUTPUT ${FELTWICK_FACE_CUT}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/host
                     COMMAND ${FELTWICK_HOST_CXX} -std=c++17 -O2 -isystem ${FELTWICK_STB_DIR}
                             -I ${PROJECT_SOURCE_DIR}/src -o ${FELTWICK_FACE_CUT} ${FELTWICK_FACE_CUT_SOURCE}
                     DEPENDS ${FELTWICK_FACE_CUT_SOURCE}
                             ${PROJECT_SOURCE_DIR}/src/platform/text/stb_truetype_impl.h VERBATIM)
else()
  # Built only as the cut faces need it: a step of the build, not a program of it.
  add_executable(face_cut EXCLUDE_FROM_ALL ${FELTWICK_FACE_CUT_SOURCE})
  target_include_directories(face_cut SYSTEM PRIVATE ${FELTWICK_STB_DIR})
  target_include_directories(face_cut PRIVATE ${PROJECT_SOURCE_DIR}/src)
  set(FELTWICK_FACE_CUT face_cut)
endif()
set(drawn "")
foreach(layer state physics rules ai render audio app)
  file(GLOB layer_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${layer}/*.cpp
       ${PROJECT_SOURCE_DIR}/src/${layer}/*.h)
  list(APPEND drawn ${layer_sources})
endforeach()
list(SORT drawn)
foreach(weight REGULAR SEMIBOLD BOLD)
  get_filename_component(name ${FELTWICK_FACE_${weight}} NAME)
  set(FELTWICK_FONT_${weight} ${PROJECT_BINARY_DIR}/generated/faces/${name})
  add_custom_command(OUTPUT ${FELTWICK_FONT_${weight}}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated/faces
                     COMMAND ${FELTWICK_FACE_CUT} ${FELTWICK_FACE_${weight}} ${FELTWICK_FONT_${weight}}
                             ${drawn}
                     DEPENDS ${FELTWICK_FACE_CUT} ${FELTWICK_FACE_${weight}} ${drawn} VERBATIM)
endforeach()
set(FELTWICK_FONTS ${FELTWICK_FONT_REGULAR} ${FELTWICK_FONT_SEMIBOLD} ${FELTWICK_FONT_BOLD})

enable_language(ASM)
set(FELTWICK_FONTS_ASM ${PROJECT_BINARY_DIR}/generated/fonts.S)
configure_file(${PROJECT_SOURCE_DIR}/src/platform/text/fonts.S.in ${FELTWICK_FONTS_ASM} @ONLY)
set_source_files_properties(${FELTWICK_FONTS_ASM} PROPERTIES OBJECT_DEPENDS "${FELTWICK_FONTS}")
# The cut faces listed as sources, so that they are made before the
# assembler takes them in.
add_library(feltwick_text STATIC ${PROJECT_SOURCE_DIR}/src/platform/text/text.cpp
            ${PROJECT_SOURCE_DIR}/src/platform/text/text_stb.cpp ${FELTWICK_FONTS_ASM} ${FELTWICK_FONTS})
target_include_directories(feltwick_text SYSTEM PRIVATE ${FELTWICK_STB_DIR})
# A line's glyphs are rendered once and kept (text.cpp), so the rasteriser
# is built for size; the same arithmetic, the same pixels.
if(NOT MSVC)
  set_source_files_properties(${PROJECT_SOURCE_DIR}/src/platform/text/text_stb.cpp PROPERTIES
                              COMPILE_OPTIONS -Os)
endif()
target_link_libraries(feltwick_text PUBLIC feltwick_core)
