# The windowed game: GLFW window, OpenGL 3.3 renderer, dear-imgui UI drawing, OpenAL sound.
# Included by the top CMakeLists.txt when TOYSHOP_BUILD_DESKTOP is on.

find_package(OpenGL REQUIRED)
find_package(glfw3 3.3 REQUIRED)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui stb)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)

# The imgui package ships its GLFW and OpenGL 3 backends as example sources only; some builds of the
# package compress them, so a compressed copy is unpacked into the build folder.
set(IMGUI_BACKEND_SOURCES)
foreach(backend imgui_impl_glfw imgui_impl_opengl3)
  set(found "")
  foreach(dir /usr/share/doc/libimgui-dev/examples/backends /usr/share/doc/libimgui-dev/backends
              /usr/share/imgui/backends)
    if(EXISTS "${dir}/${backend}.cpp")
      set(found "${dir}/${backend}.cpp")
      break()
    elseif(EXISTS "${dir}/${backend}.cpp.gz")
      set(found "${CMAKE_BINARY_DIR}/imgui_backends/${backend}.cpp")
      file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/imgui_backends")
      execute_process(COMMAND gzip -dc "${dir}/${backend}.cpp.gz" OUTPUT_FILE "${found}" RESULT_VARIABLE rc)
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR "cannot unpack ${dir}/${backend}.cpp.gz")
      endif()
      break()
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "${backend}.cpp not found: install libimgui-dev (its examples hold the backends)")
  endif()
  list(APPEND IMGUI_BACKEND_SOURCES "${found}")
endforeach()
list(GET IMGUI_BACKEND_SOURCES 0 IMGUI_GLFW_BACKEND)
list(GET IMGUI_BACKEND_SOURCES 1 IMGUI_GL_BACKEND)
# Third-party sources: built as they are, without our warning set.
set_source_files_properties(${IMGUI_GLFW_BACKEND} PROPERTIES COMPILE_OPTIONS "-w")

add_library(toyshop_imgui INTERFACE)
target_include_directories(toyshop_imgui INTERFACE /usr/include/imgui /usr/include/imgui/backends)
target_link_libraries(toyshop_imgui INTERFACE PkgConfig::IMGUI OpenGL::GL)
set(IMGUI_TARGET toyshop_imgui)
set(OPENAL_TARGET PkgConfig::OPENAL)
set(TOYSHOP_FONT_DIR "/usr/share/fonts/truetype/dejavu")
include(${CMAKE_CURRENT_LIST_DIR}/render.cmake)

file(GLOB DESKTOP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/desktop/*.cpp)
add_library(toyshop_desktop STATIC ${DESKTOP_SOURCES} ${IMGUI_GLFW_BACKEND})
target_link_libraries(toyshop_desktop PUBLIC toyshop_render toyshop_sound glfw Threads::Threads)

add_executable(toyshop src/app/main.cpp)
target_link_libraries(toyshop PRIVATE toyshop_desktop CLI11::CLI11)

# tests/desktop, tests/render and tests/sound hold the front end's tests: they need these libraries, and the
# desktop's run the built program (a screenshot under a virtual display). Without the desktop build the
# suites compile to nothing, so builds with TOYSHOP_BUILD_DESKTOP=OFF are unaffected. Wired here once tests/
# has been read.
function(toyshop_desktop_wire_tests)
  if(TARGET test_desktop)
    # The quit test closes the game's window the way a window manager does, through the X server.
    find_package(X11 REQUIRED)
    target_link_libraries(test_desktop PRIVATE toyshop_desktop X11::X11)
    target_compile_definitions(test_desktop PRIVATE TOYSHOP_DESKTOP_TESTS TOYSHOP_EXE="$<TARGET_FILE:toyshop>")
    add_dependencies(test_desktop toyshop)
  endif()
  foreach(suite render sound)
    if(TARGET test_${suite})
      target_link_libraries(test_${suite} PRIVATE toyshop_${suite})
      target_compile_definitions(test_${suite} PRIVATE TOYSHOP_DESKTOP_TESTS)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL toyshop_desktop_wire_tests)
