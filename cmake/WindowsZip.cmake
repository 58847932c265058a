# make windows-zip, at build time: the exe with its licence and a read-me
# (with Windows line ends, so that every editor shows them as written) in
# one folder, as a zip.
#   cmake -DEXE=feltwick.exe -DLICENSE=LICENSE -DREADME=README.txt
#         -DFOLDER=feltwick-1.0 -DSTAGE=scratch -DOUT=feltwick-1.0-windows.zip
#         -P WindowsZip.cmake
file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${STAGE}/${FOLDER}")
file(COPY "${EXE}" DESTINATION "${STAGE}/${FOLDER}")
foreach(pair "${LICENSE}|LICENSE.txt" "${README}|README.txt")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  file(READ "${from}" text)
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE "${STAGE}/${FOLDER}/${to}" "${text}")
endforeach()
file(REMOVE "${OUT}")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf "${OUT}" --format=zip "${FOLDER}"
                WORKING_DIRECTORY "${STAGE}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not write ${OUT}")
endif()
file(REMOVE_RECURSE "${STAGE}")
