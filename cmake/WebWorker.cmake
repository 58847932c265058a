# Seals a built site: writes the SHA-256 of index.js and index.wasm into
# index.html (the page runs only a script and a wasm of its own build), then
# the service worker with the SHA-256 of every file it caches and the build's
# id, a digest of them all, so each build caches under a name of its own.
# Run again over the same site it gives the same files.
#   cmake -DSITE=DIR -DTEMPLATE=sw.js.in -P WebWorker.cmake
file(READ ${SITE}/index.html page)
set(original "${page}")
foreach(name index.js index.wasm)
  file(SHA256 ${SITE}/${name} digest)
  string(REGEX REPLACE "'${name} sha256 [0-9a-f]+'" "'${name} sha256 ${digest}'" sealed "${page}")
  if(sealed STREQUAL page AND NOT page MATCHES "'${name} sha256 ${digest}'")
    message(FATAL_ERROR "${SITE}/index.html has no place for the digest of ${name}")
  endif()
  set(page "${sealed}")
endforeach()
if(NOT page STREQUAL original)
  file(WRITE ${SITE}/index.html.new "${page}")
  file(RENAME ${SITE}/index.html.new ${SITE}/index.html)
endif()

set(digests "")
set(FELTWICK_FILE_DIGESTS "")
foreach(name index.html index.js index.wasm manifest.webmanifest icon-192.png icon-512.png icon-maskable-512.png licences.txt)
  file(SHA256 ${SITE}/${name} digest)
  string(APPEND digests ${digest})
  string(APPEND FELTWICK_FILE_DIGESTS "  '${name}': '${digest}',\n")
endforeach()
string(SHA256 FELTWICK_BUILD_ID "${digests}")
string(SUBSTRING ${FELTWICK_BUILD_ID} 0 16 FELTWICK_BUILD_ID)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
