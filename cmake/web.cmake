# The game as a browser page (`make web`, the "web" preset): toyshop.js and toyshop.wasm, toyshop.data (the
# tuning and level data and the fonts, packed), and the page files of web/ beside them in the build folder.

set(IMGUI_SOURCE "${TOYSHOP_WEB_THIRD_PARTY}/imgui")
add_library(toyshop_imgui STATIC ${IMGUI_SOURCE}/imgui.cpp ${IMGUI_SOURCE}/imgui_draw.cpp
                                 ${IMGUI_SOURCE}/imgui_tables.cpp ${IMGUI_SOURCE}/imgui_widgets.cpp)
target_include_directories(toyshop_imgui SYSTEM PUBLIC ${IMGUI_SOURCE} ${IMGUI_SOURCE}/backends)
# dear-imgui's GL renderer would guess ES 2 for the browser; the page has WebGL 2.
target_compile_definitions(toyshop_imgui PUBLIC IMGUI_IMPL_OPENGL_ES3)
target_compile_options(toyshop_imgui PRIVATE -w)
set(IMGUI_TARGET toyshop_imgui)
set(IMGUI_GL_BACKEND ${IMGUI_SOURCE}/backends/imgui_impl_opengl3.cpp)
set(OPENAL_TARGET "")
set(TOYSHOP_FONT_DIR "/fonts")
include(${CMAKE_CURRENT_LIST_DIR}/render.cmake)

# Exceptions cost every call a detour through JavaScript in this toolchain, so only the files that catch
# one (the data, save and prefs readers, the routine runner, the service tasks) are built with them; a
# throw anywhere still reaches the nearest of those.
foreach(src ${PLATFORM_SOURCES} ${GAME_SOURCES})
  file(STRINGS ${src} catches REGEX "(^|[^a-zA-Z_])try[ \t]*{")
  if(catches)
    set_source_files_properties(${src} PROPERTIES COMPILE_OPTIONS -fexceptions)
  endif()
endforeach()

file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/web/*.cpp)
list(REMOVE_ITEM WEB_SOURCES ${WEB_CORE_SOURCES})
add_executable(toyshop ${CMAKE_SOURCE_DIR}/src/app/web_main.cpp ${WEB_SOURCES})
target_link_libraries(toyshop PRIVATE toyshop_web_core toyshop_render toyshop_sound)
set_target_properties(toyshop PROPERTIES SUFFIX ".js")
set(WEB_FONTS /usr/share/fonts/truetype/dejavu)
target_link_options(
  toyshop PRIVATE -fexceptions -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web -lopenal -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_toyshop_sight,_toyshop_step,_malloc,_free -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/page.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/assets"
  "SHELL:--preload-file ${WEB_FONTS}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${WEB_FONTS}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
set_property(TARGET toyshop APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/page.js)

# The page around the game, copied beside it.
file(GLOB WEB_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*.html ${CMAKE_SOURCE_DIR}/web/*.webmanifest
     ${CMAKE_SOURCE_DIR}/web/sw.js)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/page.stamp
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_PAGE_FILES} ${CMAKE_BINARY_DIR}/
  COMMAND node ${CMAKE_SOURCE_DIR}/web/make_icons.mjs ${CMAKE_BINARY_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/page.stamp
  DEPENDS ${WEB_PAGE_FILES} ${CMAKE_SOURCE_DIR}/web/make_icons.mjs
  COMMENT "Copying the page files")
add_custom_target(toyshop_page ALL DEPENDS ${CMAKE_BINARY_DIR}/page.stamp)

# The frame cost program of the browser benchmark (bench/web/bench_web.mjs), in build-web/bench/.
add_executable(frame_cost ${CMAKE_SOURCE_DIR}/bench/web/frame_cost.cpp)
target_link_libraries(frame_cost PRIVATE toyshop_game)
set_target_properties(frame_cost PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_link_options(frame_cost PRIVATE -fexceptions -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
                    -sENVIRONMENT=web "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/assets")
add_custom_command(TARGET frame_cost POST_BUILD
                   COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/bench/web/frame_cost.html
                           ${CMAKE_BINARY_DIR}/bench/)
