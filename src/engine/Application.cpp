/*
 * Starts SDL, opens the window and builds the renderer, sound and engine on top of it, then drives
 * them frame by frame. run() measures real time and hands it to step(), which pumps events into
 * the pointer, moves the manual clocks, updates engine and sound, and draws. Life cycle signals
 * only set flags: background_ holds back update and drawing, and quitRequested_ ends run() between
 * frames. The set-up order matters, as the engine takes its stage size from the renderer, and the
 * destructor takes things down in reverse.
 */
#include "engine/Application.h"

#include <cstdlib>

#include "core/Log.h"
#include "engine/DrawContext.h"
#include "engine/DrawTree.h"
#include "engine/RenderError.h"
#include "engine/RenderTexture.h"

namespace engine {

namespace {
// The application built last. Each one remembers its predecessor in previous_ and puts it back
// when destroyed while still current, so nested applications must end in reverse order.
Application* currentApplication = nullptr;

// The orientations SDL may turn the screen to (phones read the hint; desktop windows ignore it).
void applyOrientationLock(std::optional<Orientation> lock) {
    // With no lock both comparisons below are false, and all four orientations stay allowed.
    const char* allowed = "LandscapeLeft LandscapeRight Portrait PortraitUpsideDown";
    if (lock == Orientation::Portrait) allowed = "Portrait PortraitUpsideDown";
    if (lock == Orientation::Landscape) allowed = "LandscapeLeft LandscapeRight";
    SDL_SetHint(SDL_HINT_ORIENTATIONS, allowed);
}
}  // namespace

Application::Application(ApplicationOptions options)
    : headless_(options.headless), clearColor_(options.clearColor) {
    // The last argument 0 keeps a driver already named in the environment. It has to be set before
    // SDL's video starts, because the driver is chosen then.
    if (headless_) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw RenderError(std::string("SDL video did not start: ") + SDL_GetError());
    }
    const Uint32 flags =
        SDL_WINDOW_OPENGL | (headless_ ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (!window_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw RenderError(std::string("No window: ") + SDL_GetError());
    }
    core::Log::info(std::string("Video driver: ") + SDL_GetCurrentVideoDriver());
    // The destructor does not run for an object whose constructor throws, so the window and the
    // SDL subsystems are released by hand before the error goes on.
    try {
        renderer_ = std::make_unique<Renderer>(window_);
    } catch (...) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw;
    }
    sound_ = std::make_unique<SoundSystem>();

    EngineOptions engineOptions;
    engineOptions.seed = options.seed;
    // The stage is measured in output pixels, not in the window units of the options; on a
    // high-density screen a window 540 wide may give a stage 1080 wide.
    engineOptions.stageWidth = renderer_->outputWidth();
    engineOptions.stageHeight = renderer_->outputHeight();
    engineOptions.wallClock = std::move(options.wallClock);
    engineOptions.monotonicClock = std::move(options.monotonicClock);
    if (headless_ && !engineOptions.wallClock) {
        // The raw pointer is taken before ownership moves to the engine, so that step() can
        // advance the clock. It stays null when a clock was given, and step() then leaves that
        // clock alone.
        auto manual = std::make_unique<core::ManualWallClock>(options.wallStart);
        manualWall_ = manual.get();
        engineOptions.wallClock = std::move(manual);
    }
    if (headless_ && !engineOptions.monotonicClock) {
        auto manual = std::make_unique<core::ManualMonotonicClock>();
        manualMonotonic_ = manual.get();
        engineOptions.monotonicClock = std::move(manual);
    }
    engine_ = std::make_unique<Engine>(std::move(engineOptions));
    engine_->stage().setTouchSupported(SDL_GetNumTouchDevices() > 0);
    orientationLock_ = engine_->stage().orientationLockChanged.connect(applyOrientationLock);
    // Done last, so an application whose construction fails never becomes the current one.
    previous_ = currentApplication;
    currentApplication = this;
}

Application::~Application() {
    if (currentApplication == this) currentApplication = previous_;
    // The tree goes first: its sprites and emitters hold textures and playbacks.
    engine_.reset();
    sound_.reset();
    // The renderer was made on the window, so it goes before the window is destroyed.
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Application* Application::instance() { return currentApplication; }

void Application::followLifecycle(core::Signal<>& suspended, core::Signal<>& activated,
                                  core::Signal<>& exiting) {
    // The handlers only set flags. step() reads background_ after pumping events, so a suspend
    // raised by one of those events already holds back that same frame.
    onSuspended_ = suspended.connect([this] { setBackground(true); });
    onActivated_ = activated.connect([this] { setBackground(false); });
    onExiting_ = exiting.connect([this] { quit(); });
}

void Application::setBackground(bool background) { background_ = background; }

void Application::syncStageSize() {
    if (!renderer_->canRender()) return;  // a lost context keeps the last size; the new one resends it
    engine_->stage().resize(renderer_->outputWidth(), renderer_->outputHeight());
}

void Application::handleEvent(const SDL_Event& event) {
    // Listeners see the event first, so what they change, such as the background flag, is in place
    // before the input is handled.
    sdlEvent.emit(event);
    Pointer& pointer = engine_->pointer();
    // Window pixels to stage pixels (they differ on high-density screens).
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    // A window 540 wide with a stage 1080 wide gives sx = 2, so a click at x = 100 lands at 200.
    // The max keeps a window size of 0 from dividing by zero.
    const float sx = static_cast<float>(engine_->stage().width()) / static_cast<float>(std::max(1, ww));
    const float sy = static_cast<float>(engine_->stage().height()) / static_cast<float>(std::max(1, wh));
    switch (event.type) {
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) syncStageSize();
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL makes up from touches are ignored; otherwise one tap would
            // press twice, here and as a finger event.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                engine_->guard([&] {
                    pointer.submitDown(static_cast<float>(event.button.x) * sx,
                                       static_cast<float>(event.button.y) * sy);
                });
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                engine_->guard([&] {
                    pointer.submitMove(static_cast<float>(event.motion.x) * sx,
                                       static_cast<float>(event.motion.y) * sy);
                });
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                engine_->guard([&] {
                    pointer.submitUp(static_cast<float>(event.button.x) * sx,
                                     static_cast<float>(event.button.y) * sy);
                });
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int id = static_cast<int>(event.tfinger.fingerId);
            // SDL reports fingers as fractions of the window from 0 to 1, so they are scaled by
            // the stage size and not by sx and sy: 0.5 on a stage 1080 wide is 540.
            const float x = event.tfinger.x * static_cast<float>(engine_->stage().width());
            const float y = event.tfinger.y * static_cast<float>(engine_->stage().height());
            engine_->guard([&] {
                if (event.type == SDL_FINGERDOWN) pointer.submitTouchDown(id, x, y);
                if (event.type == SDL_FINGERMOTION) pointer.submitTouchMove(id, x, y);
                if (event.type == SDL_FINGERUP) pointer.submitTouchUp(id, x, y);
            });
            break;
        }
        case SDL_KEYDOWN:
            // Key repeats are skipped, so holding the key goes back once. Escape stands in for the
            // phone's back key on a desktop.
            if (!event.key.repeat &&
                (event.key.keysym.sym == SDLK_AC_BACK || event.key.keysym.sym == SDLK_ESCAPE)) {
                engine_->guard([&] { pointer.submitBack(); });
            }
            break;
        case SDL_RENDER_DEVICE_RESET:
        case SDL_RENDER_TARGETS_RESET:
            // The renderer takes the event before the stage size is read, because syncStageSize()
            // asks it whether it can render and how large its output is.
            renderer_->handleEvent(event);
            syncStageSize();
            break;
        default:
            break;
    }
}

void Application::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
}

void Application::draw() {
    // Without a usable context the frame is dropped whole, while step() still updates the engine
    // and counts the frame.
    if (!renderer_->canRender()) return;
    DrawContext& screen = renderer_->beginFrame(clearColor_);
    drawTree(engine_->root(), screen);
    renderer_->endFrame();
    // No vsync paces a headless run: without the wait its frames pile up inside the driver.
    if (headless_) renderer_->finish();
}

void Application::step(float dt) {
    engine_->guard([&] { beforeFrame.emit(); });
    // The queue is emptied before the update, so the input of this frame acts in this frame.
    pumpEvents();
    if (dt > 0) {
        // The clocks move before the update, so code that reads them during the update sees the
        // time at the end of this dt. A dt of 0 leaves them still.
        if (manualWall_) manualWall_->advance(core::Seconds(dt));
        if (manualMonotonic_) manualMonotonic_->advance(core::Seconds(dt));
    }
    if (!background_) {
        engine_->update(dt);
        sound_->update(dt);
        draw();
    }
    ++frames_;
}

void Application::run(double maxSeconds) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 start = SDL_GetPerformanceCounter();
    Uint64 last = start;
    while (!quitRequested_) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt = static_cast<float>(static_cast<double>(now - last) / frequency);
        // Set before the step, so the next dt spans this whole frame, its work and its delay
        // included. The first dt is close to 0, because last begins at start.
        last = now;
        step(dt);
        // Tested after the step, so at least one frame runs however small maxSeconds is.
        if (maxSeconds > 0 && static_cast<double>(now - start) / frequency >= maxSeconds) break;
        // Without vsync, keep to about 60 frames a second.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
        // After 10 ms of work about 6.67 ms remain, and the cast cuts that to a delay of 6 ms. The
        // delay also paces the loop in the background, where nothing is drawn.
        if (spent < 1.0 / 60.0) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
    }
}

// Neither time nor input moves here: the tree is drawn as it stands.
void Application::drawNow() { draw(); }

Image Application::capture() {
    if (!renderer_->canRender()) throw RenderError("Cannot capture the screen while the GPU context is lost");
    // Drawing goes to a texture of its own, so a capture neither presents a frame nor advances the
    // engine.
    auto target = renderer_->createRenderTexture(renderer_->outputWidth(), renderer_->outputHeight());
    target->surface().clear(clearColor_);
    drawTree(engine_->root(), target->surface());
    return target->readPixels();
}

void Application::screenshot(const std::filesystem::path& file) { capture().savePng(file); }

}  // namespace engine
