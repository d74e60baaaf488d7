/*
 * Plays a client in an SDL2 window with a GL context, frame after frame, until the player, the
 * engine, a set frame count or a failed quality change ends the loop. Events pass from window
 * focus to the developer overlay, then to the window's own keys and last to the input devices. The
 * devices are then applied, the client advances, and scene, UI and overlays are drawn in that
 * order before the swap. Frame times feed the statistics and the automatic quality, which can
 * rebuild the scene renderer between frames. GL objects are released before the context they
 * belong to.
 */
#include "render/window_app.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>

#include "engine/debug_view.h"
#include "engine/engine.h"
#include "engine/display_settings.h"
#include "engine/log.h"
#include "engine/store.h"
#include "render/auto_quality.h"
#include "render/batch_2d.h"
#include "render/frame_stats.h"
#include "render/gl_api.h"
#include "render/gpu_textures.h"
#include "render/control_settings.h"
#include "render/input_devices.h"
#include "render/name_tag.h"
#include "render/register_types.h"
#include "render/scene_renderer.h"
#include "render/screen.h"
#include "render/screenshot.h"
#include "render/touch_controls_view.h"
#include "render/ui_renderer.h"
#include "render/window_settings.h"

namespace sf {

namespace fs = std::filesystem;

namespace {

// SDL, the window and the GL context, released in the right order whatever path leaves.
struct Window {
    // Each member stays null or false until its step has succeeded, so the destructor undoes only
    // what was reached.
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool sdl = false;
    ~Window() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (sdl) SDL_Quit();
    }
};

// On false, `error` tells why and `w` keeps whatever was already opened, for its destructor to
// release.
bool openWindow(Window& w, const WindowLoopOptions& o, std::string& error) {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // a mouse is not a finger
    // The second try leaves out game controllers, so a system where they cannot start still gets
    // its window.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0 &&
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    w.sdl = true;
    // Without a display SDL falls back to drivers that draw nowhere; a player would see nothing at all.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // Naming a driver in SDL_VIDEODRIVER counts as a deliberate choice, so a run that asks for
    // "dummy" or "offscreen" goes on.
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        error = "there is no display to open a window on";
        return false;
    }
    // Each side falls back by itself: a width of 0 with a height of 900 opens 1280 x 900.
    const int width = o.width > 0 ? o.width : 1280, height = o.height > 0 ? o.height : 720;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // OpenGL 3.3 core first, OpenGL ES 3.0 where that is all there is.
    struct Try {
        int profile, major, minor;
        bool es;
    };
    // The attributes must be set before the window is created, because SDL picks the window's
    // pixel format from them. That is why a failed context also costs the window, and the next try
    // creates a new one.
    for (const Try t : {Try{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false}, Try{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}}) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, t.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, t.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, t.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        w.window = SDL_CreateWindow("Steelfall", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!w.window) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        w.context = SDL_GL_CreateContext(w.window);
        if (w.context) {
            // Set before gl::load below, which runs once the context is current.
            gl::setEs(t.es);
            break;
        }
        error = std::string("no OpenGL 3.3 or OpenGL ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(w.window);
        w.window = nullptr;
    }
    // `error` still holds the message of the last try.
    if (!w.context) return false;
    SDL_GL_MakeCurrent(w.window, w.context);
    // Asks for vsync without checking the answer; the loop's own frame limit covers drivers that
    // ignore it.
    SDL_GL_SetSwapInterval(1);
    return gl::load(error);
}

// While the overlay is open it takes the keyboard: its text and editing keys, and Escape closes it
// through the overlay itself. Returns whether the event was the overlay's.
bool routeToOverlay(DeveloperOverlay* overlay, const SDL_Event& e) {
    // The backquote and F3 keys are taken even while the overlay is closed, or it could not be
    // opened by key. Their repeats are swallowed too, so holding a key switches once.
    if (!overlay) return false;
    if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_GRAVE) {
        if (!e.key.repeat) overlay->toggle();
        return true;
    }
    if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F3) {
        if (!e.key.repeat) debugView().setEnabled(!debugView().enabled());
        return true;
    }
    if (!overlay->isOpen()) return false;
    if (e.type == SDL_TEXTINPUT) {
        std::string text = e.text.text;
        // The press that opens or closes the overlay can also arrive as text. A text of "`" alone
        // becomes empty and is dropped, yet still counts as handled.
        std::erase(text, '`');  // the overlay key's own character
        if (!text.empty()) overlay->text(text);
        return true;
    }
    if (e.type == SDL_KEYDOWN) {
        using Key = DeveloperOverlay::Key;
        // Scancodes name physical keys, so these work the same in every keyboard layout.
        static const std::pair<SDL_Scancode, Key> keys[] = {
            {SDL_SCANCODE_RETURN, Key::Enter}, {SDL_SCANCODE_KP_ENTER, Key::Enter},
            {SDL_SCANCODE_BACKSPACE, Key::Backspace}, {SDL_SCANCODE_DELETE, Key::Delete},
            {SDL_SCANCODE_TAB, Key::Tab}, {SDL_SCANCODE_UP, Key::Up}, {SDL_SCANCODE_DOWN, Key::Down},
            {SDL_SCANCODE_LEFT, Key::Left}, {SDL_SCANCODE_RIGHT, Key::Right}, {SDL_SCANCODE_HOME, Key::Home},
            {SDL_SCANCODE_END, Key::End}, {SDL_SCANCODE_ESCAPE, Key::Escape}};
        for (const auto& [code, key] : keys)
            if (e.key.keysym.scancode == code) overlay->key(key);
        // Keys outside the table are taken as well, so typing a letter does not also trigger its
        // action in the game.
        return true;
    }
    // Key releases are withheld too; the caller lets go of all held input whenever this returns
    // true. Mouse, touch and controller events still pass.
    return e.type == SDL_KEYUP;
}

// Draws a dark strip across the top with the lines on it. The text is 1/45 of the screen height
// but at least 14 pixels: at 720 it is 16, and two lines give a strip of 16 * 1.25 * 2 + 16 = 56
// pixels.
void drawOverlayLines(Batch2d& batch, UiRenderer& ui, TextureCache& tex, const std::vector<std::string>& lines,
                      Vec2 screen) {
    const float px = std::max(14.0f, screen.y / 45);
    const float height = px * 1.25f * static_cast<float>(lines.size()) + px;
    batch.use(tex.white(), false);
    batch.rect({0, 0}, {screen.x, height}, {0, 0, 0, 0.75f});
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    ui.drawLabel(text, {10, px * 0.5f}, px, {0.9f, 0.9f, 0.9f, 1}, false);
}

}  // namespace

// Every return path shuts the client down first. The status is 1 when the window or renderer
// cannot start, a quality change fails, or the screenshot asked for in the options cannot be
// written.
int runWindowLoop(WindowClient& client, const WindowLoopOptions& options) {
    // Safe to repeat; the window draws these types whoever registered them.
    registerRenderTypes(registry());
    // Declared before everything that uses GL, so it is destroyed last.
    Window w;
    std::string error;
    if (!openWindow(w, options, error)) {
        std::cerr << "steelfall: " << error << "; run with --headless to play without a window\n";
        client.shutdown();
        return 1;
    }
    Engine& engine = client.engine();
    DeveloperOverlay* const developer = client.developerOverlay();
    log().write(std::string("window: ") + reinterpret_cast<const char*>(gl::GetString(GL_RENDERER)) + ", " +
                reinterpret_cast<const char*>(gl::GetString(GL_VERSION)));

    SceneRenderer scene;
    Batch2d batch;
    // A quality given on the command line holds; otherwise the player's setting, auto measuring play.
    AutoQuality autoQuality(RenderQuality::High);
    // Levels 1 to 3 become enum values 0 to 2, and anything outside is clamped: level 0 gives
    // value 0, level 5 gives value 2. Asked again after each frame to notice a change.
    const auto wantedQuality = [&] {
        return options.quality.value_or(static_cast<RenderQuality>(std::clamp(displaySettings().level(), 1, 3) - 1));
    };
    RenderQuality drawnQuality = wantedQuality();
    if (!scene.init(drawnQuality, error) || !batch.init(error)) {
        std::cerr << "steelfall: the renderer cannot start: " << error << "\n";
        scene.shutdown();
        client.shutdown();
        return 1;
    }
    {
        // GL objects must go before the context: everything GL lives in this scope.
        TextureCache textures;
        textures.prepare(client.content());  // decoded off the frames, made one a frame below
        FontCache fonts;
        UiRenderer uiDraw(batch, textures, fonts);
        InputDevices devices;
        FrameStats stats;
        bool overlay = false, screenshotWanted = false, screenshotFailed = false, focused = true;
        // Negative until the first frame has been shown, so the start-up time is taken once.
        double startUp = -1;
        // A set frame count also turns off the frame limit and the automatic quality, which depend
        // on the machine's speed.
        const bool fixedStep = options.frames > 0;
        const fs::path shotDir =
            options.screenshotDir.empty() ? client.screenshotDir() : options.screenshotDir;
        // `last` marks the end of the previous frame, for statistics and the frame limit;
        // `lastStart` marks its start, for the time step given to the client.
        auto last = std::chrono::steady_clock::now();
        auto lastStart = last;
        SceneStats sceneStats;
        bool wasPlaying = false, rendererLost = false;

        for (int frame = 1; options.frames == 0 || frame <= options.frames; ++frame) {
            if (options.beforeFrame) options.beforeFrame(frame);
            int dw = 0, dh = 0, ww = 0, wh = 0;
            SDL_GL_GetDrawableSize(w.window, &dw, &dh);
            SDL_GetWindowSize(w.window, &ww, &wh);
            // At least 1 x 1, so later divisions by the size hold even when the drawable reports
            // zero.
            const Vec2 screen{static_cast<float>(std::max(dw, 1)), static_cast<float>(std::max(dh, 1))};
            // Drawable pixels per window unit: a 1280 unit window with 2560 pixels gives 2. SDL
            // reports the mouse in window units, while the UI is laid out in pixels.
            const float ppp = ww > 0 ? screen.x / static_cast<float>(ww) : 1;
            setScreenSize(screen);
            // Whether the window has focus is tracked from its events: without a window manager
            // (Xvfb) SDL may never report it gained.
            const auto playControls = [&] {
                // `open` says play is on; `captured` also needs focus and a closed developer
                // overlay. It is worked out again after the events, since they can change all of
                // these.
                PlayControls play;
                play.open = engine.cursor().locked || client.playScreenOpen();
                play.captured = play.open && focused && !(developer && developer->isOpen());
                return play;
            };
            PlayControls play = playControls();
            const WindowSettings* settings = WindowSettings::current();
            devices.setTouchControlsEnabled(!settings || settings->touchControls);

            // The UI as it is on screen, built only when a pointer needs it.
            std::vector<UiNode> layout;
            bool laidOut = false;
            // Lays out at most once until an event below clears `laidOut`, so a burst of pointer
            // moves shares one layout.
            const InputDevices::LayoutFn layoutFn = [&]() -> const std::vector<UiNode>& {
                if (!laidOut) layout = layoutUi(engine.scene(), screen), laidOut = true;
                return layout;
            };
            bool quit = false;
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                const bool focusLost =
                    (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ||
                    e.type == SDL_APP_WILLENTERBACKGROUND;
                // The rest of the queue is still handled; the loop then ends before the client
                // runs another frame.
                if (e.type == SDL_QUIT) quit = true;
                else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    focused = true;
                } else if (focusLost) {
                    focused = false;
                    // Held input is let go before the client hears of the lost focus, because the
                    // key releases may go to another window.
                    devices.releaseAll();
                    engine.runInFrame([&] { client.focusLost(); });
                } else if (routeToOverlay(developer, e)) {
                    devices.releaseAll();  // nothing stays held behind the overlay
                } else if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F11) {
                    // Asks the window itself, so F11 also works after the settings have switched
                    // the mode.
                    const bool full = SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                    SDL_SetWindowFullscreen(w.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                } else if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F3) {
                    overlay = !overlay;
                } else if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F12) {
                    screenshotWanted = true;
                } else {
                    // Widget callbacks run as frame code does: what they destroy goes when they return.
                    engine.runInFrame([&] { devices.handle(e, layoutFn, screen, ppp, play); });
                    // A click may open or close a dialog: the next press meets the UI as it is now.
                    if (e.type == SDL_MOUSEBUTTONUP || e.type == SDL_FINGERUP || e.type == SDL_KEYDOWN ||
                        e.type == SDL_CONTROLLERBUTTONDOWN || e.type == SDL_CONTROLLERAXISMOTION)
                        laidOut = false;
                }
            }
            if (quit) break;

            // Captured for play, free for a dialog or without focus; the text input follows the focused field.
            play = playControls();
            // SDL is called only when the mode has to change.
            if (static_cast<bool>(SDL_GetRelativeMouseMode()) != play.captured)
                SDL_SetRelativeMouseMode(play.captured ? SDL_TRUE : SDL_FALSE);
            SDL_ShowCursor(engine.cursor().visible && !play.captured ? SDL_ENABLE : SDL_DISABLE);
            // Full screen or a window, as the settings ask.
            if (const std::optional<bool> full = std::exchange(displaySettings().fullscreen, std::nullopt))
                SDL_SetWindowFullscreen(w.window, *full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            // A field that was hidden or disabled gives up its focus before `typing` is read, so
            // text input stops in this same frame.
            if (InputField* f = devices.ui().focused(); f && !f->isActiveAndEnabled()) devices.ui().unfocus();
            const bool typing = devices.ui().focused() || (developer && developer->isOpen());
            if (typing && !SDL_IsTextInputActive()) SDL_StartTextInput();
            if (!typing && SDL_IsTextInputActive()) SDL_StopTextInput();

            // A frame's real time runs from one frame's start to the next, rendering and swap included.
            const auto now = std::chrono::steady_clock::now();
            // Scripted runs advance by exactly 1/60 s however long a frame takes: 120 frames are
            // two seconds for the client on any machine.
            const float realDt = fixedStep ? 1.0f / 60.0f : std::chrono::duration<float>(now - lastStart).count();
            lastStart = now;
            // Raw look at sensitivity 1: the player's look component applies the player's own setting.
            devices.apply(realDt, play, engine.time().timeScale > 0, 1.0f, screen);
            // The order matters: the devices are applied first so that the client sees this
            // frame's input, and only then is the input's frame closed.
            client.frame(realDt);
            input().endFrame();
            // Leaves without drawing, but still passes through the shutdown below the loop.
            if (engine.quitRequested()) break;

            // Draw what the frame left.
            sceneStats = scene.render(screen, engine.time().time, fonts, textures, client.content());
            // The 2D batch paints in call order, later over earlier, so depth testing and culling
            // must be off and alpha blending on, whatever state the scene left.
            gl::Disable(GL_DEPTH_TEST);
            gl::Disable(GL_CULL_FACE);
            gl::Enable(GL_BLEND);
            gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            batch.begin(screen);
            drawNameTags(uiDraw, screen);  // under the HUD
            // Laid out anew, because the client's frame may have moved, added or removed nodes
            // since the events were handled.
            const std::vector<UiNode> drawn = layoutUi(engine.scene(), screen);
            uiDraw.draw(drawn, devices.ui(), client.content(), engine.time().unscaledTime, devices.navigation().focused());
            devices.ui().focusOpenedFields(drawn);
            // While the touch layout is edited the controls show even outside play, with the
            // selected one passed along; otherwise they need play, touch in use and the scene's
            // consent.
            if (const ControlSettings& cs = controlSettings(); cs.editingTouchLayout)
                drawTouchControls(batch, uiDraw, textures, devices.touch(), &cs.selectedTouchControl);
            else if (play.open && devices.touchInUse() && (!settings || settings->touchControls))
                drawTouchControls(batch, uiDraw, textures, devices.touch());
            if (overlay) {
                std::ostringstream s;
                s.precision(1);
                // Times are kept in seconds: a mean of 0.0167 over the last 60 frames shows as
                // 16.7 ms. The p99 looks at 600 frames, so that rare slow ones count.
                s << std::fixed << stats.mean(60) * 1000 << " ms  " << stats.fps(60) << " fps  p99 "
                  << stats.percentile(0.99, 600) * 1000 << " ms\n"
                  << sceneStats.drawCalls << " draws  " << sceneStats.particles << " particles  "
                  << static_cast<int>(screen.x) << "x" << static_cast<int>(screen.y);
                const float px = std::max(14.0f, screen.y / 45);
                batch.use(textures.white(), false);
                batch.rect({4, 4}, {px * 22, px * 2.9f}, {0, 0, 0, 0.6f});
                uiDraw.drawLabel(s.str(), {10, 8}, px, {0.6f, 1, 0.6f, 1}, false);
            }
            // Both use the strip at the top, so warnings wait until the developer overlay is
            // closed.
            if (developer && developer->isOpen()) drawOverlayLines(batch, uiDraw, textures, developer->lines(), screen);
            else if (const auto warnings = client.warnings(); !warnings.empty())
                drawOverlayLines(batch, uiDraw, textures, warnings, screen);
            // Sends the queued drawing to GL, so it must come before the screenshot reads the back
            // buffer.
            batch.flush();
            textures.endFrame();
            textures.uploadAhead();

            const bool lastFrame = options.frames > 0 && frame == options.frames;
            // Read before the swap, since the back buffer's contents are undefined after it.
            if (screenshotWanted || (lastFrame && !options.screenshotFile.empty())) {
                const fs::path file = screenshotWanted ? screenshotName(shotDir) : fs::path(options.screenshotFile);
                std::string err;
                if (writePng(file, readBackBuffer(static_cast<int>(screen.x), static_cast<int>(screen.y)), err))
                    log().write("screenshot: " + file.string());
                else {
                    std::cerr << "steelfall: screenshot failed: " << err << "\n";
                    // A failed F12 shot is only reported; a failed one from the options makes the
                    // exit status 1.
                    screenshotFailed = !screenshotWanted;
                }
                screenshotWanted = false;
            }
            SDL_GL_SwapWindow(w.window);

            // Where vsync is not honoured (some drivers, Xvfb), do not spin faster than 240 frames a second.
            if (!fixedStep) {
                // 4166 microseconds are 1/240 s. The wait is cut to whole milliseconds: after 1.5
                // ms of work 2.666 remain and the delay is 2. With working vsync at 60 Hz the time
                // is already spent and nothing is added.
                const auto minFrame = std::chrono::microseconds(4166);
                const auto spent = std::chrono::steady_clock::now() - last;
                if (spent < minFrame)
                    SDL_Delay(static_cast<Uint32>(std::chrono::duration_cast<std::chrono::milliseconds>(minFrame - spent).count()));
            }
            const auto end = std::chrono::steady_clock::now();
            if (startUp < 0) startUp = secondsSinceProcessStart();
            // Measured from end to end, so the swap and the delay count as part of the frame.
            const double frameSeconds = std::chrono::duration<double>(end - last).count();
            stats.add(frameSeconds);
            // Only frames of play are measured, and the measuring starts over when play begins, so
            // menus do not sway it. The + 1 turns the enum value back into the level
            // `wantedQuality` reads.
            if (!options.quality && displaySettings().quality == DisplaySettings::kAuto && !fixedStep) {
                if (play.open && !wasPlaying) autoQuality.restart();
                if (play.open) autoQuality.add(frameSeconds);
                displaySettings().autoLevel = static_cast<int>(autoQuality.level()) + 1;
            }
            wasPlaying = play.open;
            last = end;
            // Changes from the settings and from the automatic quality both arrive here, after the
            // swap, when no drawing of the frame is pending.
            if (const RenderQuality want = wantedQuality(); want != drawnQuality) {
                scene.shutdown();
                if (!scene.init(want, error)) {
                    std::cerr << "steelfall: the renderer cannot change to " << renderQualityName(want) << ": " << error << "\n";
                    // The old renderer is already gone, so there is nothing to draw with; the loop
                    // ends and the normal shutdown follows.
                    rendererLost = true;
                    break;
                }
                drawnQuality = want;
            }
        }

        // Empty when the loop ended before its first full frame; otherwise `startUp` has been set
        // as well.
        if (stats.count() > 0) {
            std::ostringstream s;
            s.precision(1);
            s << std::fixed << "window: " << stats.count() << " frames, " << stats.fps() << " fps, p99 "
              << stats.percentile(0.99) * 1000 << " ms, first frame " << startUp * 1000 << " ms after start, peak "
              << peakResidentMegabytes() << " MB resident";
            log().write(s.str());
        }
        if (SDL_IsTextInputActive()) SDL_StopTextInput();
        SDL_SetRelativeMouseMode(SDL_FALSE);
        // The client goes first, while renderer and context still exist. The textures and fonts
        // follow at the end of this scope, and `w` closes the context after them.
        client.shutdown();
        scene.shutdown();
        batch.shutdown();
        if (screenshotFailed || rendererLost) return 1;
    }
    return 0;
}

}  // namespace sf
