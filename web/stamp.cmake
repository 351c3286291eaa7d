# After a link: the service worker's cache is named after the files it holds,
# so a new build is a new offline copy.
file(SHA1 ${DIR}/cellblock.wasm wasm)
file(SHA1 ${DIR}/cellblock.data data)
file(SHA1 ${DIR}/cellblock.js js)
file(SHA1 ${SRC}/index.html page)
string(SHA1 id "${wasm}${data}${js}${page}")
string(SUBSTRING ${id} 0 12 BUILD_ID)
configure_file(${SRC}/sw.js ${DIR}/sw.js @ONLY)
