// Plimora's runner: reads the flags and the settings, starts the application and runs it, in a window
// or headless (fixed 1/60 s frames on the manual clocks), and can write the last frame as a PNG.
#include "game/Main.h"

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "core/Log.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "game/GameContext.h"
#include "game/GameContextSettings.h"
#include "game/PlatformStart.h"
#include "game/Startup.h"
#include "liveops/Ravelo.h"
#include "platform/DataDirectory.h"
#include "platform/DirectoryLock.h"
#include "platform/Platform.h"
#include "platform/Settings.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kDefaultHeadlessFrames = 120;

bool displayAvailable() {
    if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver && *driver) {
        return std::string(driver) != "offscreen" && std::string(driver) != "dummy";
    }
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

std::filesystem::path assetsDir() {
    if (const char* dir = std::getenv("PLIMORA_ASSETS_DIR"); dir && *dir) return dir;
#ifdef PLIMORA_DEFAULT_ASSETS_DIR
    if (std::filesystem::is_directory(PLIMORA_DEFAULT_ASSETS_DIR)) return PLIMORA_DEFAULT_ASSETS_DIR;
#endif
    return "assets";
}

std::string refusal(const platform::DirectoryLock& lock, const std::filesystem::path& dataDir) {
    if (lock.status() == platform::DirectoryLock::Status::InUse) {
        const std::string holder = lock.holder() ? " (process " + std::to_string(*lock.holder()) + ")" : "";
        return "plimora: the data directory " + dataDir.string() + " is in use by another run of the game" +
               holder + "; close that one first. Nothing in the directory was changed.\n";
    }
    return "plimora: cannot lock the data directory " + dataDir.string() + ": " + lock.error() +
           "\nplimora: the game does not start, so that two runs cannot overwrite each other's saves.\n";
}

// The name of the scene on top of the game's view; "none" before the view exists.
std::string endScene() {
    const auto& view = plimora::Main::viewport;
    const auto* director = view ? view->get<engine::Director>() : nullptr;
    const engine::Entity* top = director ? director->topScene() : nullptr;
    return top ? std::string(top->name()) : "none";
}

}  // namespace

int main(int argc, char** argv) {
    // Past a file-size limit the write itself must fail, so that the save is reported and retried; the
    // signal's default would end the run there and then.
    std::signal(SIGXFSZ, SIG_IGN);
    plimora::CommandLine flags;
    try {
        flags = plimora::CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::cerr << "plimora: " << e.what() << "\n" << plimora::CommandLine::usage();
        return 2;
    }
    if (flags.help) {
        std::cout << plimora::CommandLine::usage();
        return 0;
    }

    platform::Settings settings = platform::Settings::defaults();
    plimora::GameContextSettings gameSettings;
    if (!flags.settings.empty()) {
        // A settings file that cannot be used stops the run: silently playing on the defaults would put the
        // player's data in a directory nobody asked for.
        try {
            settings = platform::Settings::load(flags.settings);
        } catch (const std::exception& e) {
            std::cerr << "plimora: " << e.what() << "\n";
            return 2;
        }
        // The game's own part of the file: its ids and version.
        try {
            gameSettings = plimora::GameContextSettings::fromJson(settings.game);
        } catch (const platform::SettingsError& e) {
            std::cerr << "plimora: " << e.what() << " (in " << flags.settings << ")\n";
            return 2;
        }
    }
    // The data directory is made and locked before anything opens a store in it, so that a refused run
    // changes nothing there. A run that could save nothing stops: playing on would lose the progress, and
    // any purchase, made in it.
    if (const std::error_code ec = platform::DataDirectory::create(settings.dataDir)) {
        std::cerr << "plimora: cannot create the data directory " << settings.dataDir.string() << ": "
                  << ec.message() << "\nplimora: nothing could be saved, so the game does not start; "
                  << "name another \"dataDir\" in a settings file (--settings FILE).\n";
        return 1;
    }
    const platform::DirectoryLock dataLock = platform::DirectoryLock::acquire(settings.dataDir);
    if (!dataLock.held()) {
        std::cerr << refusal(dataLock, settings.dataDir);
        return 1;
    }

    // Flags win over the settings file.
    bool headless = flags.headless || settings.headless.enabled;
    std::string screenshot = !flags.screenshot.empty() ? flags.screenshot : settings.headless.screenshot;
    std::optional<int> frames = flags.frames;
    std::optional<double> seconds = flags.seconds;
    if (!frames && !seconds && settings.headless.frames > 0) frames = settings.headless.frames;
    if (!frames && !seconds && settings.headless.seconds > 0) seconds = settings.headless.seconds;
    if (!headless && !displayAvailable()) {
        headless = true;
        if (screenshot.empty()) screenshot = "plimora-screenshot.png";
        core::Log::info("No display: running headless");
    }

    try {
        engine::ApplicationOptions options;
        options.headless = headless;
        options.width = settings.window.width;
        options.height = settings.window.height;
        engine::Application app(std::move(options));
        engine::Engine& engine = app.engine();
        // The phone's services answer between frames, on the engine's clocks, so a headless run is as
        // repeatable as its frames.
        platform::Platform phone(settings, engine.monotonicClock(), engine.wallClock());
        core::ScopedConnection pollPhone = app.beforeFrame.connect([&phone] {
            phone.poll();
            plimora::Ravelo::poll();
        });
        // The platform maps SDL's life-cycle events; the application follows what it decides.
        core::ScopedConnection lifecycleEvents =
            app.sdlEvent.connect([&phone](const SDL_Event& event) { phone.handleSdlEvent(event); });
        platform::AppLifecycle& lifecycle = phone.lifecycle();
        app.followLifecycle(lifecycle.suspended, lifecycle.activated, lifecycle.exiting);

        std::optional<std::string> startFailure;
        plimora::MainEnvironment environment =
            plimora::PlatformStart::environment(phone, app, assetsDir(), gameSettings);
        environment.stop = [&startFailure, &app](const std::string& why) {
            startFailure = why;
            app.quit();
        };
        plimora::Startup startup(std::move(environment));

        if (headless) {
            int count = frames.value_or(0);
            if (seconds) count = std::max(count, static_cast<int>(std::ceil(*seconds / kFrame - 1e-6)));
            if (count <= 0) count = kDefaultHeadlessFrames;
            for (int i = 0; i < count && !app.quitRequested(); ++i) app.step(kFrame);
        } else if (frames) {
            for (int i = 0; i < *frames && !app.quitRequested(); ++i) {
                app.step(kFrame);
                SDL_Delay(16);
            }
        } else {
            app.run(seconds.value_or(0));
        }
        if (!screenshot.empty() && !startFailure) {
            app.screenshot(screenshot);
            std::cout << "Screenshot written to " << std::filesystem::absolute(screenshot).string() << "\n";
        }
        // Where a run without a display got to, for the one who started it (and for scripts).
        if (headless && !startFailure) std::cout << "The run ended on the scene \"" << endScene() << "\"\n";
        phone.lifecycle().exit();
        // Everything that holds the engine's textures, sounds or the phone goes before they do.
        plimora::Startup::staticPass();
        if (startFailure) {
            std::cerr << "plimora: " << *startFailure << "\n";
            return 1;
        }
    } catch (const std::bad_alloc&) {
        std::cerr << "plimora: out of memory; the game stops, and keeps what it last saved\n";
        return 1;
    } catch (const std::exception& e) {
        core::Log::error(std::string("plimora: ") + e.what());
        return 1;
    }
    return 0;
}
