/*
 * Builds one ImGui frame over the game and decides which window events the game still gets to see.
 * The listener that Init registers turns events into pointer state, which Draw hands to ImGui on
 * the next frame. Draw also fills two maps of edited parameter values, and Press reads them back
 * to make a command's JSON arguments. The overlay's place comes from the preferences on the first
 * visible frame, follows dragging, and goes back through RememberPosition. Init has to succeed
 * before Draw does anything, and Shutdown has to run while the window still exists.
 */
#include "engine/platform/sdl/DevOverlay.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/DevCommands.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/prefs/PlayerPrefs.h"

namespace sf {

namespace {
constexpr const char* kTitle = "Developer (F1)";
constexpr const char* kKeyX = "DevOverlayX";
constexpr const char* kKeyY = "DevOverlayY";
/// Width the outcome's lines wrap at, points: keeps the overlay narrow.
constexpr float kOutcomeWrap = 190;

// ImGui counts left, right, middle while SDL counts left, middle, right, so subtracting one would
// swap the last two. Other buttons give -1, which HandleEvent skips because _held and _pressed
// have three slots.
int ButtonIndex(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}
}  // namespace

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
    ImGui::GetStyle().WindowPadding = ImVec2(6, 6);
    ImGui::GetStyle().ItemSpacing = ImVec2(6, 3);
    if (!ImGui_ImplSDL2_InitForOpenGL(window.handle(), window.glContext()) ||
        !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        error = "cannot start Dear ImGui's SDL2 / OpenGL3 backends";
        ImGui::DestroyContext();
        return false;
    }
    _window = &window;
    _initialised = true;
    // Registered last, so no event reaches HandleEvent before the ImGui context exists. The lambda
    // holds `this`, which is also the key Shutdown removes it by: the listener must not outlive
    // the overlay.
    window.AddEventListener(this, [this](const SDL_Event& e) { return HandleEvent(e); });
    return true;
}

// Does nothing unless Init succeeded, so an explicit call followed by the destructor tears down
// once. The listener goes first, then the backends, and the context they keep their state in goes
// last.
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
    // Ignoring repeats makes a held F1 toggle once. This works while the overlay is hidden too, as
    // it is the way to bring it back.
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1 && e.key.repeat == 0) {
        Toggle();
        return true;
    }
    // The pointer as this window's own events tell it: the global mouse state the backend
    // reads is not updated by synthetic (XTEST) input.
    switch (e.type) {
        case SDL_MOUSEMOTION:
            _mouseX = static_cast<float>(e.motion.x);
            _mouseY = static_cast<float>(e.motion.y);
            _mouseInside = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            _mouseX = static_cast<float>(e.button.x);
            _mouseY = static_cast<float>(e.button.y);
            _mouseInside = true;
            if (int i = ButtonIndex(e.button.button); i >= 0) {
                _held[i] = e.type == SDL_MOUSEBUTTONDOWN;
                if (_held[i]) _pressed[i] = true;
            }
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) _mouseInside = false;
            if (e.window.event == SDL_WINDOWEVENT_ENTER) _mouseInside = true;
            // The release may go to another window, and a button still counted as held would leave
            // ImGui dragging.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) std::fill(std::begin(_held), std::end(_held), false);
            break;
        default: break;
    }
    // The backend gets events even while the overlay is hidden, so a key released meanwhile is not
    // still down for ImGui when it is shown again.
    ImGui_ImplSDL2_ProcessEvent(&e);
    if (!_visible) return false;
    // While the overlay is under the pointer or takes typing, the game does not see it.
    const ImGuiIO& io = ImGui::GetIO();
    // The capture flags date from ImGui's last frame. Returning true also stops the listeners
    // after this one; releases return false, so whatever began in the game can end there.
    switch (e.type) {
        // Synthetic input (XTEST) moves and presses in one go, before ImGui saw the pointer
        // hover: a press on the drawn overlay is the overlay's whatever ImGui thinks yet.
        case SDL_MOUSEBUTTONDOWN: return io.WantCaptureMouse || IsOnOverlay(e.button.x, e.button.y);
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL: return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_TEXTINPUT: return io.WantCaptureKeyboard;
        default: return false;
    }
}

// The right and bottom edges are outside. Before the first draw the rectangle is all zeros and
// holds no point.
bool DevOverlay::IsOnOverlay(int x, int y) const {
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    return fx >= _drawnRect[0] && fy >= _drawnRect[1] && fx < _drawnRect[2] && fy < _drawnRect[3];
}

// Has to run between the backend's NewFrame, which writes its own idea of the pointer, and
// ImGui::NewFrame, which consumes it.
void DevOverlay::FeedMouse() {
    ImGuiIO& io = ImGui::GetIO();
    const bool dragging = _held[0] || _held[1] || _held[2];
    // A drag that leaves the window keeps its last position; otherwise outside is nowhere.
    io.MousePos = _mouseInside || dragging ? ImVec2(_mouseX, _mouseY) : ImVec2(-FLT_MAX, -FLT_MAX);
    // When a press and its release both arrive before one Draw, _held is false but _pressed is
    // true: this frame reports the button down, the next reports it up, and ImGui sees a click.
    for (int i = 0; i < 3; ++i) {
        io.MouseDown[i] = _held[i] || _pressed[i];
        _pressed[i] = false;
    }
}

bool DevOverlay::Press(const std::string& name) {
    const DevCommand* c = DevCommands::Find(name);
    if (!c) {
        // Said in the overlay too: the outcome comes from running it.
        return DevCommands::Run(name);
    }
    // An explicit object, because a default json value is null: a command without parameters still
    // gets {}. A field that has not been drawn yet has no map entry, so its parameter is left out.
    nlohmann::json args = nlohmann::json::object();
    for (const DevCommandParam& p : c->params) {
        const std::string key = c->name + "/" + p.name;
        if (p.text) {
            // An empty field means the parameter is left out (its default, or the command's choice).
            auto it = _texts.find(key);
            if (it != _texts.end() && !it->second.empty()) args[p.name] = it->second;
        } else if (auto it = _numbers.find(key); it != _numbers.end()) {
            args[p.name] = it->second;
        }
    }
    // Set before running, so it names the command even when Run returns false.
    _lastCommand = name;
    return DevCommands::Run(name, args);
}

// _moved can come from the preferences before anything is drawn, so _hasPosition is needed as
// well: _x and _y then hold the place after clamping.
void DevOverlay::RememberPosition() const {
    if (!_moved || !_hasPosition) return;
    PlayerPrefs::SetFloat(kKeyX, _x);
    PlayerPrefs::SetFloat(kKeyY, _y);
}

void DevOverlay::DrawOutcome() {
    const DevCommandOutcome& outcome = DevCommands::lastOutcome();
    if (outcome.serial == 0) return;
    ImGui::Separator();
    // The wrap position is measured from the window's left edge, hence the cursor's x is added to
    // the width.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + kOutcomeWrap);
    if (outcome.succeeded())
        ImGui::TextColored(ImVec4(0.45f, 0.85f, 0.45f, 1), "%s: done", outcome.command.c_str());
    else
        ImGui::TextColored(ImVec4(1.0f, 0.45f, 0.4f, 1), "%s: refused", outcome.command.c_str());
    // Passed through "%s", so a percent sign in a message is not read as a format.
    for (const std::string& line : outcome.errors) ImGui::TextColored(ImVec4(1.0f, 0.55f, 0.5f, 1), "%s", line.c_str());
    for (const std::string& line : outcome.notes) ImGui::TextColored(ImVec4(0.8f, 0.8f, 0.8f, 1), "%s", line.c_str());
    ImGui::PopTextWrapPos();
}

void DevOverlay::Draw(const OverlayStats& stats) {
    if (!_initialised || !_visible) return;
    if (!_placementLoaded) {
        // The preferences are open by the first frame shown, not when the window opens.
        _placementLoaded = true;
        if (PlayerPrefs::HasKey(kKeyX) && PlayerPrefs::HasKey(kKeyY)) {
            _x = PlayerPrefs::GetFloat(kKeyX, 0);
            _y = PlayerPrefs::GetFloat(kKeyY, 0);
            // _hasRemembered lasts one frame; without _moved the next frame would put the overlay
            // back at its default place.
            _hasRemembered = _moved = true;
        }
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    FeedMouse();
    ImGui::NewFrame();

    const ImGuiIO& io = ImGui::GetIO();
    // Once dragged it stays where it was put; until then it follows the window's size.
    if (ImGuiWindow* moving = GImGui->MovingWindow; moving && std::strcmp(moving->Name, kTitle) == 0) _moved = true;
    // Applied once only: forcing the position every frame would make the overlay impossible to
    // drag.
    if (_hasRemembered) {
        ImGui::SetNextWindowPos(ImVec2(_x, _y), ImGuiCond_Always);
        _hasRemembered = false;
    } else if (!_moved) {
        // The pivot (1, 0.5) places the middle of the right edge. In a 540 x 960 window that point
        // is (532, 528).
        ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - kEdgeGap, io.DisplaySize.y * kDefaultCentreY),
                                ImGuiCond_Always, ImVec2(1, 0.5f));
    }
    ImGui::SetNextWindowBgAlpha(0.85f);
    if (ImGui::Begin(kTitle, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        // Short lines: the overlay stays narrow enough to leave a phone-shaped window's controls free.
        ImGui::Text("frame %d  %.1f fps", stats.frame, stats.framesPerSecond);
        if (stats.targetFrameRate > 0)
            ImGui::Text("%.2f ms (target %d)", stats.frameTime * 1000.0f, stats.targetFrameRate);
        else
            ImGui::Text("%.2f ms (unpaced)", stats.frameTime * 1000.0f);
        ImGui::Text("draws %d  batches %d", stats.render.drawCalls, stats.render.meshBatches);
        ImGui::Text("inst %d  tris %d", stats.render.instances, stats.render.triangles);
        ImGui::Separator();
        for (const DevCommand& c : DevCommands::all()) {
            // Commands may share parameter names, and "##" labels are only IDs, so the command's
            // name keeps their fields apart.
            ImGui::PushID(c.name.c_str());
            for (const DevCommandParam& p : c.params) {
                const std::string key = c.name + "/" + p.name;
                const std::string label = "##" + p.name;
                if (p.text) {
                    // Inserts the default on the first frame only; later frames keep what was
                    // typed.
                    auto [it, fresh] = _texts.try_emplace(key, p.defaultValue);
                    char buf[128];
                    std::snprintf(buf, sizeof(buf), "%s", it->second.c_str());
                    ImGui::SetNextItemWidth(96);
                    if (ImGui::InputTextWithHint(label.c_str(), p.name.c_str(), buf, sizeof(buf))) it->second = buf;
                } else {
                    // Stays 0 when the default is empty or not a number; "12abc" gives 12.
                    int initial = 0;
                    std::from_chars(p.defaultValue.data(), p.defaultValue.data() + p.defaultValue.size(), initial);
                    auto [it, fresh] = _numbers.try_emplace(key, initial);
                    ImGui::SetNextItemWidth(96);
                    ImGui::InputInt(label.c_str(), &it->second);
                }
                if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", p.name.c_str());
                ImGui::SameLine();
            }
            // Read once before Press, so BeginDisabled and EndDisabled stay paired whatever the
            // command does.
            const bool supplied = static_cast<bool>(c.handler);
            if (!supplied) ImGui::BeginDisabled();
            // Runs the command in the middle of the frame, so DrawOutcome below already shows its
            // result.
            if (ImGui::Button(c.name.c_str())) Press(c.name);
            if (!supplied) ImGui::EndDisabled();
            if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled) && !c.description.empty()) {
                // Wrapped, so a long description stays inside a narrow window.
                ImGui::BeginTooltip();
                ImGui::PushTextWrapPos(ImGui::GetFontSize() * 18);
                ImGui::Text("%s%s", c.description.c_str(), supplied ? "" : " (not supplied yet)");
                ImGui::PopTextWrapPos();
                ImGui::EndTooltip();
            }
            ImGui::PopID();
        }
        DrawOutcome();
        // Kept inside the window when the window shrinks (or a remembered place is off it now).
        ImVec2 pos = ImGui::GetWindowPos();
        const ImVec2 size = ImGui::GetWindowSize();
        // With a 540 wide window and a 220 wide overlay, a remembered x of 700 becomes 320. The
        // inner max keeps the upper bound from going below 0, so an overlay larger than the window
        // sits at 0.
        const ImVec2 clamped(std::clamp(pos.x, 0.0f, std::max(0.0f, io.DisplaySize.x - size.x)),
                             std::clamp(pos.y, 0.0f, std::max(0.0f, io.DisplaySize.y - size.y)));
        // Not during a drag, where it would fight the pointer.
        if (_moved && (clamped.x != pos.x || clamped.y != pos.y) && !GImGui->MovingWindow) {
            ImGui::SetWindowPos(clamped);
            pos = clamped;
        }
        _x = pos.x;
        _y = pos.y;
        _hasPosition = true;
    }
    {
        // Outside the Begin block, so a collapsed overlay's title bar still claims presses.
        const ImVec2 at = ImGui::GetWindowPos(), extent = ImGui::GetWindowSize();
        _drawnRect = {at.x, at.y, at.x + extent.x, at.y + extent.y};
    }
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace sf
