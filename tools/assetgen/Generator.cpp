/*
 * Builds the asset tree pack by pack and records the result in a manifest. generateAll checks the
 * inputs and compares the configuration with the picture table and world themes, empties the pack
 * folders, queues one task per atlas, font or file group, and lets a set of worker threads drain
 * the queue. packNames fixes the folder names that the tasks write into and writeManifest later
 * walks, so both sides have to spell them alike. The old manifest is removed before the first pack
 * is touched and the new one is written last, so its presence marks a finished run.
 */
#include "Generator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "Atlas.h"
#include "Audio.h"
#include "Particles.h"
#include "Pictures.h"
#include "Png.h"
#include "platform/JsonRead.h"
#include "platform/Md5.h"

namespace fs = std::filesystem;

namespace assetgen {

// The text is kept beside the number because it goes into names as it stands, where
// std::to_string(1.5) would give "1.500000". The static list lets callers hold the reference.
const std::vector<std::pair<std::string, double>>& scaleSteps() {
    static const std::vector<std::pair<std::string, double>> steps = {{"1", 1.0}, {"1.5", 1.5}, {"2", 2.0}};
    return steps;
}

// Four packs without a scale, then five plus one per world for each step: with 12 worlds, 4 + 3 *
// (5 + 12) = 55. generateAll creates just these folders, so a task that writes elsewhere finds no
// folder. Note that comic_assets has no underscore before the step.
std::vector<std::string> packNames() {
    std::vector<std::string> names = {"web", "bootstrap", "sounds", "long_sounds"};
    for (const auto& [s, v] : scaleSteps()) {
        (void)v;
        names.push_back("splash_" + s + "x");
        names.push_back("links_" + s + "x");
        names.push_back("comic_assets" + s + "x");
        names.push_back("fonts_" + s + "x");
        names.push_back(s + "x");
        for (int w = 0; w < kWorldCount; ++w) names.push_back("world_" + std::to_string(w) + "_" + s + "x");
    }
    return names;
}

std::string md5File(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    // The whole file is held in memory while it is hashed.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    // The game checks every file it loads against this digest with the same function.
    return platform::Md5::hex(bytes);
}

// Reads sizes and digests back from disk, so the files must be complete and closed by now. A pack
// folder that does not exist makes directory_iterator throw; an empty one is listed with an empty
// array.
void writeManifest(const fs::path& root, const std::vector<std::string>& packs) {
    nlohmann::ordered_json doc;
    nlohmann::ordered_json all = nlohmann::ordered_json::object();
    // ordered_json keeps insertion order and a directory walk has no fixed order, so packs and
    // files are both sorted to give the same manifest for the same content.
    std::vector<std::string> sorted = packs;
    std::sort(sorted.begin(), sorted.end());
    for (const std::string& pack : sorted) {
        std::vector<std::string> files;
        for (const auto& e : fs::directory_iterator(root / pack))
            if (e.is_regular_file()) files.push_back(e.path().filename().string());
        std::sort(files.begin(), files.end());
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        for (const std::string& f : files) {
            const fs::path p = root / pack / f;
            // Three pairs that each start with a string become one JSON object, not a nested
            // array.
            rows.push_back({{"name", f}, {"bytes", fs::file_size(p)}, {"md5", md5File(p)}});
        }
        all[pack] = rows;
    }
    doc["packs"] = all;
    // Written under a temporary name and then renamed, so a reader does not meet a half-written
    // manifest. The inner block closes the stream, which flushes it, before the rename.
    const fs::path tmp = root / "manifest.json.tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        out << doc.dump(1) << "\n";
        if (!out) throw std::runtime_error("cannot write " + tmp.string());
    }
    fs::rename(tmp, root / "manifest.json");
}

namespace {

using platform::Json;
using platform::JsonRead;

// A configuration file of the web pack; refused whole, naming it, when it is not JSON or nests too deep.
Json readWebJson(const fs::path& web, const char* file) {
    const fs::path path = web / file;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that cannot be opened takes the same path as one that does not parse, and the message
    // gives its full path.
    auto document = in ? JsonRead::parse(text.str(), path.string()) : std::nullopt;
    if (!document) {
        throw std::runtime_error(std::string(file) + " is not valid JSON (or nests deeper than " +
                                 std::to_string(JsonRead::MAX_DEPTH) + " levels): " + path.string());
    }
    return std::move(*document);
}

// The member when it is a list; an empty list otherwise.
const Json& listOf(const Json& object, std::string_view key) {
    static const Json empty = Json::array();
    const Json* value = JsonRead::find(object, key);
    return value && value->is_array() ? *value : empty;
}

}  // namespace

// Collects the names from both documents and returns those the table lacks, sorted and without
// repeats. An empty result means that each name asked for exists.
std::vector<std::string> missingConfigPictures(const fs::path& web) {
    std::set<std::string> known;
    for (const Picture& p : pictureTable()) known.insert(p.name);
    std::vector<std::string> missing;
    // A member that is absent, not a string or empty asks for nothing. The suffix is added before
    // the lookup, so what gets reported is the full picture name.
    auto need = [&](const Json& object, std::string_view key, const std::string& suffix = "") {
        const auto name = JsonRead::string(object, key);
        if (name && !name->empty() && !known.count(*name + suffix)) missing.push_back(*name + suffix);
    };
    const Json config = readWebJson(web, "config.json");
    const Json creatures = readWebJson(web, "creatures.json");
    for (const auto& w : listOf(config, "worlds"))
        for (const char* key :
             {"egg_image", "egg_place_image", "background_image", "top_left_image", "top_right_image",
              "top_middle_image", "bottom_left_image", "bottom_right_image", "bottom_middle_image"})
            need(w, key);
    // The creatures document is itself the list. An image called "frog" needs both "frog" and
    // "frog_eye".
    for (const auto& c : creatures) {
        need(c, "image");
        need(c, "image", "_eye");
        need(c, "store_image");
    }
    for (const auto& s : listOf(config, "super_creatures")) {
        need(s, "egg_image");
        need(s, "particles_image");
        for (const auto& l : listOf(s, "levels")) {
            need(l, "image");
            // Only the two state pictures are required; the bare indicator name is not looked up.
            need(l, "indicator_image", "_on");
            need(l, "indicator_image", "_off");
        }
    }
    for (const auto& a : listOf(config, "achievements")) need(a, "icon");
    for (const auto& p : listOf(config, "in_app_purchases")) need(p, "image");
    // Several entries may name the same picture, and unique only drops neighbours, so the sort
    // comes first.
    std::sort(missing.begin(), missing.end());
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    return missing;
}

// Pairs worlds with themes by index, so a swapped pair shows up as two wrong names. Only indexes
// present on both sides are compared; a different number of worlds is not reported here.
std::vector<std::string> mismatchedWorldThemes(const fs::path& web) {
    const Json config = readWebJson(web, "config.json");
    const Json& worlds = listOf(config, "worlds");
    std::vector<std::string> bad;
    for (size_t i = 0; i < worlds.size() && i < static_cast<size_t>(kWorldCount); ++i) {
        const Json& w = worlds.at(i);
        const WorldTheme& th = worldTheme(static_cast<int>(i));
        const std::string expected = std::string(th.name) + " World";
        const std::string where = "world " + std::to_string(i) + ": ";
        const Json* nameValue = JsonRead::find(w, "name");
        const auto name = JsonRead::string(w, "name");
        // The name is an optional, and an empty optional differs from any string, so a missing or
        // non-text name is reported too. The raw value is dumped for the message, which shows a
        // number without quotes.
        if (name != expected) {
            std::string problem = where + "configured as ";
            problem.append(nameValue ? nameValue->dump() : std::string("null")).append(", drawn as \"");
            bad.push_back(problem.append(expected).append("\""));
        }
        const Json* flyingValue = JsonRead::find(w, "is_creatures_flying_animation");
        const auto flying = JsonRead::boolean(w, "is_creatures_flying_animation");
        // The same holds for the flag: leaving it out counts as a mismatch even when the theme is
        // standing, because an empty optional is not equal to false.
        if (flying != th.flying)
            bad.push_back(where + "is_creatures_flying_animation " +
                          (flyingValue ? flyingValue->dump() : std::string("null")) + ", drawn " +
                          (th.flying ? "flying" : "standing"));
    }
    return bad;
}

namespace {

// Draws one picture at its final pixel size. Bootstrap pictures keep their design size whatever
// the step; others are scaled by step / 4 and are at least 1 pixel each way.
SurfacePtr render(const Picture& pic, double step) {
    const double k = pic.pack == PackKind::Bootstrap ? 1.0 : step / 4.0;
    const int w = std::max(1, static_cast<int>(std::lround(pic.w * k)));
    const int h = std::max(1, static_cast<int>(std::lround(pic.h * k)));
    SurfacePtr s = makeSurface(w, h);
    ContextPtr cr = makeContext(s.get());
    // Scales by the rounded size, not by k, so the design area fills the bitmap exactly: a width
    // of 101 at step 1 becomes 25 pixels and is scaled by 25 / 101, not 0.25.
    cairo_scale(cr.get(), static_cast<double>(w) / pic.w, static_cast<double>(h) / pic.h);
    drawPicture(cr.get(), pic);
    // Cairo errors stick to the context, so one check after drawing covers the calls made on it.
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("drawing \"" + pic.name +
                                 "\" failed: " + cairo_status_to_string(cairo_status(cr.get())));
    // A recipe that painted nothing is a fault in the table, never a picture to ship.
    if (pic.recipe != Recipe::Pixel) {
        // Pending drawing has to reach the pixels before they are read. The top byte of each pixel
        // is its alpha, and the scan stops at the first one that is not zero.
        cairo_surface_flush(s.get());
        const unsigned char* data = cairo_image_surface_get_data(s.get());
        const int stride = cairo_image_surface_get_stride(s.get());
        bool painted = false;
        for (int y = 0; y < h && !painted; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
            for (int x = 0; x < w && !painted; ++x) painted = (row[x] >> 24) != 0;
        }
        if (!painted) throw std::runtime_error("picture \"" + pic.name + "\" came out blank");
    }
    return s;
}

// The world number counts only for the World kind; other kinds ignore it. The result points at the
// table's own entries, so it relies on the table staying in place.
std::vector<const Picture*> picturesOf(PackKind kind, int world = -1) {
    std::vector<const Picture*> v;
    for (const Picture& p : pictureTable())
        if (p.pack == kind && (kind != PackKind::World || p.world == world)) v.push_back(&p);
    return v;
}

// Main and Story atlases may spread over several pages; the check below holds only World and Links
// to one.
void atlasPack(PackKind kind, int world, double step, const fs::path& dir, const std::string& suffix) {
    std::vector<DrawnPicture> drawn;
    for (const Picture* p : picturesOf(kind, world)) drawn.push_back({p->name, render(*p, step)});
    const int pages = writeAtlas(drawn, dir, AtlasOptions{suffix, 1024, 2});
    // World and links packs ship exactly one page; more would mean the table outgrew the pack.
    if ((kind == PackKind::World || kind == PackKind::Links) && pages != 1)
        throw std::runtime_error("pack " + dir.filename().string() + " needs " + std::to_string(pages) +
                                 " atlas pages; it must fit one 1024 x 1024 page");
}

void loosePack(PackKind kind, double step, const fs::path& dir) {
    for (const Picture* p : picturesOf(kind)) writePng(render(*p, step).get(), dir / (p->name + ".png"));
}

void copyFile(const fs::path& from, const fs::path& to) {
    if (!fs::exists(from)) throw std::runtime_error("missing input file: " + from.string());
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

}  // namespace

// Runs in fixed stages: check the inputs, clear the folders, queue the tasks, run them, then write
// the picture list and the manifest. A failed check leaves the previous output as it was, while a
// failure in a task leaves the folders partly filled and without a manifest.
void generateAll(const GeneratorOptions& o) {
    // Inputs first, so a missing one fails before anything is written.
    for (const char* f : {"config.json", "creatures.json", "state.json"})
        if (!fs::exists(o.web / f)) throw std::runtime_error("missing input file: " + (o.web / f).string());
    for (const FontSpec& f : fontSpecs(o.fonts))
        if (!fs::exists(f.file)) throw std::runtime_error("missing font file: " + f.file);
    for (const std::string& f : o.fonts.fallbacks)
        if (!fs::exists(f)) throw std::runtime_error("missing font file: " + f);
    const std::vector<std::pair<std::string, fs::path>> licences = {
        {"Roboto.LICENSE.txt", o.licences / "fonts-roboto-unhinted" / "copyright"},
        {"Dosis.LICENSE.txt", o.licences / "fonts-dosis" / "copyright"},
        {"DejaVu.LICENSE.txt", o.licences / "fonts-dejavu-core" / "copyright"},
        {"Noto.LICENSE.txt", o.licences / "fonts-noto-core" / "copyright"}};
    for (const auto& [name, path] : licences)
        if (!fs::exists(path)) throw std::runtime_error("missing font licence: " + path.string());
    if (auto missing = missingConfigPictures(o.web); !missing.empty()) {
        std::string list;
        for (const auto& m : missing) list += " " + m;
        throw std::runtime_error("the configuration names pictures the picture table lacks:" + list);
    }
    if (auto bad = mismatchedWorldThemes(o.web); !bad.empty()) {
        std::string list;
        for (const auto& m : bad) list += "\n  " + m;
        throw std::runtime_error("config.json and the world themes disagree:" + list);
    }
    (void)pictureTable();  // builds the table (and checks its names) before the threads start
    // Set up before the workers start and released after they have been joined, so no task runs
    // outside that span.
    initLabelFont(o.fonts.display);

    // Fresh pack folders: a pack that lost a page must not keep the stale one. Without a manifest the
    // tree counts as unfinished, so a run that fails from here on leaves none.
    fs::create_directories(o.out);
    fs::remove(o.out / "manifest.json");
    const std::vector<std::string> packs = packNames();
    // Only folders named by packNames are emptied; anything else under the output root stays. The
    // tasks open files without creating folders, so all of them must exist before the threads
    // start.
    for (const std::string& p : packs) {
        fs::remove_all(o.out / p);
        fs::create_directories(o.out / p);
    }

    std::vector<std::function<void()>> tasks;
    // A [=] capture of this reference copies the path itself, so the tasks do not depend on the
    // options object.
    const fs::path& out = o.out;
    for (const auto& [scale, step] : scaleSteps()) {
        // Copies for the tasks: clang 14 does not let a lambda capture a structured binding.
        const std::string s = scale;
        const double st = step;
        const std::string x = s + "x";
        tasks.emplace_back([=] { atlasPack(PackKind::Main, -1, st, out / x, ""); });
        for (int w = 0; w < kWorldCount; ++w)
            tasks.emplace_back([=] {
                // Must match the spelling in packNames, for example "world_3_1.5x".
                atlasPack(PackKind::World, w, st, out / ("world_" + std::to_string(w) + "_" + x), "");
            });
        tasks.emplace_back([=] { atlasPack(PackKind::Links, -1, st, out / ("links_" + x), ""); });
        tasks.emplace_back(
            [=] { atlasPack(PackKind::Story, -1, st, out / ("comic_assets" + x), "_native_only"); });
        tasks.emplace_back([=] { loosePack(PackKind::Splash, st, out / ("splash_" + x)); });
        // The list is a temporary that ends with the loop, while the tasks run later; capturing f
        // by value gives each task its own recipe.
        for (const FontSpec& f : fontSpecs(o.fonts))
            tasks.emplace_back(
                [=, fallbacks = o.fonts.fallbacks] { writeFont(f, fallbacks, s, st, out / ("fonts_" + x)); });
        // The licence texts go into the font pack of each step, so the manifest lists them like
        // any other file there.
        for (const auto& [name, path] : licences)
            tasks.emplace_back([=, n = name, p = path] { copyFile(p, out / ("fonts_" + x) / n); });
    }
    // Queued once, outside the step loop, because render ignores the step for this kind. The
    // particle files share the folder and are written by the same task.
    tasks.emplace_back([=] {
        loosePack(PackKind::Bootstrap, 1.0, out / "bootstrap");
        for (const PexFile& f : particleFiles()) {
            std::ofstream pex(out / "bootstrap" / f.name, std::ios::binary);
            pex << f.text;
            if (!pex) throw std::runtime_error("cannot write " + (out / "bootstrap" / f.name).string());
        }
    });
    for (const std::string& n : soundNames())
        tasks.emplace_back([=] { writeWav(synthSound(n), out / "sounds" / (n + ".wav")); });
    for (const std::string& n : musicNames())
        tasks.emplace_back([=] { writeWav(synthMusic(n), out / "long_sounds" / (n + ".wav")); });
    for (const char* f : {"config.json", "creatures.json", "state.json"})
        tasks.emplace_back([=, web = o.web] { copyFile(web / f, out / "web" / f); });

    // The heavy main atlases start first; everything else fills in around them.
    std::atomic<size_t> next{0};
    std::mutex errorMutex;
    std::string firstError;
    auto worker = [&] {
        for (size_t i = next++; i < tasks.size(); i = next++) {
            try {
                tasks[i]();
            } catch (const std::exception& e) {
                // Keeps the first failure only. Moving the counter to the end stops further tasks
                // from being handed out; those already running on other threads finish first.
                std::lock_guard<std::mutex> lock(errorMutex);
                if (firstError.empty()) firstError = e.what();
                next = tasks.size();
            }
        }
    };
    std::vector<std::thread> threads;
    // With no threads nothing would be generated and no error would be raised, so zero or a
    // negative job count becomes 1. Threads beyond the number of tasks simply end.
    const int n = std::max(1, o.jobs);
    threads.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) threads.emplace_back(worker);
    for (auto& t : threads) t.join();
    releaseLabelFont();
    // After the joins no worker is left, so this is read without the lock. An exception cannot
    // cross from a worker thread to the caller, hence the stored text, thrown again here ahead of
    // the manifest.
    if (!firstError.empty()) throw std::runtime_error(firstError);

    // The list of pictures by pack, for the tests and for people looking for a name.
    std::ofstream list(out / "pictures.txt", std::ios::binary);
    for (const auto& [s, step] : scaleSteps()) {
        (void)step;
        for (const Picture& p : pictureTable()) {
            std::string pack;
            switch (p.pack) {
                case PackKind::Main:
                    pack = s + "x";
                    break;
                case PackKind::Links:
                    pack = "links_" + s + "x";
                    break;
                case PackKind::Story:
                    pack = "comic_assets" + s + "x";
                    break;
                case PackKind::Splash:
                    pack = "splash_" + s + "x";
                    break;
                case PackKind::World:
                    pack = "world_" + std::to_string(p.world) + "_" + s + "x";
                    break;
                case PackKind::Bootstrap:
                    // This pack has no scaled versions, so its pictures are listed during step "1"
                    // only; the empty name skips them at the other steps.
                    pack = s == "1" ? "bootstrap" : "";
                    break;
            }
            if (!pack.empty()) list << pack << "\t" << p.name << "\n";
        }
    }
    list.close();
    // Last, so that it describes finished files and is absent after a run that threw earlier.
    writeManifest(out, packs);
}

}  // namespace assetgen
