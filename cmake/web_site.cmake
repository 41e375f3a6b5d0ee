# Writes the web site into SITE: the page (from SOURCES), the program (salon.js, salon.wasm from
# PROGRAM), the pack (every base file of ASSETS end to end in pack.bin, each language's folder in
# lang-CODE.bin, all indexed by pack.json), the icon,
# and the service worker stamped with the build's version: a hash of every other file's bytes.
# Run with cmake -P by the web_site target.
cmake_minimum_required(VERSION 3.25)

foreach(var SITE SOURCES PROGRAM ASSETS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "web_site.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT IS_DIRECTORY ${ASSETS})
  message(FATAL_ERROR "no asset pack in ${ASSETS}: build a native configuration first (its assets folder)")
endif()
file(MAKE_DIRECTORY ${SITE})

# A JSON string of `text`.
function(json_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# The pack, in name order.
file(GLOB names LIST_DIRECTORIES false RELATIVE ${ASSETS} ${ASSETS}/*)
list(SORT names)
set(paths "")
set(entries "")
set(total 0)
foreach(name IN LISTS names)
  file(SIZE ${ASSETS}/${name} size)
  json_string(quoted "${name}")
  list(APPEND entries "{\"name\": ${quoted}, \"size\": ${size}}")
  list(APPEND paths ${ASSETS}/${name})
  math(EXPR total "${total} + ${size}")
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${paths} OUTPUT_FILE ${SITE}/pack.bin.new RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot write ${SITE}/pack.bin")
endif()
file(COPY_FILE ${SITE}/pack.bin.new ${SITE}/pack.bin ONLY_IF_DIFFERENT)
file(REMOVE ${SITE}/pack.bin.new)

# Each language's own files (its folder of the pack) end to end in lang-CODE.bin: the page
# downloads the chosen language's only.
file(GLOB language_dirs LIST_DIRECTORIES true RELATIVE ${ASSETS} ${ASSETS}/*)
list(SORT language_dirs)
set(language_entries "")
set(language_packs "")
foreach(code IN LISTS language_dirs)
  if(NOT IS_DIRECTORY ${ASSETS}/${code})
    continue()
  endif()
  file(GLOB lang_names LIST_DIRECTORIES false RELATIVE ${ASSETS}/${code} ${ASSETS}/${code}/*)
  list(SORT lang_names)
  set(lang_paths "")
  set(lang_files "")
  set(lang_total 0)
  foreach(name IN LISTS lang_names)
    file(SIZE ${ASSETS}/${code}/${name} size)
    json_string(quoted "${name}")
    list(APPEND lang_files "{\"name\": ${quoted}, \"size\": ${size}}")
    list(APPEND lang_paths ${ASSETS}/${code}/${name})
    math(EXPR lang_total "${lang_total} + ${size}")
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${lang_paths} OUTPUT_FILE ${SITE}/lang-${code}.bin.new
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot write ${SITE}/lang-${code}.bin")
  endif()
  file(COPY_FILE ${SITE}/lang-${code}.bin.new ${SITE}/lang-${code}.bin ONLY_IF_DIFFERENT)
  file(REMOVE ${SITE}/lang-${code}.bin.new)
  list(JOIN lang_files ", " lang_files)
  list(APPEND language_entries "\"${code}\": {\"bytes\": ${lang_total}, \"files\": [${lang_files}]}")
  list(APPEND language_packs lang-${code}.bin)
endforeach()

# The page and the program, as they are; the icon is an image of the pack.
set(icon_source ${ASSETS}/Blush_Move_Brush_Button.png)
file(READ ${icon_source} header OFFSET 16 LIMIT 8 HEX)
string(SUBSTRING "${header}" 0 8 w_hex)
string(SUBSTRING "${header}" 8 8 h_hex)
math(EXPR icon_w "0x${w_hex}")
math(EXPR icon_h "0x${h_hex}")
set(ICON_SIZE "${icon_w}x${icon_h}")
file(COPY_FILE ${icon_source} ${SITE}/icon.png ONLY_IF_DIFFERENT)
# The page's extras, each a file of its own; every one is part of the offline copy.
set(extras
  gate.js
  gate.css
  fit.js
  fit.css
  photos.js
  parents.js
  parents.css
  closing.js
  closing.css
)
foreach(file index.html page.js page.css ${extras})
  file(COPY_FILE ${SOURCES}/${file} ${SITE}/${file} ONLY_IF_DIFFERENT)
endforeach()
foreach(file salon.js salon.wasm)
  file(COPY_FILE ${PROGRAM}/${file} ${SITE}/${file} ONLY_IF_DIFFERENT)
endforeach()
string(REPLACE "\\" "\\\\" MORE_GAMES_URL "${MORE_GAMES_URL}")
string(REPLACE "\"" "\\\"" MORE_GAMES_URL "${MORE_GAMES_URL}")
configure_file(${SOURCES}/config.js ${SITE}/config.js @ONLY)
configure_file(${SOURCES}/manifest.webmanifest ${SITE}/manifest.webmanifest @ONLY)

# The version: every file's bytes; the index and the worker carry it.
set(kept index.html page.js page.css ${extras} config.js manifest.webmanifest icon.png salon.js salon.wasm pack.bin)
set(hashes "")
foreach(file IN LISTS kept language_packs)
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 VERSION)

list(JOIN entries ",\n    " entries)
list(JOIN language_entries ",\n    " language_entries)
file(CONFIGURE OUTPUT ${SITE}/pack.json CONTENT "{\n  \"version\": \"${VERSION}\",\n  \"bytes\": ${total},\n  \"files\": [\n    ${entries}\n  ],\n  \"languages\": {\n    ${language_entries}\n  }\n}\n")
list(APPEND kept pack.json)
set(files "\"./\"")
foreach(file IN LISTS kept)
  string(APPEND files ", \"${file}\"")
endforeach()
set(FILES "[${files}]")
configure_file(${SOURCES}/sw.js ${SITE}/sw.js @ONLY)
message(STATUS "web site ${SITE}: version ${VERSION}, pack ${total} bytes in ${SITE}/pack.bin")
