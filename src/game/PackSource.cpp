/*
 * Turns a pack name into a load that proceeds in slices between frames. A request looks the name
 * up in the manifest, plans its files, attaches a digest check to the loader and starts a pump
 * that re-queues itself on the timers until the loader is done or throws. The shared origin
 * supplies the tree, manifest, renderer and timers and must be set first; a running pump holds its
 * own references and no longer reads it.
 */
#include "game/PackSource.h"

#include <map>
#include <stdexcept>

#include "core/Log.h"
#include "engine/AssetError.h"
#include "engine/AssetLoader.h"
#include "engine/Timers.h"
#include "platform/Md5.h"

namespace plimora {

namespace {

// One timer call loads until the budget is reached, then queues the next. The budget is tested
// between steps, so it can be overshot: if each step brings in one file, files of 5, 5 and 3 MiB
// under 8 MiB load as 10 and then 3. The timers are held by reference and must outlive the load.
void pump(const PackLoadPtr& load, const std::shared_ptr<engine::AssetLoader>& loader, engine::Timers& timers,
          std::uint64_t budget) {
    timers.delayedCall(core::Milliseconds(0), [load, loader, &timers, budget] {
        const std::uint64_t start = loader->bytesLoaded();
        try {
            while (!loader->done() && loader->bytesLoaded() - start < budget) loader->step();
        } catch (const std::exception& e) {
            core::Log::error("asset pack " + load->name() + " failed to load: " + e.what());
            // Listeners of the signal hear of the end before the load's own continuations run; the
            // success path keeps the same order.
            PackSource::ended.emit(load->name(), false);
            load->fail(e.what());
            return;
        }
        if (loader->done()) {
            PackSource::ended.emit(load->name(), true);
            load->resolve(loader->pack());
        } else {
            pump(load, loader, timers, budget);
        }
    });
}

// A file whose content is not what the build wrote (truncated, one byte changed, replaced) fails its pack
// before any parser sees it, with the file named.
engine::AssetLoader::FileCheck digestCheck(const std::string& pack,
                                           const std::vector<AssetManifest::File>& rows) {
    // The closure owns a copy of the digests, so the check still works if the origin is replaced
    // during the load.
    std::map<std::string, std::string, std::less<>> digests;
    for (const auto& row : rows) digests.emplace(row.name, row.md5);
    return [pack, digests = std::move(digests)](const std::string& file,
                                                const std::vector<std::uint8_t>& bytes) {
        const auto expected = digests.find(file);
        const std::string actual = platform::Md5::hex(bytes);
        if (expected == digests.end() || expected->second == actual) return;
        core::Log::error("asset pack " + pack + ": " + file + " is damaged: its MD5 is " + actual +
                         ", the manifest's is " + expected->second);
        // Thrown out of the loader's step, this reaches the pump's catch and becomes the load's
        // failure reason.
        throw engine::AssetError("Damaged file", pack + "/" + file);
    };
}

}  // namespace

void PackSource::use(Origin origin) { origin_ = std::move(origin); }

void PackSource::reset() {
    origin_ = Origin{};
    requested.disconnectAll();
    ended.disconnectAll();
}

PackLoadPtr PackSource::request(const std::string& name) {
    if (!origin_.timers)
        throw std::logic_error("PackSource::request(" + name + ") before the start-up set it");
    // Emitted ahead of the manifest lookup, so requests for unknown names are counted too.
    requested.emit(name);
    auto load = std::make_shared<PackLoad>(name);
    engine::Timers& timers = *origin_.timers;
    if (!origin_.manifest.has(name)) {
        core::Log::error("asset pack " + name + " failed to load: Missing asset pack " + name);
        // Failures arrive between frames, as arrivals do.
        timers.delayedCall(core::Milliseconds(0), [load, name] { load->fail("Missing asset pack " + name); });
        return load;
    }
    const auto& rows = origin_.manifest.files(name);
    std::vector<engine::AssetLoader::PlannedFile> files;
    files.reserve(rows.size());
    for (const auto& f : rows) files.push_back({f.name, f.bytes});
    std::shared_ptr<engine::AssetLoader> loader;
    try {
        loader =
            std::make_shared<engine::AssetLoader>(origin_.root, name, std::move(files), origin_.renderer);
        loader->checkFiles(digestCheck(name, rows));
    } catch (const std::exception& e) {
        const std::string reason = e.what();
        core::Log::error("asset pack " + name + " failed to load: " + reason);
        timers.delayedCall(core::Milliseconds(0), [load, reason] { load->fail(reason); });
        return load;
    }
    // The pump's callbacks keep both the load and its loader: the load outlives every progress report.
    loader->progress.connect(
        [raw = load.get()](std::uint64_t in, std::uint64_t total) { raw->report(in, total); });
    // A budget of 0 would fail the pump's "0 < 0" test on every turn and re-queue forever without
    // loading; at least 1 byte guarantees one step per turn.
    pump(load, loader, timers, std::max<std::uint64_t>(origin_.bytesPerFrame, 1));
    return load;
}

}  // namespace plimora
