#include "engine/platform/sdl/DevOverlay.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/DevCommands.h"
#include "engine/platform/sdl/SdlWindow.h"

namespace sf {

DevOverlay::~DevOverlay() { Shutdown(); }

bool DevOverlay::Init(SdlWindow& window, std::string& error) {
    if (_initialised) return true;
    if (!window.IsOpen()) {
        error = "the overlay needs an open window";
        return false;
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to wherever the game was started
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window.handle(), window.glContext()) ||
        !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        error = "cannot start Dear ImGui's SDL2 / OpenGL3 backends";
        ImGui::DestroyContext();
        return false;
    }
    _window = &window;
    _initialised = true;
    window.AddEventListener(this, [this](const SDL_Event& e) { return HandleEvent(e); });
    return true;
}

void DevOverlay::Shutdown() {
    if (!_initialised) return;
    if (_window) _window->RemoveEventListener(this);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    _initialised = false;
    _window = nullptr;
}

bool DevOverlay::HandleEvent(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1 && e.key.repeat == 0) {
        Toggle();
        return true;
    }
    ImGui_ImplSDL2_ProcessEvent(&e);
    if (!_visible) return false;
    // While the overlay is under the pointer or takes typing, the game does not see it.
    const ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL: return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_TEXTINPUT: return io.WantCaptureKeyboard;
        default: return false;
    }
}

bool DevOverlay::Press(const std::string& name) {
    const DevCommand* c = DevCommands::Find(name);
    if (!c) return false;
    nlohmann::json args = nlohmann::json::object();
    for (const DevCommandParam& p : c->params) {
        const std::string key = c->name + "/" + p.name;
        if (p.text) {
            auto it = _texts.find(key);
            if (it != _texts.end()) args[p.name] = it->second;
        } else if (auto it = _numbers.find(key); it != _numbers.end()) {
            args[p.name] = it->second;
        }
    }
    _lastCommand = name;
    return DevCommands::Run(name, args);
}

void DevOverlay::Draw(const OverlayStats& stats) {
    if (!_initialised || !_visible) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    if (ImGui::Begin("Developer (F1)", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::Text("frame %d", stats.frame);
        ImGui::Text("%.2f ms  %.1f fps", stats.frameTime * 1000.0f, stats.framesPerSecond);
        ImGui::Text("draw calls %d", stats.render.drawCalls);
        ImGui::Text("batches %d  instances %d", stats.render.meshBatches, stats.render.instances);
        ImGui::Text("triangles %d", stats.render.triangles);
        ImGui::Separator();
        for (const DevCommand& c : DevCommands::all()) {
            ImGui::PushID(c.name.c_str());
            for (const DevCommandParam& p : c.params) {
                const std::string key = c.name + "/" + p.name;
                if (p.text) {
                    auto [it, fresh] = _texts.try_emplace(key, p.defaultValue);
                    char buf[128];
                    std::snprintf(buf, sizeof(buf), "%s", it->second.c_str());
                    ImGui::SetNextItemWidth(140);
                    if (ImGui::InputText(p.name.c_str(), buf, sizeof(buf))) it->second = buf;
                } else {
                    int initial = 0;
                    std::from_chars(p.defaultValue.data(), p.defaultValue.data() + p.defaultValue.size(), initial);
                    auto [it, fresh] = _numbers.try_emplace(key, initial);
                    ImGui::SetNextItemWidth(100);
                    ImGui::InputInt(p.name.c_str(), &it->second);
                }
                ImGui::SameLine();
            }
            const bool supplied = static_cast<bool>(c.handler);
            if (!supplied) ImGui::BeginDisabled();
            if (ImGui::Button(c.name.c_str())) Press(c.name);
            if (!supplied) ImGui::EndDisabled();
            if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled) && !c.description.empty())
                ImGui::SetTooltip("%s%s", c.description.c_str(), supplied ? "" : " (not supplied yet)");
            ImGui::PopID();
        }
    }
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace sf
