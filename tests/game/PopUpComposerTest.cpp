// The popup backgrounds composed at run time on the real packs: frames stacked from their pieces, one
// cached picture per key with a fresh set of texts for every caller, titles over their shadow, pictures
// replaced while a sprite still shows them, and every cached picture back after a loss of the GPU context.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "additions/FontPlus.h"
#include "engine/FillSprite.h"
#include "engine/Image.h"
#include "engine/ImageSprite.h"
#include "engine/Renderer.h"
#include "engine/TextSprite.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/PopUpComposer.h"
#include "support/game/GameBootTest.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {
namespace {

using engine::TexturePtr;

// Converts design pixels to layout units and keeps the fraction, which suits positions. Picture
// sizes are checked with a cast to int instead, so with a multiplier of 0.75 a width of 901 gives
// 675.75 here but 675 as a texture width.
float px(double design) { return static_cast<float>(design * Consts::SIZE_MULTIPLIER); }

// Every text sprite under the entity, depth first, with the entity it sits on.
void collectTexts(engine::Entity& entity, std::vector<engine::TextSprite*>& out) {
    // The entity passed in is not examined itself, only what lies below it. A child without a text
    // sprite adds nothing, since the cast gives null, but the walk still goes down into its
    // children.
    for (engine::Entity* child : entity.children()) {
        if (auto* text = dynamic_cast<engine::TextSprite*>(child->sprite())) out.push_back(text);
        collectTexts(*child, out);
    }
}

// Copies the strings in the order of collectTexts. A title counts twice because its shadow and its
// text are two sprites with the same words.
std::vector<std::string> textsOf(engine::Entity& content) {
    std::vector<engine::TextSprite*> sprites;
    collectTexts(content, sprites);
    std::vector<std::string> texts;
    texts.reserve(sprites.size());
    for (auto* s : sprites) texts.push_back(s->text());
    return texts;
}

// Premultiplied "over" on the CPU: the frame's pieces stacked as the game would stack them.
engine::Color over(engine::Color src, engine::Color dst) {
    // The source is already multiplied by its alpha, so only the destination is scaled. With s =
    // 100, alpha 128 and d = 200 the sum is 100 + 200 * 127 / 255 = 100 + 99 = 199. The division
    // drops the fraction, so the result can lie slightly off what the renderer computes.
    const auto mix = [&](int s, int d) { return static_cast<std::uint8_t>(s + d * (255 - src.a) / 255); };
    // Alpha goes through the same formula as the colours: an opaque source gives 255 whatever lies
    // below, and a source with alpha 0 leaves the destination as it was.
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), mix(src.a, dst.a)};
}

// Blends the piece over what is already in the picture, so the order of calls decides what ends up
// on top. The piece starts at the left edge, and atY may place it partly outside.
void paste(engine::Image& into, const engine::Image& piece, int atY) {
    for (int y = 0; y < piece.height(); ++y) {
        const int ty = atY + y;
        // Rows above or below the target are dropped. The last fill copy or a bottom piece in a
        // very short frame may reach past the edge.
        if (ty < 0 || ty >= into.height()) continue;
        for (int x = 0; x < std::min(piece.width(), into.width()); ++x)
            into.setPixel(x, ty, over(piece.pixel(x, y), into.pixel(x, ty)));
    }
}

// Returns the largest difference in any one channel of any pixel, 0 for equal pictures. It walks
// the bounds of the first image only, so the second must be at least as large; the caller asserts
// the frame's width and height first.
int maxDifference(const engine::Image& a, const engine::Image& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const auto p = a.pixel(x, y), q = b.pixel(x, y);
            // The 8-bit channels are widened to int before the subtraction, so a difference such
            // as 10 - 200 is -190 and abs sees it correctly instead of a wrapped value.
            const int d = std::max(
                {std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
            worst = std::max(worst, d);
        }
    return worst;
}

// Fixture for the composer, whose picture cache is static and so outlives a single test. Emptying
// it on both sides lets the tests count cache entries from zero and keeps their pictures from
// reaching the next test.
class PopUpComposerTest : public support::GameBootTest {
  protected:
    void SetUp() override {
        GameBootTest::SetUp();
        // Comes after the base set-up so that the test body starts with an empty cache, whatever
        // booting the game may have put there.
        PopUpComposer::reset();
    }
    void TearDown() override {
        // The cache lets go of its textures before the base class tears down, the reverse of the
        // order in SetUp.
        PopUpComposer::reset();
        GameBootTest::TearDown();
    }

    engine::Renderer& renderer() { return game().renderer(); }
    TexturePtr piece(const std::string& name) { return GameContext::atlas->getTexture(name); }
    // Reads the texture back into an image of its own, so a result kept from before a context loss
    // or a later getter call can be compared with the texture's state afterwards.
    engine::Image pixels(const TexturePtr& t) { return renderer().readPixels(*t); }

    // The popup as a caller builds it: an image sprite of the picture with the content as its child.
    engine::Entity& showPopup(const TexturePtr& picture, engine::EntityPtr content, float x, float y) {
        // Takes over the content and hands the whole popup to the root. The content becomes child
        // 0 of the returned entity, which is how a test reaches it after moving its own pointer
        // away.
        auto popup = engine::Entity::create("popup");
        popup->emplace<engine::ImageSprite>(picture).setXY(x, y);
        popup->addChild(std::move(content));
        return game().root().addChild(std::move(popup));
    }

    void writeScreenshot(const std::string& name) {
        const auto file = std::filesystem::temp_directory_path() / ("plimora-" + name + ".png");
        game().screenshot(file);
        std::cout << "screenshot: " << file << "\n";
    }
};

// Rebuilds each frame on the CPU from the same atlas pieces and compares it with the composer's
// picture. The heights are chosen around the points where the number of fill copies changes.
TEST_F(PopUpComposerTest, FramesStackTopFillCopiesAndBottomForEveryHeight) {
    struct Case {
        const char* frame;
        int height;  // layout units; -1 the default
    };
    // The boundary heights are derived from the purple pieces, so the cases keep their meaning if
    // the art changes size. They are used for purple frames only; the white ones take the default
    // or a fixed height.
    const TexturePtr top = piece("popup_bg_top_purple"), bottom = piece("popup_bg_bottom_purple");
    const int ends = top->height() + bottom->height();
    const int fill = piece("popup_bg_fill_purple")->height();
    // With a fill of one row, "one unit to fill" and "exactly one copy" would be the same height,
    // and the case of a copy reaching under the bottom piece would not be tested.
    ASSERT_GT(fill, 1);
    const Case cases[] = {
        {"purple", -1},           // the default height
        {"purple", ends + 1},     // one unit to fill: one copy, reaching under the bottom piece
        {"purple", ends + fill},  // exactly one copy
        {"purple", ends + 3 * fill + 1},
        {"purple", ends},       // nothing to fill
        {"purple", ends - 10},  // shorter than its ends: the bottom piece lies over the top piece
        {"white", -1},
        {"white", 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.frame) + " " + std::to_string(c.height));
        // Compared as a std::string because == on two char pointers compares addresses, not
        // letters.
        const bool header = std::string(c.frame) == "purple";
        const auto picture = header ? PopUpComposer::createHeaderPopup(c.height)
                                    : PopUpComposer::createNoHeaderPopup(c.height);
        // The default height is truncated to whole units just like the width below; rounding here
        // instead could put the expected size one unit off.
        const int defaultHeight = static_cast<int>((header ? 984 : 900) * Consts::SIZE_MULTIPLIER);
        const int h = c.height < 0 ? defaultHeight : c.height;
        ASSERT_EQ(picture->width(), static_cast<int>((header ? 901 : 816) * Consts::SIZE_MULTIPLIER));
        ASSERT_EQ(picture->height(), h);

        const auto topPx = pixels(piece(std::string("popup_bg_top_") + (header ? "purple" : "white")));
        const auto fillPx = pixels(piece(std::string("popup_bg_fill_") + (header ? "purple" : "white")));
        const auto bottomPx = pixels(piece(std::string("popup_bg_bottom_") + (header ? "purple" : "white")));
        engine::Image expected(picture->width(), h);
        paste(expected, topPx, 0);
        // Copies start below the top piece and go on while a row above the bottom piece is
        // uncovered. With top 100, bottom 80, fill 10 and height 211 they start at 100, 110, 120
        // and 130; the last ends at 139, past the bottom piece's start at 131. At height 170 the
        // bottom starts at 90, so no copy is made.
        for (int y = topPx.height(); y < h - bottomPx.height(); y += fillPx.height())
            paste(expected, fillPx, y);
        // Pasted last, because it has to cover the overshoot of the last fill copy, or part of the
        // top piece in a frame shorter than its ends.
        paste(expected, bottomPx, h - bottomPx.height());
        // Two steps per channel are allowed, since the CPU blend and the renderer may round
        // differently. A missing or shifted piece would normally differ by far more.
        EXPECT_LE(maxDifference(pixels(picture), expected), 2);
        // The frame is opaque down its middle from top to bottom: no row was left without a piece.
        const auto got = pixels(picture);
        for (int y = 0; y < h; ++y) ASSERT_EQ(got.pixel(got.width() / 2, y).a, 255) << "row " << y;
        // Frames from the create methods are not registered for restoring after a context loss,
        // unlike the cached pictures of the getters, so whoever asks for one must redraw it.
        EXPECT_FALSE(renderer().isRestorable(*picture)) << "a frame of its own is the caller's";
    }
}

// Checks that each clone has a texture of its own and that neither the cache nor the restore
// registry learns of it. That is what allows a caller to draw into it.
TEST_F(PopUpComposerTest, ACloneIsAFreshUncachedHeaderFrameOfTheDefaultHeight) {
    const auto first = PopUpComposer::cloneHeaderPopUpTexture();
    const auto second = PopUpComposer::cloneHeaderPopUpTexture();
    EXPECT_NE(first, second);
    // Different pointers alone could still wrap one texture; different ids show that the textures
    // themselves are separate.
    EXPECT_NE(first->id(), second->id());
    EXPECT_EQ(first->height(), static_cast<int>(984 * Consts::SIZE_MULTIPLIER));
    EXPECT_TRUE(pixels(first) == pixels(second));
    EXPECT_TRUE(PopUpComposer::popupMap().empty());
    EXPECT_FALSE(renderer().isRestorable(*first));
    // A caller draws into its own clone; the other stays as it was.
    first->surface().fillRect({255, 0, 0, 255}, 0, 0, 10, 10);
    EXPECT_FALSE(pixels(first) == pixels(second));
}

// The shadow is child 0 and the text child 1, so the text is drawn later and lies on top. The
// given position belongs to the text, and it is the shadow that is moved.
TEST_F(PopUpComposerTest, ATitleIsItsShadowThenItselfThreeLeftAndSixUpInLayoutUnits) {
    auto title = PopUpComposer::createPopUpTitle("NO ROOM!", 40, 16);
    ASSERT_EQ(title->childCount(), 2u);
    auto* shadow = dynamic_cast<engine::TextSprite*>(title->childAt(0)->sprite());
    auto* text = dynamic_cast<engine::TextSprite*>(title->childAt(1)->sprite());
    ASSERT_TRUE(shadow && text);
    EXPECT_EQ(shadow->font(), GameContext::newFontLuckiestGuyTitleShadow);
    EXPECT_EQ(text->font(), GameContext::newFontLuckiestGuyTitle);
    EXPECT_EQ(shadow->text(), "NO ROOM!");
    EXPECT_EQ(text->text(), "NO ROOM!");
    EXPECT_FLOAT_EQ(text->x.get(), 40);
    EXPECT_FLOAT_EQ(text->y.get(), 16);
    // The position is passed in layout units and used as it is, while the offsets of 3 and 6 are
    // design pixels and are scaled first.
    EXPECT_FLOAT_EQ(shadow->x.get(), 40 - 3 * static_cast<float>(Consts::SIZE_MULTIPLIER));
    EXPECT_FLOAT_EQ(shadow->y.get(), 16 - 6 * static_cast<float>(Consts::SIZE_MULTIPLIER));
    // Both sprites need the same alignment and a zero anchor; otherwise the distance between them
    // would depend on the measured size of each font.
    for (auto* s : {shadow, text}) {
        EXPECT_EQ(s->options().align, engine::TextAlign::Left);
        EXPECT_FLOAT_EQ(s->anchorX.get(), 0);
        EXPECT_FLOAT_EQ(s->anchorY.get(), 0);
    }
}

// Each getter: its key, and the texts the player reads, in the order they are added.
struct GetterCase {
    // Label for the test trace only. It may differ from the cache key, as "getPobbo" does from
    // "standard_bg".
    const char* name;
    // Wraps getters with different parameters in one signature: the content entity to fill goes
    // in, the picture comes out.
    std::function<TexturePtr(engine::Entity&)> get;
    // Cache key expected in popupMap. The keys in the table must differ from each other, because
    // the test compares the size of the map with the number of cases.
    std::string key;
    // Compared as an exact list, so line breaks, tabs and spelling must match what the composer
    // sets, including words that look misspelt.
    std::vector<std::string> texts;
};

// The lambdas capture the creature by value, so each stored getter shares ownership of the texture
// and stays usable after this function and its argument are gone.
std::vector<GetterCase> getterCases(const TexturePtr& creature) {
    // For popups whose heading comes from a shadowed title: the same words are expected twice,
    // first the shadow's and then the text's. Popups with a plain heading list it once.
    const auto title = [](const std::string& t) { return std::vector<std::string>{t, t}; };
    const auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Level 7 shows how the two creature popups differ: the claim picture has the level in its
    // key, "claimPobbo7", while the offer uses "standard_bg" without it.
    return {
        {"rate3stars", PopUpComposer::getRate3StarsTexture, "rate3stars",
         join(title("THANKS!"),
              {"WE APPRECIATE YOUR OPINION.\n\t\tWOULD YOU LIKE TO SEND US\n\t\tFEEDBACK?"})},
        {"worldFull", PopUpComposer::getWorldIsFullTexture, "worldFull",
         join(title("NO ROOM!"),
              {"THERE ARE TOO\n\t\t\tMANY VEDORO IN THE\n\t\t\tAREA.", "YOU CAN TRY MERGING SOME"})},
        {"halftime", PopUpComposer::getHalfTimeTexture, "halftime",
         join(title("FASTER EGGS!"), {"BUY THIS\n\t\tFASTER-EGGS-TIMER!", "EGGS ARRIVING TOO SLOWLY?"})},
        {"settings unrated", [](engine::Entity& c) { return PopUpComposer::getSettingsTexture(c, false); },
         "settings", join(title("SOUND"), {"MUSIC", "SFX"})},
        {"exitAd",
         PopUpComposer::getExitAdTexture,
         "exitAd",
         {"OOPS!", "YOU HAVE TO WATCH THE\n\t\tENTIRE AD TO BE ABLE TO\n\t\tCLAIM YOUR PRIZE..."}},
        {"claimPobbo",
         [creature](engine::Entity& c) { return PopUpComposer::getClaimPobboTexture(7, creature, c); },
         "claimPobbo7",
         {"GET YOUR VEDORO!", "WATCHING THE AD EARNED YOU\n\t\tA VEDORO. CLAIM IT NOW!"}},
        {"getPobbo",
         [creature](engine::Entity& c) { return PopUpComposer::getGetPobboTexture(7, creature, c); },
         "standard_bg",
         {"GET A VEDORO!", "WATCH AN AD TO GET THIS VEDORO?"}},
        {"getStars",
         [](engine::Entity& c) { return PopUpComposer::getGetStarsTexture(c, 20, "WATCH AN AD FOR STARS"); },
         "getStars",
         {"20", "GET STARS!", "WATCH AN AD FOR STARS"}},
        {"getRefill",
         PopUpComposer::getGetRefillTexture,
         "getRefill",
         {"CHARGE\n\t\t\tSUPERVEDORO", "WATCH AN AD TO CHARGE YOUR\n\t\t\tSUPERVEDORO?"}},
        {"claimRefill",
         PopUpComposer::getClaimRefillTexture,
         "claimRefill",
         {"CHARGE\n\t\t\tSUPERVEDORO",
          "WATCHING THE AD EARNED YOU\n\t\t\tA FULL CHARGE FOR YOUR\n\t\t\tSUPERVEDORO. CLAIM IT NOW!"}},
        {"congrats",
         [](engine::Entity& c) { return PopUpComposer::getCongratsTexture(c, true, true); },
         "congrats",
         {"CONGRATULATIONS!", "WE'RE WORKING HARD ON\n\t\t\tMAKING NEW WORLDS.\n\t\t\tCHECK BACK SOON!"}},
        {"areYouSure",
         PopUpComposer::getAreYouSureTexture,
         "areYouSure",
         {"ARE YOU SURE?", "STARTING A NEW GAME WILL\n\t\tDELETE ALL PREVIOUSE PROGRESS."}},
        {"noInternet",
         PopUpComposer::getNoInternetTexture,
         "noInternet",
         {"ERROR LOADING\n\t\tGAME",
          "CAN'T CONNECT TO PLIMORA\n\t\tSERVER. CHECK YOUR INTERNET\n\t\tCONNECTION."}},
        {"alreadyPlayed",
         PopUpComposer::getAlreadyPlayedTexture,
         "alreadyPlayed",
         {"HEY,YOU ALREADY\n\t\tPLAYED PLIMORA!",
          "WOULD YOU LIKE TO\n\t\tCONTINUE PLAYING FROM\n\t\tWHERE YOU LEFT OFF?"}},
    };
}

// Calls each getter twice with separate contents. The picture must be shared between the calls,
// while the text sprites must be created anew, because a sprite belongs to the one entity tree it
// was added to.
TEST_F(PopUpComposerTest, EveryGetterDrawsOnceUnderItsKeyAndGivesEachCallerAllItsTexts) {
    const TexturePtr creature = piece("star");
    for (const GetterCase& c : getterCases(creature)) {
        SCOPED_TRACE(c.name);
        auto firstContent = engine::Entity::create("content");
        auto secondContent = engine::Entity::create("content");
        const TexturePtr first = c.get(*firstContent);
        // Counted between the two calls, so that a texture made by the second one would show up.
        const std::size_t texturesAfterFirst = renderer().textureCount();
        const TexturePtr second = c.get(*secondContent);
        EXPECT_EQ(first, second) << "one picture per key";
        EXPECT_EQ(renderer().textureCount(), texturesAfterFirst) << "a cached picture is not drawn again";
        ASSERT_TRUE(PopUpComposer::popupMap().contains(c.key));
        EXPECT_EQ(PopUpComposer::popupMap().at(c.key), first);
        // Cached pictures are registered for restoring, which the context reset tests below depend
        // on.
        EXPECT_TRUE(renderer().isRestorable(*first));
        EXPECT_EQ(textsOf(*firstContent), c.texts);
        EXPECT_EQ(textsOf(*secondContent), c.texts);
        // Two complete sets: the second caller's sprites are its own.
        std::vector<engine::TextSprite*> a, b;
        collectTexts(*firstContent, a);
        collectTexts(*secondContent, b);
        // Must hold before the loop, which uses one index for both lists.
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NE(a[i], b[i]);
    }
    // The getters ran twice each, yet the map holds one entry per case. This also catches a
    // picture stored under an additional key.
    EXPECT_EQ(PopUpComposer::popupMap().size(), getterCases(creature).size());
}

TEST_F(PopUpComposerTest, WorldFullAndCongratsTextsAreCentredWithTabsTakingNoRoom) {
    auto content = engine::Entity::create("content");
    const TexturePtr worldFull = PopUpComposer::getWorldIsFullTexture(*content);
    std::vector<engine::TextSprite*> texts;
    collectTexts(*content, texts);
    // The four are the title's shadow, the title, the message and the hint, which is why the
    // message is at index 2 and the hint at 3.
    ASSERT_EQ(texts.size(), 4u);
    engine::TextSprite& message = *texts[2];
    engine::TextSprite& hint = *texts[3];
    EXPECT_EQ(message.font(), GameContext::fontLuckiestGuyPopupMainDark);
    EXPECT_EQ(hint.font(), GameContext::fontLuckiestGuySecondaryText);
    const float centre = static_cast<float>(worldFull->width()) / 2;
    for (engine::TextSprite* line : {&message, &hint}) {
        EXPECT_EQ(line->options().align, engine::TextAlign::Center);
        EXPECT_FLOAT_EQ(line->anchorX.get(), line->naturalWidth() / 2);
        EXPECT_FLOAT_EQ(line->anchorY.get(), 0);
        EXPECT_FLOAT_EQ(line->x.get(), centre);
    }
    EXPECT_FLOAT_EQ(message.y.get(), px(250));
    EXPECT_FLOAT_EQ(hint.y.get(), static_cast<float>(worldFull->height()) / 2 + px(15));
    // The fonts have no tab: the lines are as wide as they would be without the tabs.
    const auto plain =
        GameContext::fontLuckiestGuyPopupMainDark->layout("THERE ARE TOO\nMANY VEDORO IN THE\nAREA.");
    // If tabs were given a width, the second and third line would measure wider than in the plain
    // layout and the centred text would shift.
    EXPECT_EQ(message.layout().lineWidths, plain.lineWidths);
    // The title sits at (175, 65) design pixels.
    auto* title = dynamic_cast<engine::TextSprite*>(content->childAt(0)->childAt(1)->sprite());
    // Child 0 of the content is the title entity, and its child 1 is the text lying over the
    // shadow; only the text carries the position that was asked for.
    ASSERT_NE(title, nullptr);
    EXPECT_FLOAT_EQ(title->x.get(), px(175));
    EXPECT_FLOAT_EQ(title->y.get(), px(65));

    // Congratulations: a plain frame 650 design pixels high, the headline at 0.7 and the lines per flag.
    struct Flags {
        // noHeader puts the headline into the content and noMoreWorlds the message about new
        // worlds. They work independently, so the expected number of texts is the number of flags
        // set.
        bool noMoreWorlds, noHeader;
        std::size_t texts;
    };
    // The content is discarded when the lambda returns; the picture does not depend on it and
    // stays valid through the returned pointer.
    const TexturePtr congrats = [&] {
        auto c = engine::Entity::create("content");
        return PopUpComposer::getCongratsTexture(*c, true, true);
    }();
    EXPECT_EQ(congrats->height(), static_cast<int>(650 * Consts::SIZE_MULTIPLIER));
    EXPECT_EQ(congrats->width(), static_cast<int>(816 * Consts::SIZE_MULTIPLIER));
    for (const Flags f :
         {Flags{true, true, 2}, Flags{true, false, 1}, Flags{false, true, 1}, Flags{false, false, 0}}) {
        auto c = engine::Entity::create("content");
        // The flags change the texts only. All four combinations must give the picture drawn by
        // the first call, although the cache key does not mention them.
        EXPECT_EQ(PopUpComposer::getCongratsTexture(*c, f.noMoreWorlds, f.noHeader), congrats);
        std::vector<engine::TextSprite*> lines;
        collectTexts(*c, lines);
        ASSERT_EQ(lines.size(), f.texts);
        if (f.noHeader) {
            EXPECT_EQ(lines[0]->text(), "CONGRATULATIONS!");
            EXPECT_FLOAT_EQ(lines[0]->scaleX.get(), 0.7f);
            EXPECT_FLOAT_EQ(lines[0]->y.get(), px(70));
        }
    }
}

// Contrasts the two ways a creature is shown: drawn into the claim picture, which therefore needs
// a cache entry per level, or placed as a sprite over an offer picture shared by all levels.
TEST_F(PopUpComposerTest, ClaimPicturesArePerLevelAndKeepTheirFirstCreature) {
    const TexturePtr star = piece("star");
    auto c1 = engine::Entity::create("c"), c2 = engine::Entity::create("c"), c3 = engine::Entity::create("c");
    const TexturePtr level3 = PopUpComposer::getClaimPobboTexture(3, star, *c1);
    const TexturePtr level4 = PopUpComposer::getClaimPobboTexture(4, star, *c2);
    EXPECT_NE(level3, level4);
    // Read before the same level is asked for with another creature, so that drawing into the
    // cached texture would be noticed even though the pointer stays the same.
    const engine::Image drawn = pixels(level3);
    // A later creature for the same level changes nothing in the picture.
    EXPECT_EQ(PopUpComposer::getClaimPobboTexture(3, piece("Top_bar"), *c3), level3);
    EXPECT_TRUE(pixels(level3) == drawn);
    // The creature is drawn in with its centre at (420, 390) design pixels.
    const engine::Image frameOnly = pixels(PopUpComposer::createNoHeaderPopup());
    // Pixel indexes must be whole, so the scaled centre is truncated. The check relies on the star
    // being visibly different from the frame at that point.
    const int cx = static_cast<int>(px(420)), cy = static_cast<int>(px(390));
    EXPECT_FALSE(drawn.pixel(cx, cy) == frameOnly.pixel(cx, cy));

    // The offer picture is one for every level; the creature stands in the content.
    auto o1 = engine::Entity::create("c"), o2 = engine::Entity::create("c");
    const TexturePtr offer3 = PopUpComposer::getGetPobboTexture(3, star, *o1);
    const TexturePtr offer9 = PopUpComposer::getGetPobboTexture(9, piece("Top_bar"), *o2);
    EXPECT_EQ(offer3, offer9);
    // Equality with an untouched frame of the default height covers size and content, so the
    // creature cannot have been baked in by either call.
    EXPECT_TRUE(pixels(offer3) == frameOnly) << "nothing drawn into the offer picture";
    auto* creatureSprite = dynamic_cast<engine::ImageSprite*>(o2->findChild("creature")->sprite());
    ASSERT_NE(creatureSprite, nullptr);
    // Taken from the second content, where the creature is "Top_bar": the cached picture came from
    // the call with the star, yet the sprite follows the current caller.
    EXPECT_EQ(creatureSprite->texture(), piece("Top_bar"));
    EXPECT_FLOAT_EQ(creatureSprite->x.get(), px(420));
    EXPECT_FLOAT_EQ(creatureSprite->y.get(), px(430));
    EXPECT_FLOAT_EQ(creatureSprite->anchorX.get(), creatureSprite->naturalWidth() / 2);
}

TEST_F(PopUpComposerTest, StarAmountsReadInShortFormRightAlignedOnTheirMiddle) {
    struct Case {
        std::int64_t amount;
        const char* shown;
    };
    // The amounts lie on both sides of the first step: 999 is shown in full, 1500 becomes 1.5K and
    // 2,500,000 becomes 2.5M.
    for (const Case c : {Case{20, "20"}, Case{1500, "1.5K"}, Case{2'500'000, "2.5M"}, Case{999, "999"}}) {
        auto content = engine::Entity::create("content");
        // The picture is not needed here, as the amount appears only in the content's texts; the
        // cast marks the result as deliberately dropped.
        static_cast<void>(PopUpComposer::getGetStarsTexture(content.operator*(), c.amount, "TEXT"));
        std::vector<engine::TextSprite*> texts;
        collectTexts(*content, texts);
        ASSERT_EQ(texts.size(), 3u);
        engine::TextSprite& amount = *texts[0];
        EXPECT_EQ(amount.text(), c.shown);
        EXPECT_EQ(amount.font(), GameContext::fontLuckiestGuyNumbersBig);
        EXPECT_EQ(amount.options().align, engine::TextAlign::Right);
        // An anchor of the full width puts the right edge at x, so longer amounts grow to the
        // left. The vertical anchor is half the height, which centres the text on y.
        EXPECT_FLOAT_EQ(amount.anchorX.get(), amount.naturalWidth());
        EXPECT_FLOAT_EQ(amount.anchorY.get(), amount.naturalHeight() / 2);
        EXPECT_FLOAT_EQ(amount.x.get(), px(380));
        EXPECT_FLOAT_EQ(amount.y.get(), px(420));
    }
    // Four different amounts left a single entry, so the amount is not part of the cache key.
    EXPECT_EQ(PopUpComposer::popupMap().size(), 1u);
}

// Follows one picture through its whole life: cached and shown, pushed out of the cache by another
// height, restored because it is still in use, and finally freed with its last owner.
TEST_F(PopUpComposerTest, ASettingsPictureReplacedWhileShownStaysRestorableUntilItsSpriteGoes) {
    // Before the player rates: the taller picture with the rate separator; after: the shorter one.
    auto unratedContent = engine::Entity::create("content");
    TexturePtr unrated = PopUpComposer::getSettingsTexture(*unratedContent, false);
    EXPECT_EQ(unrated->height(), static_cast<int>(1280 * Consts::SIZE_MULTIPLIER));
    engine::Entity& shown = showPopup(unrated, std::move(unratedContent), 10, 10);
    const engine::Image unratedPixels = pixels(unrated);
    // Watches the texture without keeping it alive, so the test can tell the moment when the last
    // owner lets go.
    const std::weak_ptr<engine::Texture> unratedAlive = unrated;
    const std::size_t restorableBefore = renderer().restorableCount();

    auto ratedContent = engine::Entity::create("content");
    const TexturePtr rated = PopUpComposer::getSettingsTexture(*ratedContent, true);
    // Both pictures share the key "settings". A request for a different height replaces the entry,
    // whereas the same height is answered from the cache.
    EXPECT_NE(rated, unrated);
    EXPECT_EQ(rated->height(), static_cast<int>(1040 * Consts::SIZE_MULTIPLIER));
    EXPECT_EQ(PopUpComposer::popupMap().at("settings"), rated);
    const auto separators = [](engine::Entity& content) {
        int n = 0;
        for (engine::Entity* child : content.children()) n += child->name() == "settings_separator" ? 1 : 0;
        return n;
    };
    EXPECT_EQ(separators(*ratedContent), 1);
    // Child 0 of the shown popup is the content moved into it. It keeps both separators, since a
    // later request fills only the content it is given.
    EXPECT_EQ(separators(*shown.childAt(0)), 2);
    // The separator follows the wanted height.
    EXPECT_FLOAT_EQ(ratedContent->findChild("settings_separator")->sprite()->y.get(), px(1040 - 210));
    // The same height asked again is the cached picture.
    auto again = engine::Entity::create("content");
    EXPECT_EQ(PopUpComposer::getSettingsTexture(*again, true), rated);

    // The replaced picture is still shown: a context loss brings it back with the new one.
    EXPECT_TRUE(renderer().isRestorable(*unrated));
    // The count grows by one because the new picture is added while the replaced one stays
    // registered. Had the replacement removed the old one, the count would be unchanged.
    EXPECT_EQ(renderer().restorableCount(), restorableBefore + 1);
    renderer().resetContext();
    EXPECT_TRUE(pixels(unrated) == unratedPixels);

    // Once no sprite shows it, it is freed and leaves the restore registry.
    const std::size_t texturesBefore = renderer().textureCount();
    shown.dispose();
    game().frames(1);
    EXPECT_FALSE(unratedAlive.expired()) << "the test still holds it";
    // The test's own pointer is the last owner once the sprite is gone. A reference left behind in
    // the cache or the registry would keep the texture alive and fail the next check.
    unrated.reset();
    EXPECT_TRUE(unratedAlive.expired());
    EXPECT_EQ(renderer().textureCount(), texturesBefore - 1);
    // One was added by the replacement and one left with the old picture, so the count is back
    // where it was with only the new settings picture in its place.
    EXPECT_EQ(renderer().restorableCount(), restorableBefore);
}

TEST_F(PopUpComposerTest, CachedPicturesComeBackAfterTheRenderDeviceIsReset) {
    std::vector<TexturePtr> pictures;
    std::vector<engine::Image> before;
    std::vector<std::function<TexturePtr(engine::Entity&)>> getters;
    // Copying the functions keeps them usable after the temporary case list is destroyed; the star
    // texture lives on inside the copies that captured it.
    for (const GetterCase& c : getterCases(piece("star"))) getters.push_back(c.get);
    for (const auto& get : getters) {
        auto content = engine::Entity::create("content");
        pictures.push_back(get(*content));
        // Read now, since after the reset there would be nothing left to compare the restored
        // pixels with.
        before.push_back(pixels(pictures.back()));
    }
    const std::size_t textures = renderer().textureCount();

    // The engine's own path: SDL reports the device reset and the application hands it to the renderer.
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    game().app().handleEvent(reset);
    ASSERT_TRUE(renderer().canRender());
    // Restoring has to refill the existing textures. If new ones were created beside them, the
    // count would rise and sprites holding the old pointers would not benefit.
    EXPECT_EQ(renderer().textureCount(), textures) << "nothing was drawn again";
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_TRUE(pixels(pictures[i]) == before[i]) << "picture " << i << " differs after the reset";
        auto content = engine::Entity::create("content");
        // The map must still hold the same pointer, so that popups opened after the reset share
        // the picture with those already on screen.
        EXPECT_EQ(getters[i](*content), pictures[i]) << "the cache still answers the same picture";
    }
}

// A picture composed without a context has no usable content, so caching it would show an empty
// popup from then on. The caller still gets a texture and its texts, and the next request draws
// anew.
TEST_F(PopUpComposerTest, APictureAskedForWhileTheContextIsLostIsDrawnAgainOnceItIsBack) {
    renderer().loseContext();
    auto lostContent = engine::Entity::create("content");
    const TexturePtr whileLost = PopUpComposer::getExitAdTexture(*lostContent);
    ASSERT_NE(whileLost, nullptr);
    EXPECT_EQ(textsOf(*lostContent).size(), 2u) << "the popup still gets its texts";
    EXPECT_FALSE(PopUpComposer::popupMap().contains("exitAd")) << "a blank picture is never cached";
    renderer().restoreContext();

    auto content = engine::Entity::create("content");
    const TexturePtr drawn = PopUpComposer::getExitAdTexture(*content);
    // The first texture is still held by the test, so its address cannot be reused and the
    // comparison proves that a new one was made.
    EXPECT_NE(drawn, whileLost);
    EXPECT_EQ(PopUpComposer::popupMap().at("exitAd"), drawn);
    const auto image = pixels(drawn);
    // An opaque centre shows that the second picture was really drawn and is not another blank
    // one.
    EXPECT_EQ(image.pixel(image.width() / 2, image.height() / 2).a, 255);
}

TEST_F(PopUpComposerTest, ScreenshotsOfTheWorldFullPopupAndAHeaderPopupWithATitle) {
    game()
        .root()
        .addChild(engine::Entity::create("bg"))
        .emplace<engine::FillSprite>(engine::Color{70, 160, 120, 255}, 540.0f, 960.0f);
    auto content = engine::Entity::create("content");
    const TexturePtr worldFull = PopUpComposer::getWorldIsFullTexture(*content);
    // Positions below are in layout units, while the stage may be smaller. The scale sits on the
    // common parent, so both popups shrink together and their own coordinates stay unscaled.
    const float scale =
        static_cast<float>(game().engine().stage().width()) / static_cast<float>(Consts::WIDTH);
    engine::Entity& view = game().root().addChild(engine::Entity::create("view"));
    view.emplace<engine::Sprite>().setScale(scale);
    {
        auto popup = engine::Entity::create("popup");
        popup->emplace<engine::ImageSprite>(worldFull).setXY(
            static_cast<float>(Consts::WIDTH - worldFull->width()) / 2.0f, 10);
        popup->addChild(std::move(content));
        view.addChild(std::move(popup));
    }
    {
        // The height is scaled and truncated by the caller, because the create methods take layout
        // units, not design pixels.
        auto header = PopUpComposer::createHeaderPopup(static_cast<int>(520 * Consts::SIZE_MULTIPLIER));
        auto popup = engine::Entity::create("header");
        popup->emplace<engine::ImageSprite>(header).setXY(
            static_cast<float>(Consts::WIDTH - header->width()) / 2.0f,
            static_cast<float>(Consts::HEIGHT) * 0.62f);
        popup->addChild(PopUpComposer::createPopUpTitle("EXIT?", px(330), px(65)));
        view.addChild(std::move(popup));
    }
    game().frames(1);
    // Taken after a frame has run with both popups in the tree, so the pixel check below sees them
    // drawn.
    const engine::Image shot = game().screenshot();
    writeScreenshot("popup-composer");
    // The popup's cream body lies over the green background between the texts and the crowd.
    const auto body =
        shot.pixel(270, static_cast<int>((10 + static_cast<float>(worldFull->height()) * 0.62f) * scale));
    // The background has red 70 and blue 120, so these limits fail if the popup is missing at that
    // point. The sample lies 62% down the picture: with a height of 1000 and a scale of 0.5 the
    // row is (10 + 620) * 0.5 = 315.
    EXPECT_GT(body.r, 220);
    EXPECT_GT(body.b, 200);
}

}  // namespace
}  // namespace plimora
