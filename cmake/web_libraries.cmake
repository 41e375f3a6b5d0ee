# The C libraries the engine links, compiled for WebAssembly from their Debian sources, which
# scripts/web-sources unpacks into SALON_WEB_SOURCES. They stand in for the system packages the
# native build finds with find_package and pkg-config, under the same target names.
set(SALON_WEB_SOURCES ${CMAKE_SOURCE_DIR}/build/web-sources CACHE PATH "Unpacked Debian sources of the web build's libraries")

# The one folder under SALON_WEB_SOURCES whose name starts with `prefix`.
function(salon_web_source out prefix)
  file(GLOB found LIST_DIRECTORIES true ${SALON_WEB_SOURCES}/${prefix}-*)
  list(FILTER found EXCLUDE REGEX "\\.(dsc|tar\\..*|gz|xz|bz2)$")
  if(NOT found)
    message(FATAL_ERROR "no ${prefix} sources in ${SALON_WEB_SOURCES}: run scripts/web-sources")
  endif()
  list(GET found 0 dir)
  set(${out} ${dir} PARENT_SCOPE)
endfunction()

# Third-party code: built as it is, without the project's warnings.
salon_web_source(zlib_dir zlib)
file(GLOB zlib_sources ${zlib_dir}/*.c)
list(FILTER zlib_sources EXCLUDE REGEX "/(example|minigzip)\\.c$")
add_library(web_zlib STATIC ${zlib_sources})
target_include_directories(web_zlib SYSTEM PUBLIC ${zlib_dir})
target_compile_options(web_zlib PRIVATE -w)

salon_web_source(png_dir libpng1.6)
set(png_config ${CMAKE_BINARY_DIR}/web-libraries/png)
configure_file(${png_dir}/scripts/pnglibconf.h.prebuilt ${png_config}/pnglibconf.h COPYONLY)
add_library(web_png STATIC
  ${png_dir}/png.c ${png_dir}/pngerror.c ${png_dir}/pngget.c ${png_dir}/pngmem.c ${png_dir}/pngpread.c
  ${png_dir}/pngread.c ${png_dir}/pngrio.c ${png_dir}/pngrtran.c ${png_dir}/pngrutil.c ${png_dir}/pngset.c
  ${png_dir}/pngtrans.c ${png_dir}/pngwio.c ${png_dir}/pngwrite.c ${png_dir}/pngwtran.c ${png_dir}/pngwutil.c)
target_include_directories(web_png SYSTEM PUBLIC ${png_dir} ${png_config})
target_compile_definitions(web_png PRIVATE PNG_ARM_NEON_OPT=0 PNG_INTEL_SSE_OPT=0)
target_compile_options(web_png PRIVATE -w)
target_link_libraries(web_png PUBLIC web_zlib)
add_library(PNG::PNG ALIAS web_png)

salon_web_source(deflate_dir libdeflate)
add_library(web_deflate STATIC
  ${deflate_dir}/lib/deflate_decompress.c ${deflate_dir}/lib/deflate_compress.c ${deflate_dir}/lib/utils.c
  ${deflate_dir}/lib/adler32.c ${deflate_dir}/lib/crc32.c ${deflate_dir}/lib/zlib_decompress.c
  ${deflate_dir}/lib/zlib_compress.c)
target_include_directories(web_deflate SYSTEM PUBLIC ${deflate_dir})
target_compile_options(web_deflate PRIVATE -w)
add_library(PkgConfig::LIBDEFLATE ALIAS web_deflate)

salon_web_source(xml_dir tinyxml2)
add_library(web_tinyxml2 STATIC ${xml_dir}/tinyxml2.cpp)
target_include_directories(web_tinyxml2 SYSTEM PUBLIC ${xml_dir})
target_compile_options(web_tinyxml2 PRIVATE -w)
add_library(PkgConfig::TINYXML2 ALIAS web_tinyxml2)
