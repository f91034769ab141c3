// Saving a 200 KB document (typed serialisation + atomic flush) against a raw write + fsync of the same
// bytes.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "BenchMain.h"
#include "platform/LocalStore.h"
#include "platform/ValueText.h"

namespace {

using platform::Json;

std::filesystem::path benchDir() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "plimora-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return dir;
}

// A game-state document of about 200 KB in its stored form: worlds full of creature records.
Json makeDocument() {
    Json document = {{"version", "1.2.6"}, {"coins", 123456789.0}, {"stars", 420}, {"saves", 0}};
    Json worlds = Json::array();
    for (int w = 0; w < 12; ++w) {
        Json creatures = Json::array();
        for (int c = 0; c < 170; ++c) {
            creatures.push_back({{"level", w * 6 + c % 6},
                                 {"pos_x", 0.05 + 0.9 * ((c * 37) % 100) / 100.0},
                                 {"pos_y", 0.31 + 0.5 * ((c * 53) % 100) / 100.0},
                                 {"is_revealed", c % 3 == 0},
                                 {"name", "creature_" + std::to_string(w) + "_" + std::to_string(c)}});
        }
        worlds.push_back({{"creatures", creatures},
                          {"eggs", Json::array({{{"pos_x", 0.5}, {"pos_y", 0.6}}})},
                          {"eggsOpened", 1000 + w},
                          {"isClosed", w < 3}});
    }
    document["worlds"] = worlds;
    return document;
}

void SaveDocument(benchmark::State& state) {
    auto store = platform::LocalStore::open(benchDir(), "bench-state");
    Json document = makeDocument();
    std::string text;
    for (auto _ : state) {
        document["saves"] = document["saves"].get<int>() + 1;  // every save writes a changed document
        if (!platform::ValueText::write(document, text)) state.SkipWithError("document not serialisable");
        store->set("plimoragameState", text);
        if (!store->flush()) state.SkipWithError("flush failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
    state.counters["document_bytes"] = static_cast<double>(text.size());
}

void RawWriteFsync(benchmark::State& state) {
    std::string text;
    if (!platform::ValueText::write(makeDocument(), text)) std::abort();
    const std::string path = (benchDir() / "raw.bin").string();
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
            ::fsync(fd) != 0) {
            state.SkipWithError("raw write failed");
        }
        ::close(fd);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}

}  // namespace

int main(int argc, char** argv) {
    bench::repeat("save", SaveDocument, {0}, {.minTime = 1.0});
    bench::repeat("raw", RawWriteFsync, {0}, {.minTime = 1.0});
    bench::MedianReporter reporter;
    const int status = bench::runAll(argc, argv, reporter, [&] {
        const double save = reporter.median("save", 0), raw = reporter.median("raw", 0);
        if (save > 0 && raw > 0) std::printf("save / raw write+fsync = %.2f (goal <= 3)\n", save / raw);
    });
    std::error_code ec;
    std::filesystem::remove_all(benchDir(), ec);
    return status;
}
