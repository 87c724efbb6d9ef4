# What both front ends draw and sound with: the GL renderer and dear-imgui UI drawing (src/render) and the
# synthesised sound (src/sound). Included by cmake/desktop.cmake and cmake/web.cmake once they have made the
# imgui target (IMGUI_TARGET) and the dear-imgui OpenGL 3 backend source (IMGUI_GL_BACKEND).

file(GLOB RENDER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/render/*.cpp)
set_source_files_properties(${IMGUI_GL_BACKEND} PROPERTIES COMPILE_OPTIONS "-w")
add_library(toyshop_render STATIC ${RENDER_SOURCES} ${IMGUI_GL_BACKEND})
target_compile_definitions(toyshop_render PUBLIC TOYSHOP_FONT_DIR="${TOYSHOP_FONT_DIR}")
target_link_libraries(toyshop_render PUBLIC toyshop_game ${IMGUI_TARGET})

file(GLOB SOUND_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/sound/*.cpp)
add_library(toyshop_sound STATIC ${SOUND_SOURCES})
target_link_libraries(toyshop_sound PUBLIC toyshop_game ${OPENAL_TARGET})
