// Headless cold start: from a fresh process to the first frame of the scene after the preloader, for a
// new player and for a returning player with 12 worlds, on the generated packs, with the time each pack
// took; and the peak resident memory of the returning start, with what the textures and their restore
// copies take. Each start runs in a child process of its own, so nothing is shared between them.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "core/Log.h"
#include "engine/AssetPack.h"
#include "game/GameContext.h"
#include "game/PackSource.h"
#include "platform/Json.h"
#include "support/game/StartupRun.h"

namespace {

using Clock = std::chrono::steady_clock;
using Json = platform::Json;

Json returningPlayer(int worlds) {
    Json records = Json::array();
    for (int w = 0; w < worlds; ++w)
        records.push_back(Json{{"creatures", Json::array()}, {"eggs", Json::array()}, {"presents", 0}});
    return Json{{"version", "1.2.6"}, {"maxCreatureLevelReached", 6 * worlds - 1}, {"worlds", records}};
}

double textureBytes(const engine::AssetPackPtr& pack) {
    if (!pack) return 0;
    double bytes = 0;
    for (const auto& name : pack->textureNames()) {
        const auto texture = pack->texture(name, false);
        if (texture) bytes += 4.0 * texture->width() * texture->height();
    }
    return bytes;
}

// One start in this process: its result as one JSON line on `out`.
void start(bool returning, int out) {
    const auto begin = Clock::now();
    core::Log::setSink([](core::LogLevel, std::string_view) {});
    support::StartupRunOptions options;
    options.game.width = 540;
    options.game.height = 960;
    if (returning) options.storedGameState = returningPlayer(12);
    std::map<std::string, Clock::time_point> asked;
    Json packs = Json::object();
    options.afterPlatformStart = [&] {
        auto count = plimora::PackSource::requested;
        plimora::PackSource::requested = [&, count](const std::string& name) {
            asked[name] = Clock::now();
            if (count) count(name);
        };
        plimora::PackSource::ended = [&](const std::string& name, bool) {
            packs[name] = std::chrono::duration<double>(Clock::now() - asked[name]).count();
        };
    };
    support::StartupRun run(options);
    const bool reached = run.runUntil([&] { return run.reachedFirstScene(); }, 2000);
    run.game().frames(1);  // the first frame of that scene
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    double textures = 0;
    using plimora::GameContext;
    for (const auto* pack : {&GameContext::pack, &GameContext::splashPack, &GameContext::bootstrapPack,
                             &GameContext::comicPack, &GameContext::linksPack})
        textures += textureBytes(*pack);
    Json result{{"reached", reached}, {"seconds", seconds}, {"packs", packs}, {"textureBytes", textures}};
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    result["peakRssMb"] = usage.ru_maxrss / 1024.0;
    const std::string line = result.dump() + "\n";
    if (write(out, line.data(), line.size()) < 0) std::perror("cold_start");
}

Json startInChild(bool returning) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return nullptr;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        start(returning, pipeEnds[1]);
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return Json::parse(text, nullptr, false);
}

}  // namespace

int main() {
    if (!std::getenv("PLIMORA_ASSETS_DIR")) {
        std::fprintf(stderr, "cold_start: set PLIMORA_ASSETS_DIR to the generated packs\n");
        return 1;
    }
    const Json fresh = startInChild(false);
    const Json returning = startInChild(true);
    if (!fresh.is_object() || !returning.is_object() || !fresh.value("reached", false) ||
        !returning.value("reached", false)) {
        std::fprintf(stderr, "cold_start: a start did not reach the first scene\n");
        return 1;
    }
    for (const auto* run : {&fresh, &returning}) {
        std::printf("\n%s player, time per pack:\n", run == &fresh ? "New" : "Returning");
        for (const auto& [name, seconds] : run->at("packs").items())
            std::printf("  %-18s %.4f s\n", name.c_str(), seconds.get<double>());
    }
    const double textures = returning.value("textureBytes", 0.0) / (1024.0 * 1024.0);
    // Every texture keeps a pixel copy for a lost GPU context: as much again in memory.
    std::printf(
        "\nreturning start: textures of the main, splash, bootstrap and links packs %.1f MB on the GPU "
        "and %.1f MB of restore copies (world packs not counted)\n",
        textures, textures);
    std::printf("cold_start_new_s = %.3f (goal <= 1.5)\n", fresh.value("seconds", 0.0));
    std::printf("cold_start_returning_s = %.3f (goal <= 1.5)\n", returning.value("seconds", 0.0));
    std::printf("peak_rss_mb = %.1f (goal <= 300)\n", returning.value("peakRssMb", 0.0));
    return 0;
}
