// Headless cold start: from a fresh process to the first frame of the scene after the preloader, for a
// new player and for a returning player with 12 worlds, on the generated packs, with the time each pack
// took and the resident memory once it was in; and the peak resident memory of the returning start, with
// what each group of textures takes on the GPU and in restore copies. Each start runs in a child process of
// its own, so nothing is shared between them.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/Signal.h"
#include "engine/AssetPack.h"
#include "engine/Renderer.h"
#include "game/GameContext.h"
#include "game/PackSource.h"
#include "platform/Json.h"
#include "support/ResidentMemory.h"
#include "support/game/StartupRun.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace {

using Clock = std::chrono::steady_clock;
using Json = platform::Json;

Json returningPlayer(int worlds) {
    Json records = Json::array();
    for (int w = 0; w < worlds; ++w)
        records.push_back(Json{{"creatures", Json::array()}, {"eggs", Json::array()}, {"presents", 0}});
    return Json{{"version", "1.2.6"}, {"maxCreatureLevelReached", 6 * worlds - 1}, {"worlds", records}};
}

// The pixels of a group of packs' textures on the GPU and in restore copies, each root counted once.
struct TextureShare {
    double gpu = 0;
    double copies = 0;
    std::set<std::uint32_t> roots;

    void add(const engine::AssetPackPtr& pack) {
        if (!pack) return;
        for (const auto& name : pack->textureNames()) {
            const auto texture = pack->texture(name, false);
            if (!texture || !roots.insert(texture->id()).second) continue;
            const auto& root = *texture->root();
            gpu += 4.0 * root.width() * root.height();
            if (const engine::Image* copy = root.copy()) copies += static_cast<double>(copy->bytes().size());
        }
    }
    [[nodiscard]] Json json() const { return Json{{"gpu", gpu}, {"copies", copies}}; }
};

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
    std::vector<core::ScopedConnection> timing;
    options.afterPlatformStart = [&] {
        timing.emplace_back(plimora::PackSource::requested.connect(
            [&](const std::string& name) { asked[name] = Clock::now(); }));
        timing.emplace_back(plimora::PackSource::ended.connect([&](const std::string& name, bool) {
            packs[name] = Json{{"seconds", std::chrono::duration<double>(Clock::now() - asked[name]).count()},
                               {"rssMb", support::residentMb()}};
        }));
    };
    support::StartupRun run(options);
    const bool reached = run.runUntil([&] { return run.reachedFirstScene(); }, 2000);
    run.game().frames(1);  // the first frame of that scene
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    using plimora::GameContext;
    Json textures = Json::object();
    const auto share = [&](const char* group, std::initializer_list<engine::AssetPackPtr> groupPacks) {
        TextureShare counted;
        for (const auto& pack : groupPacks) counted.add(pack);
        textures[group] = counted.json();
    };
    share("main", {GameContext::pack});
    share("splash, bootstrap, links, story", {GameContext::splashPack, GameContext::bootstrapPack,
                                              GameContext::linksPack, GameContext::comicPack});
    TextureShare worlds;
    for (const auto& atlas : GameContext::worlds)
        if (atlas) worlds.add(atlas->pack());
    textures["worlds"] = worlds.json();
    const auto all = run.game().renderer().textureMemory();
    textures["all"] =
        Json{{"gpu", static_cast<double>(all.gpuBytes)}, {"copies", static_cast<double>(all.copyBytes)}};
    Json result{{"reached", reached}, {"seconds", seconds}, {"packs", packs}, {"textures", textures}};
    result["peakRssMb"] = support::peakResidentMb();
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
        std::printf("\n%s player, time per pack and resident memory once it is in:\n",
                    run == &fresh ? "New" : "Returning");
        for (const auto& [name, pack] : run->at("packs").items())
            std::printf("  %-18s %.4f s  %6.1f MB\n", name.c_str(), pack.value("seconds", 0.0),
                        pack.value("rssMb", 0.0));
    }
    constexpr double kMb = 1024.0 * 1024.0;
    std::printf("\nReturning start, texture pixels on the GPU / restore copies in RAM:\n");
    const Json& textures = returning.at("textures");
    double packed = 0, packedCopies = 0;
    for (const char* group : {"main", "worlds", "splash, bootstrap, links, story"}) {
        const Json& t = textures.at(group);
        packed += t.value("gpu", 0.0);
        packedCopies += t.value("copies", 0.0);
        std::printf("  %-34s %6.1f MB / %6.1f MB\n", group, t.value("gpu", 0.0) / kMb,
                    t.value("copies", 0.0) / kMb);
    }
    const Json& all = textures.at("all");
    std::printf("  %-34s %6.1f MB / %6.1f MB\n", "drawn ones (fonts, popups)",
                (all.value("gpu", 0.0) - packed) / kMb, (all.value("copies", 0.0) - packedCopies) / kMb);
    std::printf("  %-34s %6.1f MB / %6.1f MB\n", "all", all.value("gpu", 0.0) / kMb,
                all.value("copies", 0.0) / kMb);
    std::printf("cold_start_new_s = %.3f (goal <= 1.5)\n", fresh.value("seconds", 0.0));
    std::printf("cold_start_returning_s = %.3f (goal <= 1.5)\n", returning.value("seconds", 0.0));
    std::printf("peak_rss_mb = %.1f (goal <= 300)\n", returning.value("peakRssMb", 0.0));
    return 0;
}
