// assetgen: draws every pack of the game at build time, or a contact sheet of one generated pack.
#include <chrono>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "ContactSheet.h"
#include "Generator.h"

namespace {

// Returns the exit code for bad arguments, so that main can print the help and leave in one
// statement. Failures reported by exception end with 1 instead.
int usage() {
    std::cerr << "usage: assetgen --out ASSETS_DIR --web WEB_DIR [--jobs N] [--stamp FILE]\n"
                 "                [--roboto-dir DIR] [--display-font FILE] [--fallback-font FILE]...\n"
                 "       assetgen --contact-sheet OUT.png PACK_DIR\n"
                 "       assetgen --preview OUT.png ASSETS_DIR WORLD_INDEX\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // The two special modes need their exact argument count. With any other count they fall
        // through to the option loop, which does not know their names and prints the usage.
        if (argc == 4 && std::strcmp(argv[1], "--contact-sheet") == 0) {
            const int n = assetgen::writeContactSheet(argv[3], argv[2]);
            std::cout << "assetgen: " << n << " entries on " << argv[2] << "\n";
            return 0;
        }
        if (argc == 5 && std::strcmp(argv[1], "--preview") == 0) {
            // std::stoi throws when the index is not a number, which ends in the handler below
            // with exit code 1.
            assetgen::writeScenePreview(argv[3], std::stoi(argv[4]), argv[2]);
            return 0;
        }
        assetgen::GeneratorOptions options;
        // hardware_concurrency may return 0 when the count is unknown; the maximum keeps at least
        // one job.
        options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        std::string stamp;
        // Makes only the first --fallback-font clear the defaults, so later ones add to the list.
        bool fallbacksGiven = false;
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            // Each option takes a value, so a word in last place is rejected before its name is
            // looked at. This also keeps argv[++i] below within range.
            if (i + 1 >= argc) return usage();
            if (a == "--out")
                options.out = argv[++i];
            else if (a == "--web")
                options.web = argv[++i];
            else if (a == "--jobs")
                options.jobs = std::stoi(argv[++i]);
            else if (a == "--stamp")
                stamp = argv[++i];
            else if (a == "--roboto-dir")
                options.fonts.robotoDir = argv[++i];
            else if (a == "--display-font")
                options.fonts.display = argv[++i];
            else if (a == "--fallback-font") {
                // Given ones replace the default list, tried in the order given.
                if (!fallbacksGiven) options.fonts.fallbacks.clear();
                fallbacksGiven = true;
                options.fonts.fallbacks.emplace_back(argv[++i]);
            } else
                return usage();
        }
        // Checked after the loop, so the options may come in any order.
        if (options.out.empty() || options.web.empty()) return usage();
        const auto start = std::chrono::steady_clock::now();
        assetgen::generateAll(options);
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::cout << "assetgen: " << assetgen::packNames().size() << " packs written to "
                  << options.out.string() << " in " << secs << " s\n";
        // Reached only once generateAll has returned. If it throws, the stamp file is left
        // untouched.
        if (!stamp.empty()) {
            std::FILE* f = std::fopen(stamp.c_str(), "w");
            if (!f) throw std::runtime_error("cannot write " + stamp);
            std::fputs("done\n", f);
            std::fclose(f);
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "assetgen: error: " << e.what() << "\n";
        return 1;
    }
}
