/*
 * Checks the asset pack that serves named textures out of atlas files held in another pack.
 * Helpers write small atlas XML and register it with a 64x64 page, and the tests then build the
 * pack on a file pattern and look names up. They cover the search order, the caching of hits and
 * misses, the kinds of asset it does not serve, and the errors for bad files.
 */
#include <gtest/gtest.h>

#include "common/KitFixture.h"
#include "engine/AssetError.h"
#include "engine/ImageSprite.h"
#include "texturepacker/AtlasError.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {
namespace {

std::string atlasXml(const std::string& page, const std::string& entries) {
    return "<?xml version=\"1.0\"?>\n<TextureAtlas imagePath=\"" + page +
           ".png\" width=\"64\" height=\"64\">\n" + entries + "</TextureAtlas>\n";
}

// Adds ".png" to the name, which lookups leave out, and ends with a newline, so that entries can
// be joined and each has its own line.
std::string entry(const std::string& name, int x, int y, int w, int h, const std::string& extra = "") {
    return "<sprite n=\"" + name + ".png\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\" w=\"" + std::to_string(w) + "\" h=\"" + std::to_string(h) + "\" " + extra + "/>\n";
}

class TexturePackerAssetPackTest : public kit::KitTest {
  protected:
    // Adds file `xml` with its own 64x64 page named after it.
    void addAtlas(const std::string& xml, const std::string& entries) {
        // Cuts the four characters of ".xml", so "assets0.xml" gets the page "assets0_page". The
        // XML names it with ".png" added, while the pack holds the texture without it.
        const std::string page = xml.substr(0, xml.size() - 4) + "_page";
        pack->addTexture(page, texture(64, 64));
        kit::addFile(*pack, xml, atlasXml(page, entries));
    }

    // Each test has its own fixture object and so starts with a new pack.
    std::shared_ptr<engine::AssetPack> pack = newPack();
};

// `text` is the whole message, the kind with the name as a field: "Missing texture [name=coin]".
void expectAssetError(const std::function<void()>& fn, const std::string& text, const std::string& name) {
    // Only an AssetError is caught; an exception of another type leaves the helper and fails the
    // test.
    try {
        fn();
        ADD_FAILURE() << "no error for " << name;
    } catch (const engine::AssetError& e) {
        EXPECT_EQ(e.what(), text);
        EXPECT_EQ(e.name(), name);
    }
}

TEST_F(TexturePackerAssetPackTest, LooksUpByNameWithoutPngAndReturnsOneObject) {
    addAtlas("assets0.xml", entry("coin", 2, 3, 10, 12) +
                                entry("star", 20, 0, 8, 8, "r=\"y\" oX=\"1\" oY=\"1\" oW=\"9\" oH=\"9\""));
    TexturePackerAssetPack atlas(pack, "assets{n}.xml");
    const auto coin = atlas.getTexture("coin");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->source(), (engine::Rect{2, 3, 10, 12}));
    // Compares the shared pointers, so both lookups must give the same object and not just equal
    // textures.
    EXPECT_EQ(atlas.getTexture("coin"), coin);
    // Rotation and trim are kept with the entry and change nothing in the texture.
    EXPECT_EQ(atlas.getTexture("star")->source(), (engine::Rect{20, 0, 8, 8}));
    EXPECT_EQ(atlas.getTexture("coin.png", false), nullptr);
}

// The missing assets2.xml ends the series, so assets3.xml is not read and "third" is not found. Of
// the two files read, the later one answers for "both", with x 1.
TEST_F(TexturePackerAssetPackTest, NumberingStopsAtTheFirstGapAndLaterFilesWin) {
    addAtlas("assets0.xml", entry("both", 0, 0, 4, 4) + entry("first", 0, 8, 4, 4));
    addAtlas("assets1.xml", entry("both", 1, 1, 4, 4));
    addAtlas("assets3.xml", entry("third", 0, 0, 4, 4));
    addAtlas("assets0_native_only.xml", entry("both", 2, 2, 4, 4) + entry("first", 3, 3, 4, 4));
    TexturePackerAssetPack atlas(pack, "assets{n}.xml");
    EXPECT_EQ(atlas.libraries().size(), 2u);
    EXPECT_EQ(atlas.getTexture("third", false), nullptr);
    EXPECT_EQ(atlas.getTexture("both")->source().x, 1);
    atlas.addLibraries(pack, "assets{n}_native_only.xml");
    // Files added later are searched first. "first" was not asked for before, so it now comes from
    // the new file with x 3, while "both" was already answered and stays at 1.
    EXPECT_EQ(atlas.firstLibrary()->fileName(), "assets0_native_only.xml");
    EXPECT_EQ(atlas.getTexture("first")->source().x, 3);
    EXPECT_EQ(atlas.getTexture("both")->source().x, 1) << "a hit looked up earlier keeps its answer";
}

TEST_F(TexturePackerAssetPackTest, MissesAreCachedUntilMoreFilesArrive) {
    addAtlas("assets0.xml", entry("coin", 0, 0, 4, 4));
    addAtlas("extra.xml", entry("late", 4, 4, 4, 4));
    TexturePackerAssetPack atlas(pack, "assets{n}.xml");
    EXPECT_EQ(atlas.getTexture("late", false), nullptr);
    // The second lookup repeats the miss once it has been remembered, and the required lookup
    // below must still raise its error.
    EXPECT_EQ(atlas.getTexture("late", false), nullptr);
    expectAssetError([&] { (void)atlas.getTexture("late"); }, "Missing texture [name=late]", "late");
    atlas.addLibraries(pack, "extra.xml");
    // Adding files has to drop the remembered misses, or "late" would stay missing although
    // extra.xml holds it.
    ASSERT_TRUE(atlas.getTexture("late", false));
    EXPECT_EQ(atlas.getTexture("late")->source().x, 4);
}

TEST_F(TexturePackerAssetPackTest, SoundsAndFilesAreNeverFound) {
    addAtlas("assets0.xml", entry("coin", 0, 0, 4, 4));
    TexturePackerAssetPack atlas(pack, "assets{n}.xml");
    EXPECT_EQ(atlas.getSound("coin"), nullptr);
    // The file is in the underlying pack, yet the atlas pack does not pass it through. Without the
    // second argument a miss is null, with true it raises.
    EXPECT_EQ(atlas.getFile("assets0.xml"), nullptr);
    expectAssetError([&] { (void)atlas.getSound("coin", true); }, "Missing sound [name=coin]", "coin");
    expectAssetError([&] { (void)atlas.getFile("assets0.xml", true); }, "Missing file [name=assets0.xml]",
                     "assets0.xml");
    atlas.dispose();
    // "coin" was not looked up before dispose(), so this is a first search and shows that the
    // libraries are still there.
    EXPECT_TRUE(atlas.getTexture("coin"));
}

TEST_F(TexturePackerAssetPackTest, CreatesSprites) {
    addAtlas("assets0.xml", entry("coin", 0, 0, 10, 6));
    TexturePackerAssetPack atlas(pack, "assets{n}.xml");
    const auto coin = atlas.createSprite("coin");
    EXPECT_EQ(coin->naturalWidth(), 10);
    EXPECT_EQ(coin->anchorX.get(), 0);
    // An optional miss still gives a sprite, with size 0 by 0, so the caller does not get null.
    const auto none = atlas.createSprite("nothing", false);
    EXPECT_EQ(none->naturalWidth(), 0);
    EXPECT_EQ(none->naturalHeight(), 0);
    expectAssetError([&] { (void)atlas.createSprite("nothing"); }, "Missing texture [name=nothing]",
                     "nothing");
}

TEST_F(TexturePackerAssetPackTest, BadFilesRaiseNamingTheirSource) {
    // A numbered series that is absent adds nothing; a single named file is required.
    EXPECT_TRUE(TexturePackerAssetPack(pack, "assets{n}.xml").libraries().empty());
    expectAssetError([&] { TexturePackerAssetPack(pack, "single.xml"); }, "Missing file [name=single.xml]",
                     "single.xml");

    // The XML itself is well formed; what is missing is its page texture, so the error is an
    // AssetError with the page's name and not an AtlasError.
    kit::addFile(*pack, "nopage.xml", atlasXml("absent", entry("a", 0, 0, 1, 1)));
    expectAssetError([&] { TexturePackerAssetPack(pack, "nopage.xml"); }, "Missing texture [name=absent]",
                     "absent");

    // On a 64x64 page, "wide" ends at 60 + 5 = 65 and "low" at 61 + 4 = 65, one pixel too far. For
    // "huge" the sum of x and width is 4294967294, beyond a 32-bit int, so a check that wrapped to
    // a negative sum would let it pass.
    const std::pair<std::string, std::string> outside[] = {
        {entry("wide", 60, 0, 5, 4), "wide.png"},
        {entry("low", 0, 61, 4, 4), "low.png"},
        {entry("neg", -1, 0, 4, 4), "neg.png"},
        {entry("negsize", 0, 0, -4, 4), "negsize.png"},
        {entry("huge", 2147483647, 0, 2147483647, 4), "huge.png"},
    };
    for (const auto& [bad, name] : outside) {
        // A new pack for each case keeps the bad files apart, as they share one name.
        auto p = newPack();
        p->addTexture("page", texture(64, 64));
        kit::addFile(*p, "assets0.xml", atlasXml("page", entry("fine", 0, 0, 64, 64) + "\n" + bad));
        try {
            TexturePackerAssetPack atlas(p, "assets{n}.xml");
            ADD_FAILURE() << "accepted " << bad;
        } catch (const AtlasError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("Sprite outside its page"), std::string::npos) << what;
            EXPECT_NE(what.find("atlas=assets0.xml"), std::string::npos) << what;
            EXPECT_NE(what.find("name=" + name), std::string::npos) << what;
            EXPECT_NE(what.find("line=5"), std::string::npos) << what;
        }
    }

    // The text ends inside a tag, so parsing fails before the page "p" is looked for, and the
    // error names the XML file.
    kit::addFile(*pack, "broken.xml", "<TextureAtlas imagePath=\"p.png\">\n<sprite n=\"x\"");
    try {
        TexturePackerAssetPack atlas(pack, "broken.xml");
        ADD_FAILURE();
    } catch (const AtlasError& e) {
        EXPECT_NE(std::string(e.what()).find("file=broken.xml"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace plimora
