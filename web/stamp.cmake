# After a link: the service worker's cache is named after the files it holds,
# so a new build is a new offline copy.
set(all "")
foreach(f cellblock.wasm cellblock.data cellblock.js cellblock-threads.wasm cellblock-threads.data
          cellblock-threads.js cellblock-threads.worker.js)
  if(EXISTS ${DIR}/${f})
    file(SHA1 ${DIR}/${f} h)
    string(APPEND all ${h})
  endif()
endforeach()
file(SHA1 ${SRC}/index.html page)
string(SHA1 id "${all}${page}")
string(SUBSTRING ${id} 0 12 BUILD_ID)
configure_file(${SRC}/sw.js ${DIR}/sw.js @ONLY)
