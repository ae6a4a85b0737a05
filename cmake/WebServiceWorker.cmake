# Writes the site's service worker (cmake -P, after the site is complete): the list of every file of
# the site and a build stamp, a hash of their names and contents, so any change to any file makes a
# new worker and a new cache. Unchanged files leave the worker untouched.
#   cmake -DSITE_DIR=<site folder> -DTEMPLATE=<service-worker.js.in> -P WebServiceWorker.cmake
if(NOT IS_DIRECTORY "${SITE_DIR}" OR NOT EXISTS "${TEMPLATE}")
  message(FATAL_ERROR "WebServiceWorker.cmake: needs SITE_DIR (a folder) and TEMPLATE")
endif()
set(worker service-worker.js)
file(GLOB_RECURSE files RELATIVE "${SITE_DIR}" "${SITE_DIR}/*")
list(REMOVE_ITEM files ${worker})
list(SORT files)
set(summary "")
set(quoted "")
foreach(file ${files})
  file(SHA256 "${SITE_DIR}/${file}" hash)
  string(APPEND summary "${file} ${hash}\n")
  list(APPEND quoted "\"${file}\"")
endforeach()
string(SHA256 stamp "${summary}")
string(SUBSTRING "${stamp}" 0 16 VORTELLE_BUILD_STAMP)
list(JOIN quoted ", " joined)
set(VORTELLE_APP_FILES "[${joined}]")
configure_file("${TEMPLATE}" "${SITE_DIR}/${worker}" @ONLY)
