/*
 * Sets up dear-imgui, its fonts and the GL renderers, then runs each frame in three steps.
 * DrawScene has the world rendered, but the screen UI only goes into dear-imgui's background list,
 * which reaches the framebuffer in EndFrame, over the world and under any dear-imgui windows. Two
 * flags record how far Init got, so that Shutdown undoes just those parts.
 */
#include "render/frame_renderer.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <filesystem>

#include "desktop/window.h"
#include "platform/log.h"
#include "render/gl.h"

#ifndef TOYSHOP_FONT_DIR
#define TOYSHOP_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace platform::render {

namespace {
// Latin with its supplement, dashes, ellipsis and quotes, arrows, the euro sign, the multiplication sign.
const ImWchar GLYPH_RANGES[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x2190, 0x2193,
                                0x20AC, 0x20AC, 0x2605, 0x2606, 0};
constexpr float UI_FONT_PIXELS = 48.0f;
}  // namespace

FrameRenderer::~FrameRenderer() {
    Shutdown();
}

// False means the built-in font took all three roles, not that start-up failed; Init carries on
// either way.
bool FrameRenderer::LoadFonts() {
    ImGuiIO& io = ImGui::GetIO();
    const std::string dir = TOYSHOP_FONT_DIR;
    const std::string regular = dir + "/DejaVuSans.ttf", bold = dir + "/DejaVuSans-Bold.ttf";
    std::error_code ec;
    // With an error code passed in, exists does not throw; a path that cannot be queried counts as
    // missing.
    if (!std::filesystem::exists(regular, ec)) {
        Log::Warning("Fonts: " + regular +
                     " is missing (install fonts-dejavu-core); using the built-in font");
        toolFont_ = fonts_.regular = fonts_.bold = io.Fonts->AddFontDefault();
        return false;
    }
    ImFontConfig tool;
    tool.OversampleH = 2;
    // dear-imgui keeps the pointer to the glyph ranges rather than a copy, so the table must
    // outlive this function.
    toolFont_ = io.Fonts->AddFontFromFileTTF(regular.c_str(), 16.0f, &tool, GLYPH_RANGES);
    ImFontConfig big;
    big.OversampleH = 1;  // large glyphs are sharp without oversampling, and the atlas stays small
    big.OversampleV = 1;
    fonts_.regular = io.Fonts->AddFontFromFileTTF(regular.c_str(), UI_FONT_PIXELS, &big, GLYPH_RANGES);
    // A missing bold file alone is no reason to fall back entirely: the regular face stands in for
    // it.
    fonts_.bold = std::filesystem::exists(bold, ec)
                      ? io.Fonts->AddFontFromFileTTF(bold.c_str(), UI_FONT_PIXELS, &big, GLYPH_RANGES)
                      : fonts_.regular;
    io.FontDefault = toolFont_;
    return true;
}

// The context must exist before the IO, style and font calls. On failure, whatever was already
// started stays up until Shutdown or the destructor.
bool FrameRenderer::Init(std::string& error) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    imgui_ = true;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written into the working folder
    io.LogFilename = nullptr;
    ImGuiStyle& style = ImGui::GetStyle();
    ImGui::StyleColorsLight(&style);
    style.WindowRounding = 10.0f;
    style.FrameRounding = 6.0f;
    style.GrabRounding = 6.0f;
    style.WindowBorderSize = 0.0f;
    style.Colors[ImGuiCol_WindowBg].w = 0.92f;
    LoadFonts();
    if (!ImGui_ImplOpenGL3_Init(GLSL_VERSION)) {
        error = "dear-imgui could not start on this OpenGL context";
        return false;
    }
    // Set only after success, since the backend's shutdown expects one that was started.
    backends_ = true;
    if (!world_.Init(error)) return false;
    ui_.SetFonts(fonts_);
    return true;
}

// The backend goes before the context because its state hangs off that context. It also deletes GL
// objects, so the GL context must still be current. Clearing the flags lets the destructor follow
// an explicit call.
void FrameRenderer::Shutdown() {
    world_.Shutdown();
    if (backends_) {
        ImGui_ImplOpenGL3_Shutdown();
        backends_ = false;
    }
    if (imgui_) {
        ImGui::DestroyContext();
        imgui_ = false;
    }
}

void FrameRenderer::SetDisplay(float width, float height, float pixelScale, float deltaSeconds) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(width, height);
    io.DisplayFramebufferScale = ImVec2(pixelScale, pixelScale);
    // dear-imgui wants a positive time step, so a first frame or a stalled clock counts as a 60th
    // of a second.
    io.DeltaTime = deltaSeconds > 0.0f ? deltaSeconds : 1.0f / 60.0f;
}

void FrameRenderer::BeginFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
}

void FrameRenderer::DrawScene(int fw, int fh, float pixelScale, float time) {
    // An empty framebuffer, such as a minimised window's, skips the scene and keeps the previous
    // camera; EndFrame is still due.
    if (fw <= 0 || fh <= 0) return;
    camera_ = CameraView::FromScene(fw, fh);
    // Build comes before Render because Render takes the world-space canvases from the UI, and
    // both need this frame's camera.
    ui_.Build(*ImGui::GetBackgroundDrawList(), pixelScale, camera_, fw, fh);
    world_.Render(fw, fh, camera_, time, ui_.worldCanvases());
}

void FrameRenderer::EndFrame() {
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    imguiDrawCalls_ = 0;
    imguiTriangles_ = 0;
    // Counts afresh each frame, with three indices to a triangle: 600 indices add 200.
    for (int i = 0; data && i < data->CmdListsCount; ++i) {
        imguiDrawCalls_ += data->CmdLists[i]->CmdBuffer.Size;
        imguiTriangles_ += data->CmdLists[i]->IdxBuffer.Size / 3;
    }
    ImGui_ImplOpenGL3_RenderDrawData(data);
}

}  // namespace platform::render
