# Writes the site's service worker with the build's id: a digest of every
# file it caches, so each build caches under a name of its own.
#   cmake -DSITE=DIR -DTEMPLATE=sw.js.in -P WebWorker.cmake
set(digests "")
foreach(name index.html index.js index.wasm manifest.webmanifest icon-192.png icon-512.png licences.txt)
  file(MD5 ${SITE}/${name} digest)
  string(APPEND digests ${digest})
endforeach()
string(SHA256 FELTWICK_BUILD_ID "${digests}")
string(SUBSTRING ${FELTWICK_BUILD_ID} 0 16 FELTWICK_BUILD_ID)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
