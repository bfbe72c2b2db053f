/*
 * Runs the game in an SDL2 window with an OpenGL 3.3 core context. Open builds up SDL, window,
 * context and renderer in that order and then sets the World's input and render hooks; Close
 * undoes whatever part of that was reached. Run repeats StepFrame, which feeds SDL events to
 * Input, steps the World, whose render hook draws and updates the sound, and then swaps the
 * buffers. Pointer positions, Display and the renderer share the drawable size kept in Impl, so a
 * resize has to pass through RefreshSize.
 */
#include "platform/backend/sdl_gl/SdlGlBackend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <thread>
#include <unordered_map>

#include "platform/backend/openal/OpenAlOutput.h"
#include "platform/backend/sdl_gl/GlRenderer.h"
#include "platform/backend/sdl_gl/KeepLibrariesLoaded.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Application.h"
#include "platform/device/CommandLine.h"
#include "platform/device/DeviceProfile.h"
#include "platform/input/Input.h"
#include "platform/render/Display.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

namespace rl {

struct SdlGlBackend::Impl {
    explicit Impl(World& w) : world(w) {}
    World& world;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Set only once SDL_Init has succeeded, so Close shuts down just what this backend started.
    bool sdlStarted = false;
    bool offscreen = false;
    bool vsync = false;
    int width = 1, height = 1;     // drawable pixels
    int windowW = 1, windowH = 1;  // window points (mouse coordinates)
    GlRenderer renderer;
    bool rendererReady = false;
    OpenAlOutput sound;
    // A left press is being held; moves and releases without one are dropped, so touch 0 gets
    // matching down and up calls.
    bool mouseDown = false;
    std::unordered_map<SDL_FingerID, int> fingers;  // SDL finger -> touch id (1, 2, ...)
    int sleepTimeout = DeviceProfile::kSleepSystemSetting;
    glm::ivec2 displayBefore{0};  // the screen size before the window took it over
    // Pairs the pause calls: a repeated minimise, or a restore from a maximised window, sends
    // nothing to the World.
    bool minimized = false;
    std::uint64_t lastCounter = 0;

    // The two units differ on high-density screens. With an 800x600 window and a 1600x1200
    // drawable, the point (100, 50) becomes (200, 1200 - 100) = (200, 1100).
    glm::vec2 MousePoint(int x, int y) const {
        // Window points, y down, to drawable pixels, y up.
        const float sx = static_cast<float>(width) / static_cast<float>(std::max(windowW, 1));
        const float sy = static_cast<float>(height) / static_cast<float>(std::max(windowH, 1));
        return {static_cast<float>(x) * sx, static_cast<float>(height) - static_cast<float>(y) * sy};
    }
    // SDL gives finger positions as fractions of the window, y down, so the drawable size alone
    // scales them: (0.25, 0.25) in 1600x1200 gives (400, 900).
    glm::vec2 FingerPoint(float x, float y) const {
        return {x * static_cast<float>(width), (1.0f - y) * static_cast<float>(height)};
    }
    // Looks up a finger's touch id. An unknown finger gets -1 or, with create, the lowest id from
    // 1 up that no held finger has: with 1 and 3 in use the next is 2. Ids start at 1 because
    // touch 0 is the mouse.
    int FingerId(SDL_FingerID f, bool create) {
        auto it = fingers.find(f);
        if (it != fingers.end()) return it->second;
        if (!create) return -1;
        int id = 1;
        for (bool taken = true; taken; ++id) {
            taken = false;
            for (auto& [k, v] : fingers) taken = taken || v == id;
            if (!taken) break;
        }
        fingers[f] = id;
        return id;
    }
    // Has to run after a change of the window's size, since MousePoint, Draw and CaptureFrame use
    // the stored values. A drawable size of 0 is raised to 1 before Display and Screen get it.
    void RefreshSize() {
        SDL_GetWindowSize(window, &windowW, &windowH);
        SDL_GL_GetDrawableSize(window, &width, &height);
        width = std::max(width, 1);
        height = std::max(height, 1);
        Display::SetSize(width, height);
        Screen::SetSize(width, height);
    }
    void Wheel(float steps);
    void PollEvents();
    void Draw();
};

namespace {
// For a key not listed this returns false and leaves out unset, so callers read it only after
// true.
bool MapKey(SDL_Keycode k, Key& out) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            out = Key::Escape;
            return true;
        case SDLK_SPACE:
            out = Key::Space;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            out = Key::Enter;
            return true;
        case SDLK_LEFT:
            out = Key::Left;
            return true;
        case SDLK_RIGHT:
            out = Key::Right;
            return true;
        case SDLK_UP:
            out = Key::Up;
            return true;
        case SDLK_DOWN:
            out = Key::Down;
            return true;
        case SDLK_F12:
            out = Key::F12;
            return true;
        default:
            return false;
    }
}
}  // namespace

// Moves one slider by the given wheel notches. With no slider under the pointer it acts only if
// exactly one is interactable, as among several the choice would be arbitrary.
void SdlGlBackend::Impl::Wheel(float steps) {
    // The slider under the pointer, else the only usable slider on screen.
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    Slider* target = nullptr;
    if (UiSystem* ui = world.FindSystem<UiSystem>()) {
        if (Graphic* g = ui->Raycast(MousePoint(mx, my))) {
            // The graphic hit may be a child of the slider, so the search climbs the parents to
            // the nearest interactable Slider.
            for (Transform* t = &g->transform(); t && !target; t = t->parent())
                if (auto* s = t->gameObject().GetComponent<Slider>(); s && s->IsInteractable()) target = s;
        }
    }
    if (!target) {
        int usable = 0;
        for (Slider* s : world.FindObjectsOfType<Slider>())
            if (s->IsInteractable()) {
                target = s;
                ++usable;
            }
        // target holds the last slider found, which counts only if it was also the first.
        if (usable != 1) target = nullptr;
    }
    if (!target) return;
    const float range = target->maxValue() - target->minValue();
    // A fractional slider moves a tenth of its range per notch: from 0 to 50, two notches add 2 *
    // 5 = 10.
    const float step = target->wholeNumbers ? 1.0f : range / 10.0f;
    target->SetValue(target->value() + steps * step);
}

void SdlGlBackend::Impl::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                world.Quit();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED) {
                    RefreshSize();
                } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimized) {
                    minimized = true;
                    world.SendApplicationPause(true);
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && minimized) {
                    minimized = false;
                    world.SendApplicationPause(false);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Mouse events that SDL makes from touches are dropped, since the same contact
                // also arrives as a finger event and would count twice.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown)
                    break;
                mouseDown = true;
                // Capturing keeps motion and the release coming while the pointer is dragged
                // outside the window; without it the press could stay held.
                SDL_CaptureMouse(SDL_TRUE);
                Input::FeedTouchDown(0, MousePoint(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
                Input::FeedTouchMove(0, MousePoint(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown)
                    break;
                mouseDown = false;
                SDL_CaptureMouse(SDL_FALSE);
                Input::FeedTouchUp(0, MousePoint(e.button.x, e.button.y));
                break;
            case SDL_MOUSEWHEEL:
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                // Flipped scrolling reports y with the opposite sign; negating it makes the same
                // turn of the wheel move the slider the same way in both modes.
                Wheel(
                    static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
                break;
            case SDL_FINGERDOWN:
                Input::FeedTouchDown(FingerId(e.tfinger.fingerId, true),
                                     FingerPoint(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                if (int id = FingerId(e.tfinger.fingerId, false); id > 0)
                    Input::FeedTouchMove(id, FingerPoint(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (int id = FingerId(e.tfinger.fingerId, false); id > 0) {
                    Input::FeedTouchUp(id, FingerPoint(e.tfinger.x, e.tfinger.y));
                    // Erased only after the release is fed, which frees the id for the next
                    // finger.
                    fingers.erase(e.tfinger.fingerId);
                }
                break;
            case SDL_KEYDOWN: {
                Key k;
                // SDL repeats the event while a key is held; only the first press passes.
                if (!e.key.repeat && MapKey(e.key.keysym.sym, k)) Input::FeedKeyDown(k);
                break;
            }
            case SDL_KEYUP: {
                Key k;
                if (MapKey(e.key.keysym.sym, k)) Input::FeedKeyUp(k);
                break;
            }
            default:
                break;
        }
    }
    const int timeout = DeviceProfile::screenSleepTimeout();
    if (timeout != sleepTimeout) {
        sleepTimeout = timeout;
        if (timeout == DeviceProfile::kSleepNever)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
}

void SdlGlBackend::Impl::Draw() {
    const UiDrawList* list = nullptr;
    if (UiSystem* ui = world.FindSystem<UiSystem>()) list = &ui->drawList();
    renderer.Render(&world, list, width, height);
}

SdlGlBackend::SdlGlBackend(World& world) : impl_(std::make_unique<Impl>(world)) {}
SdlGlBackend::~SdlGlBackend() {
    Close();
}

// Each step needs the one before it, and a failure goes through fail, which closes what was
// opened. A call while the window is open returns true and changes nothing.
bool SdlGlBackend::Open(const CommandLine& options, std::string& error) {
    Impl& m = *impl_;
    if (m.window) return true;
    m.displayBefore = {Display::width(), Display::height()};
    // The reason arrives as a finished string, so the SDL calls in Close cannot overwrite the
    // SDL_GetError text in it.
    auto fail = [&](const std::string& why) {
        error = "no usable OpenGL 3.3 window: " + why + ". Run with --headless to play without a window.";
        Close();
        return false;
    };
    // Keeps SDL from turning touches into mouse events and the mouse into touches, which would
    // feed one press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(std::string("SDL: ") + SDL_GetError());
    m.sdlStarted = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    m.offscreen = driver && std::strcmp(driver, "offscreen") == 0;

    // These choose the window's pixel format and the context's version, so they have to be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);  // the 3D image is drawn straight into the window when it can
    // Never ask for an sRGB framebuffer (not available under Xvfb); colours are display-space.
    SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m.window = SDL_CreateWindow(AppInfo::Get().name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!m.window) return fail(std::string("SDL window: ") + SDL_GetError());
    m.context = SDL_GL_CreateContext(m.window);
    if (!m.context) return fail(std::string("OpenGL context: ") + SDL_GetError());
    if (SDL_GL_MakeCurrent(m.window, m.context) != 0)
        return fail(std::string("OpenGL context: ") + SDL_GetError());
    KeepLibrariesLoaded();  // the driver is loaded now
    // epoxy reports the version as major * 10 + minor, so a 3.2 context gives 32 and is shown as
    // 3.2. It asks the current context, so this has to follow SDL_GL_MakeCurrent. OpenGL ES is
    // refused whatever its version.
    if (epoxy_gl_version() < 33 || epoxy_is_desktop_gl() == 0)
        return fail("OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." +
                    std::to_string(epoxy_gl_version() % 10) + " found, 3.3 core needed");
    // SDL returns 0 when it accepts the interval; if it refuses, vsync stays false and Run can
    // limit the rate itself.
    m.vsync = !m.offscreen && SDL_GL_SetSwapInterval(1) == 0;
    if (m.offscreen) SDL_GL_SetSwapInterval(0);

    std::string why;
    if (!m.renderer.Init(why)) return fail(why);
    m.rendererReady = true;
    m.RefreshSize();

    World& world = m.world;
    world.System<UiSystem>().drawn = true;
    world.inputHook = [] { Input::BeginFrame(); };
    // The hook holds a pointer to this backend, so Close has to clear it before the backend is
    // gone.
    world.renderHook = [this] {
        impl_->Draw();
        impl_->sound.Update(impl_->world);
    };
    Application::SetLinkOpener([](const std::string& url) {
        // SDL hands the link to xdg-open and cannot tell when it is missing: say so here.
        if (!Application::ProgramOnPath("xdg-open")) {
            Log::Warning(
                "OpenURL: no program opens links on this system (xdg-open is missing); {} is not opened",
                url);
            return;
        }
        if (SDL_OpenURL(url.c_str()) != 0)
            Log::Warning("OpenURL: could not open {}: {}", url, SDL_GetError());
    });
    if (openSound) m.sound.Open();
    Log::Info("window: {}x{} ({}), {}", m.width, m.height, driver ? driver : "?", glDescription());
    return true;
}

// Undoes Open, testing each part on its own, so it serves a half-finished Open and repeated calls
// alike.
void SdlGlBackend::Close() {
    Impl& m = *impl_;
    m.sound.Close();
    if (m.window) {
        m.world.renderHook = nullptr;
        m.world.inputHook = nullptr;
        if (UiSystem* ui = m.world.FindSystem<UiSystem>()) ui->drawn = false;
        Application::SetLinkOpener({});
        Display::SetSize(m.displayBefore.x, m.displayBefore.y);
    }
    // Shutdown comes while the context still exists, as OpenGL objects can only be deleted through
    // it; then the context goes before its window, and the window before SDL.
    if (m.rendererReady) m.renderer.Shutdown();
    m.rendererReady = false;
    if (m.context) SDL_GL_DeleteContext(m.context);
    m.context = nullptr;
    if (m.window) SDL_DestroyWindow(m.window);
    m.window = nullptr;
    if (m.sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    m.sdlStarted = false;
}

// Input is fed before the step that uses it, and the swap comes last because the step draws
// through the render hook. Does nothing without a window.
void SdlGlBackend::StepFrame(float seconds) {
    Impl& m = *impl_;
    if (!m.window) return;
    m.PollEvents();
    m.world.Step(seconds);
    SDL_GL_SwapWindow(m.window);
    if (m.rendererReady) m.renderer.EndFrame();
}

// The first frame gets 1/60 s, as nothing is measured yet; after that each frame gets the clamped
// length of the one before. The frame in which a quit is requested is still counted.
std::int64_t SdlGlBackend::Run(std::int64_t frames, const std::function<void()>& beforeFrame) {
    Impl& m = *impl_;
    if (!m.window) return 0;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    std::int64_t n = 0;
    std::uint64_t last = SDL_GetPerformanceCounter();
    float dt = 1.0f / 60.0f;
    while ((frames < 0 || n < frames) && !m.world.quitRequested()) {
        if (beforeFrame) beforeFrame();
        StepFrame(dt);
        ++n;
        if (limitFrameRate && !m.vsync && !m.offscreen) {
            // Counted from the start of the frame, beforeFrame included: after 5 ms of work it
            // sleeps about 11.7 of the 16.7 ms.
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / freq;
            if (spent < 1.0 / 60.0)
                std::this_thread::sleep_for(std::chrono::duration<double>(1.0 / 60.0 - spent));
        }
        const std::uint64_t now = SDL_GetPerformanceCounter();
        // Measured after the sleep, so waiting counts as game time. The clamp turns a 2 s stall
        // into a 0.1 s step and keeps the step above zero.
        dt = std::clamp(static_cast<float>(static_cast<double>(now - last) / freq), 1e-4f, 0.1f);
        last = now;
    }
    return n;
}

// Draws again because the back buffer's contents are undefined after a swap. The World is not
// stepped, so game time stands still.
bool SdlGlBackend::CaptureFrame(Texture& out) {
    Impl& m = *impl_;
    if (!m.window) return false;
    m.Draw();
    return m.renderer.ReadPixels(m.width, m.height, out);
}

bool SdlGlBackend::SaveScreenshot(const std::filesystem::path& file, std::string& error) {
    Texture t;
    if (!CaptureFrame(t)) {
        error = "could not read the frame back";
        return false;
    }
    const std::vector<std::uint8_t> png = t.EncodePng();
    std::error_code ec;
    // A failure here is not reported by itself: the file then cannot be opened, and the stream
    // check below gives the error.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out) {
        error = "could not write " + file.string();
        return false;
    }
    return true;
}

void SdlGlBackend::WaitForGpu() {
    if (impl_->context) glFinish();
}

bool SdlGlBackend::isOpen() const {
    return impl_->window != nullptr;
}
bool SdlGlBackend::offscreen() const {
    return impl_->offscreen;
}
// This is 1 before the first Open; Close leaves the last size in place.
int SdlGlBackend::drawableWidth() const {
    return impl_->width;
}
int SdlGlBackend::drawableHeight() const {
    return impl_->height;
}
GlRenderer& SdlGlBackend::renderer() {
    return impl_->renderer;
}
OpenAlOutput& SdlGlBackend::sound() {
    return impl_->sound;
}

// Empty without a context, since glGetString needs a current one; a null answer is shown as a
// question mark.
std::string SdlGlBackend::glDescription() const {
    if (!impl_->context) return {};
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string("OpenGL ") + (v ? v : "?") + " | " + (r ? r : "?");
}

}  // namespace rl
