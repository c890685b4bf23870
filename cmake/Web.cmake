# The WebAssembly build (emcmake cmake ... -DVORRO_WEB_DEPS=<prefix from scripts/web-deps>).
# Every library comes from that prefix; nothing of the host's /usr is searched.
if(NOT VORRO_WEB_DEPS OR NOT EXISTS "${VORRO_WEB_DEPS}/.complete")
  message(FATAL_ERROR "VORRO_WEB_DEPS must name the library prefix scripts/web-deps printed")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${VORRO_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${VORRO_WEB_DEPS}")
# Emscripten's sysroot carries configs of its own "ports" (SDL2 as -sUSE_SDL=2, which would
# download): name ours first.
foreach(pkg SDL2 SDL2_image SDL2_ttf box2d freetype)
  set(${pkg}_DIR "${VORRO_WEB_DEPS}/lib/cmake/${pkg}" CACHE PATH "" FORCE)
endforeach()
set(nlohmann_json_DIR "${VORRO_WEB_DEPS}/share/cmake/nlohmann_json")
set(CLI11_DIR "${VORRO_WEB_DEPS}/share/cmake/CLI11")
set(ENV{PKG_CONFIG_LIBDIR} "${VORRO_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(SQLite3_INCLUDE_DIR "${VORRO_WEB_DEPS}/include")
set(SQLite3_LIBRARY "${VORRO_WEB_DEPS}/lib/libsqlite3.a")

# The engine catches what the JSON reader throws: C++ exceptions on (the JavaScript-based kind,
# the one Debian's prebuilt C++ library offers).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Coroutines hand control over by tail calls: WebAssembly's tail-call feature (Chrome 112,
# Firefox 121, Safari 18.2).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
# Only static libraries were built: give their targets the names the modules link.
find_package(SDL2 REQUIRED)
find_package(SDL2_image REQUIRED)
find_package(SDL2_ttf REQUIRED)
foreach(lib SDL2 SDL2_image SDL2_ttf)
  if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()
# What Emscripten 3.1.6's C++ library lacks of C++20 (<coroutine>, std::bit_cast, floating-point
# to_chars and from_chars).
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web-compat")
