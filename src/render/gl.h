#pragma once

// The GL the renderer draws with: OpenGL 3.3 core on the desktop, WebGL 2 (OpenGL ES 3.0) in the browser.
// The two differ in the shaders' first lines and in a few calls, which are wrapped here.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
// Linux's libGL exports every core function, so they are linked directly instead of being fetched through a
// loader.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif

namespace platform::render {

#ifdef __EMSCRIPTEN__
/// The first lines of every shader: the version and the default precisions ES wants.
inline constexpr const char* GLSL_HEADER =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
/// What dear-imgui's GL renderer is started with.
inline constexpr const char* GLSL_VERSION = "#version 300 es";
/// The depth format of the shadow map and the type its (empty) upload names (ES pairs 24-bit depth with
/// unsigned ints only), and its size.
inline constexpr GLenum SHADOW_DEPTH_FORMAT = GL_DEPTH_COMPONENT24;
inline constexpr GLenum SHADOW_DEPTH_TYPE = GL_UNSIGNED_INT;
inline constexpr int SHADOW_MAP_SIZE = 1024;
/// A framebuffer with no colour attachment: ES has only the plural call.
inline void DrawNoColour() {
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
}
#else
inline constexpr const char* GLSL_HEADER = "#version 330 core\n";
inline constexpr const char* GLSL_VERSION = "#version 330 core";
inline constexpr GLenum SHADOW_DEPTH_FORMAT = GL_DEPTH_COMPONENT24;
inline constexpr GLenum SHADOW_DEPTH_TYPE = GL_FLOAT;
inline constexpr int SHADOW_MAP_SIZE = 2048;
inline void DrawNoColour() {
    glDrawBuffer(GL_NONE);
}
#endif

}  // namespace platform::render
