# Installs the build into a scratch prefix and checks what a Linux desktop
# reads from it: the program, the desktop entry, the metainfo (validated by
# appstreamcli), the icon at every size and the manual page; then make
# uninstall's script removes every file again.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed (${rc})")
endif()

set(expected bin/feltwick share/applications/${APP_ID}.desktop
             share/metainfo/${APP_ID}.metainfo.xml share/man/man6/feltwick.6)
foreach(size ${ICON_SIZES})
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/feltwick.png)
endforeach()
foreach(f ${expected})
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

# Each icon is a PNG of its own size: width and height are the big-endian
# words at bytes 16 and 20.
foreach(size ${ICON_SIZES})
  file(READ "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/feltwick.png" head LIMIT 24 HEX)
  string(SUBSTRING "${head}" 0 16 magic)
  string(SUBSTRING "${head}" 32 8 width)
  string(SUBSTRING "${head}" 40 8 height)
  math(EXPR want "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(REPLACE "0x" "" want "${want}")
  string(LENGTH "${want}" n)
  while(n LESS 8)
    string(PREPEND want "0")
    math(EXPR n "${n} + 1")
  endwhile()
  if(NOT magic STREQUAL "89504e470d0a1a0a" OR NOT width STREQUAL want OR NOT height STREQUAL want)
    message(FATAL_ERROR "icon ${size}: not a ${size} x ${size} PNG (${magic} ${width} ${height})")
  endif()
endforeach()

if(NOT APPSTREAMCLI)
  message(FATAL_ERROR "appstreamcli is needed to validate the metainfo (Debian: appstream)")
endif()
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net
                        "${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the metainfo does not validate:\n${out}")
endif()

execute_process(COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/../../scripts/uninstall.sh"
                        "${BUILD}/install_record.txt"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "uninstall failed (${rc})")
endif()
foreach(f ${expected})
  if(EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "uninstall left ${f}")
  endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
