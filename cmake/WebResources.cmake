cmake_policy(VERSION 3.25)
# Gathers what the web build packs into vortelle.data (cmake -P, at every build; it touches nothing
# that is already current): the desktop build's resources, less the pictures the page never shows,
# with the interface font subset to the characters of cmake/UiFont.cmake (python3-fonttools).
#   cmake -DHOST_DIR=<desktop resources> -DOUT_DIR=<folder to pack> -DSTAMP=<file> -DPYTHON=<python3>
#         -DUNICODES=<U+0020-007E,...> "-DEXCLUDE=<names>" -P WebResources.cmake
# STAMP holds a hash of the packed files and changes only when they do, so the app is relinked
# only then.
foreach(var HOST_DIR OUT_DIR STAMP PYTHON UNICODES)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "WebResources.cmake: ${var} is not set")
  endif()
endforeach()
if(NOT IS_DIRECTORY "${HOST_DIR}")
  message(FATAL_ERROR "WebResources.cmake: no resources folder ${HOST_DIR} (build vortelle_resources first)")
endif()
set(font fonts/UiFont.ttf)

file(GLOB_RECURSE wanted RELATIVE "${HOST_DIR}" "${HOST_DIR}/*")
list(REMOVE_ITEM wanted ${EXCLUDE})
file(GLOB_RECURSE present RELATIVE "${OUT_DIR}" "${OUT_DIR}/*")
foreach(file ${present})
  if(NOT file IN_LIST wanted)
    file(REMOVE "${OUT_DIR}/${file}")
  endif()
endforeach()

foreach(file ${wanted})
  if(file STREQUAL font)
    continue()
  endif()
  get_filename_component(dir "${OUT_DIR}/${file}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(COPY_FILE "${HOST_DIR}/${file}" "${OUT_DIR}/${file}" ONLY_IF_DIFFERENT)
endforeach()

# The subset is made again only when the font, the character list or the way it is cut changes.
set(subset_options --no-hinting --notdef-outline --layout-features= --drop-tables+=GSUB,GPOS,GDEF,kern,FFTM)
if(font IN_LIST wanted)
  file(SHA256 "${HOST_DIR}/${font}" font_hash)
  string(SHA256 key "${font_hash} ${UNICODES} ${subset_options}")
  set(key_file "${OUT_DIR}/../packed-font.key")
  set(old_key "")
  if(EXISTS "${key_file}")
    file(READ "${key_file}" old_key)
  endif()
  if(NOT old_key STREQUAL key OR NOT EXISTS "${OUT_DIR}/${font}")
    get_filename_component(font_dir "${OUT_DIR}/${font}" DIRECTORY)
    file(MAKE_DIRECTORY "${font_dir}")
    # stb_truetype reads only the outlines, metrics and character map: hinting and the layout
    # tables would be downloaded for nothing. Glyph 0 keeps its outline: it is the box drawn for a
    # character the font has not got.
    execute_process(COMMAND "${PYTHON}" -m fontTools.subset "${HOST_DIR}/${font}" "--unicodes=${UNICODES}"
                            ${subset_options}
                            "--output-file=${OUT_DIR}/${font}"
                    RESULT_VARIABLE failed ERROR_VARIABLE errors)
    if(failed)
      file(REMOVE "${OUT_DIR}/${font}")
      message(FATAL_ERROR "Subsetting the interface font failed (python3-fonttools, scripts/setup --web):\n${errors}")
    endif()
    file(WRITE "${key_file}" "${key}")
  endif()
endif()

file(GLOB_RECURSE packed RELATIVE "${OUT_DIR}" "${OUT_DIR}/*")
list(SORT packed)
set(summary "")
foreach(file ${packed})
  file(SHA256 "${OUT_DIR}/${file}" hash)
  string(APPEND summary "${hash} ${file}\n")
endforeach()
set(old_summary "")
if(EXISTS "${STAMP}")
  file(READ "${STAMP}" old_summary)
endif()
if(NOT old_summary STREQUAL summary)
  file(WRITE "${STAMP}" "${summary}")
endif()
