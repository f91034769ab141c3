// Runs the asset generator on bad inputs: each must fail the build naming what is missing, writing nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "TestPaths.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The tool sits beside the assets it wrote: <build>/assets and <build>/tools/assetgen/assetgen.
fs::path toolPath() { return assettest::assetsDir().parent_path() / "tools" / "assetgen" / "assetgen"; }

// The source tree's own folder, which the tests only read; a test that needs a changed or missing
// document works on a copy from copyWeb.
fs::path webDir() { return assettest::sourceDir() / "assets" / "web"; }

// The status is the raw value from std::system, not an exit code: on Linux an exit code of 1
// arrives as 256. Compare it only with 0.
struct ToolRun {
    int status = 0;
    std::string err;
};

// Runs the tool through the shell, with "out" and stderr.txt inside the given folder. The args
// text is appended as it stands, so callers put their own single quotes around paths. A second run
// with the same folder overwrites stderr.txt, but nothing here clears "out".
ToolRun runTool(const support::TempDir& tmp, const std::string& args) {
    const fs::path err = tmp.path() / "stderr.txt";
    const std::string cmd = "'" + toolPath().string() + "' --out '" + (tmp.path() / "out").string() + "' " +
                            args + " > /dev/null 2> '" + err.string() + "'";
    ToolRun r;
    r.status = std::system(cmd.c_str());
    // std::system waits for the command to end, so the error text is complete by now.
    std::ifstream in(err);
    std::stringstream s;
    s << in.rdbuf();
    r.err = s.str();
    return r;
}

// A web folder with the real documents, optionally without one of them or with one replaced.
fs::path copyWeb(const support::TempDir& tmp, const std::string& skip, const std::string& replace = {},
                 const std::string& content = {}) {
    fs::path web = tmp.path() / "web";
    // copy_file does not create folders, so this one has to exist before the loop.
    fs::create_directories(web);
    for (const char* f : {"config.json", "creatures.json", "state.json"}) {
        // Compares text, not pointers, because skip is a std::string. An empty skip matches none
        // of the names, so all three documents are kept.
        if (f == skip) continue;
        if (f == replace)
            tmp.write("web/" + replace, content);
        else
            fs::copy_file(webDir() / f, web / f);
    }
    return web;
}

class GeneratorInputs : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skipping here keeps the test body from running. Without it, the shell's own "not found"
        // status would be nonzero and satisfy the status checks.
        if (!fs::exists(toolPath())) GTEST_SKIP() << "no generator at " << toolPath();
    }
    support::TempDir tmp_{"plimora-assetgen"};
};

TEST_F(GeneratorInputs, AMissingWebFileFailsNamingIt) {
    for (const char* missing : {"config.json", "creatures.json", "state.json"}) {
        // Each round needs a new folder. In a shared one, creatures.json from the first round
        // would still be there in the second, and copy_file would fail on the state.json already
        // copied.
        const support::TempDir tmp("plimora-assetgen");
        const ToolRun r = runTool(tmp, "--web '" + copyWeb(tmp, missing).string() + "'");
        EXPECT_NE(r.status, 0) << missing;
        EXPECT_NE(r.err.find(missing), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(tmp.path() / "out" / "manifest.json"));
    }
}

// The web folder is the real one in all three runs, so the font path under test is the intended
// cause of failure. The runs share one output folder, and the manifest check at the end covers
// them together.
TEST_F(GeneratorInputs, AMissingFontFileFailsNamingIt) {
    const ToolRun display =
        runTool(tmp_, "--web '" + webDir().string() + "' --display-font /nonexistent/Display-Bold.otf");
    EXPECT_NE(display.status, 0);
    EXPECT_NE(display.err.find("/nonexistent/Display-Bold.otf"), std::string::npos) << display.err;

    const ToolRun roboto =
        runTool(tmp_, "--web '" + webDir().string() + "' --roboto-dir /nonexistent/roboto");
    EXPECT_NE(roboto.status, 0);
    // The name is left open after "Roboto-", so the test does not depend on which font file the
    // tool looks for first.
    EXPECT_NE(roboto.err.find("/nonexistent/roboto/Roboto-"), std::string::npos) << roboto.err;

    const ToolRun fallback =
        runTool(tmp_, "--web '" + webDir().string() +
                          "' --fallback-font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                          " --fallback-font /nonexistent/Signs-Bold.ttf");
    EXPECT_NE(fallback.status, 0);
    EXPECT_NE(fallback.err.find("/nonexistent/Signs-Bold.ttf"), std::string::npos) << fallback.err;
    EXPECT_FALSE(fs::exists(tmp_.path() / "out" / "manifest.json"));
}

TEST_F(GeneratorInputs, APictureTheTableDoesNotDrawFailsNamingIt) {
    // A creature whose picture no recipe draws: the build stops instead of shipping a blank picture.
    const std::string creatures =
        R"([{"level": 0, "name": "x", "image": "earth_level01-01nosuchthing", "store_image": "Store_world01_level01_01"}])";
    // The empty skip keeps all the documents; only creatures.json is replaced.
    const ToolRun r =
        runTool(tmp_, "--web '" + copyWeb(tmp_, "", "creatures.json", creatures).string() + "'");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("earth_level01-01nosuchthing"), std::string::npos) << r.err;
    // This longer name contains the plain one, so it is the stricter of the two checks.
    EXPECT_NE(r.err.find("earth_level01-01nosuchthing_eye"), std::string::npos) << "the blink picture too";
}

TEST_F(GeneratorInputs, AWorldConfiguredAsAnotherThemeFailsNamingIt) {
    // World order picks the music, so config and theme table must move together. Here world 4 keeps
    // the jungle pictures but is configured as the space world with flying creatures.
    std::ifstream in(webDir() / "config.json");
    // The real text is edited, not written anew, so the name and the flag are the only differences
    // from a working configuration.
    std::stringstream text;
    text << in.rdbuf();
    std::string config = text.str();
    const std::string from = R"("name": "Jungle World",)", to = R"("name": "Space World",)";
    const size_t at = config.find(from);
    // Stops the test if the wording in config.json has changed; replace() at npos would throw.
    ASSERT_NE(at, std::string::npos);
    config.replace(at, from.size(), to);
    const std::string standing = R"("is_creatures_flying_animation": false)";
    // Searched only after the first replacement, which shortens the text by one character and
    // shifts what follows. Starting at the renamed world finds the first flag after its name, so
    // the flag must follow the name in the document.
    const size_t flag = config.find(standing, at);
    ASSERT_NE(flag, std::string::npos);
    config.replace(flag, standing.size(), R"("is_creatures_flying_animation": true)");

    const ToolRun r = runTool(tmp_, "--web '" + copyWeb(tmp_, "", "config.json", config).string() + "'");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find(R"(world 4: configured as "Space World", drawn as "Jungle World")"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("world 4: is_creatures_flying_animation true, drawn standing"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("world 6"), std::string::npos) << "only the changed world is named: " << r.err;
    EXPECT_FALSE(fs::exists(tmp_.path() / "out" / "manifest.json"));
}

TEST_F(GeneratorInputs, ConfigurationThatIsNotJsonFailsNamingTheFile) {
    const ToolRun r =
        runTool(tmp_, "--web '" + copyWeb(tmp_, "", "config.json", "{ not json").string() + "'");
    // The file is present but cannot be parsed, so this is a different failure from the missing
    // file tested above.
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("config.json"), std::string::npos) << r.err;
}

}  // namespace
