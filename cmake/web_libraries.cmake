# The libraries of the browser build. The header-only ones (JSON, GLM, CLI11, stb) are the host's Debian
# packages, reached through links in the build folder so that the host's own C library headers stay out of
# the WebAssembly build; Recast/Detour and dear-imgui are compiled from their Debian source packages, which
# `make web` unpacks into TOYSHOP_WEB_THIRD_PARTY (web/fetch_sources.sh).

set(TOYSHOP_WEB_THIRD_PARTY "${CMAKE_BINARY_DIR}/third_party" CACHE PATH "Unpacked Debian source packages")
foreach(pkg recastnavigation imgui)
  if(NOT EXISTS "${TOYSHOP_WEB_THIRD_PARTY}/${pkg}")
    message(FATAL_ERROR "${TOYSHOP_WEB_THIRD_PARTY}/${pkg} is missing: run `make web`, which unpacks it")
  endif()
endforeach()

set(WEB_HOST_INCLUDE "${CMAKE_BINARY_DIR}/host_include")
file(MAKE_DIRECTORY "${WEB_HOST_INCLUDE}")
foreach(dir nlohmann glm CLI stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: `make deps` installs the package that holds it")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${WEB_HOST_INCLUDE}/${dir}" SYMBOLIC)
endforeach()

# C++20 coroutines through the toolchain's <experimental/coroutine> (web/compat/coroutine).
add_compile_options("SHELL:-isystem ${CMAKE_SOURCE_DIR}/web/compat" -Wno-deprecated-experimental-coroutine)

foreach(target nlohmann_json::nlohmann_json glm::glm CLI11::CLI11)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${WEB_HOST_INCLUDE}"
                                             INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${WEB_HOST_INCLUDE}")
endforeach()
# One thread: the build runs the game's worker-thread jobs on the main thread (platform/threads.h).
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

set(RECAST_SOURCE "${TOYSHOP_WEB_THIRD_PARTY}/recastnavigation")
file(GLOB RECAST_WEB_SOURCES ${RECAST_SOURCE}/Recast/Source/*.cpp ${RECAST_SOURCE}/Detour/Source/*.cpp
     ${RECAST_SOURCE}/DetourCrowd/Source/*.cpp)
add_library(toyshop_recast STATIC ${RECAST_WEB_SOURCES})
set(RECAST_INCLUDE_DIR ${RECAST_SOURCE}/Recast/Include ${RECAST_SOURCE}/Detour/Include
                       ${RECAST_SOURCE}/DetourCrowd/Include)
target_include_directories(toyshop_recast SYSTEM PUBLIC ${RECAST_INCLUDE_DIR})
target_compile_options(toyshop_recast PRIVATE -w)
set(RECAST_LIBRARIES toyshop_recast)
