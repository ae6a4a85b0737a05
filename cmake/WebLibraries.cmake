# The WebAssembly build's libraries (emcmake cmake, see scripts/web-build): SDL2 and Dear ImGui
# built for wasm by scripts/web-deps from Debian's source packages, Debian's header-only JSON and
# stb, and the pieces of the desktop's libraries the browser lacks.
set(VORTELLE_WEB_DEPS ${CMAKE_BINARY_DIR}/deps CACHE PATH "SDL2 and ImGui built for wasm (scripts/web-deps)")
set(VORTELLE_HOST_RESOURCES "" CACHE PATH "The resources folder of a desktop build (built-in pictures are rendered there)")
if(NOT EXISTS ${VORTELLE_WEB_DEPS}/lib/libSDL2.a OR NOT EXISTS ${VORTELLE_WEB_DEPS}/lib/libimgui.a)
  message(FATAL_ERROR "No wasm SDL2/ImGui in ${VORTELLE_WEB_DEPS}: run scripts/web-deps first")
endif()
if(NOT IS_DIRECTORY "${VORTELLE_HOST_RESOURCES}")
  message(FATAL_ERROR "VORTELLE_HOST_RESOURCES must name a desktop build's resources folder")
endif()

# Header-only Debian libraries, seen without the rest of the host's /usr/include.
set(web_include ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${web_include})
foreach(dir nlohmann stb)
  if(NOT EXISTS ${web_include}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${web_include}/${dir} SYMBOLIC)
  endif()
endforeach()

# WebAssembly's own exception handling: no JavaScript trampoline around every call that may throw,
# which makes the code smaller and faster (every current browser has it). Optimised for size: the
# frame's cost is in the GPU, and a phone downloads and compiles every byte before the first frame.
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG")
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/platform/web/include ${VORTELLE_WEB_DEPS}/include
                    ${VORTELLE_WEB_DEPS}/include/imgui ${web_include} ${web_include}/stb)

add_library(sdl2_wasm INTERFACE)
target_link_libraries(sdl2_wasm INTERFACE ${VORTELLE_WEB_DEPS}/lib/libSDL2.a)
add_library(imgui INTERFACE)
target_link_libraries(imgui INTERFACE ${VORTELLE_WEB_DEPS}/lib/libimgui.a sdl2_wasm)
# What the browser lacks of the desktop's libraries: stb's compiled part, GL buffer mapping.
file(GLOB web_support_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/*.cpp)
add_library(stb STATIC ${web_support_srcs})
target_compile_options(stb PRIVATE -w)

