// The encyclopedia on the booted play scene: pages locked until their level is reached or their super
// creature revealed, the arrows and swipes at the ends, the tabs, the slides and the disposal of the
// pages they replace, and the rebuild at each opening.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/Popup.h"
#include "common/PopupManager.h"
#include "engine/Entity.h"
#include "engine/ImageSprite.h"
#include "engine/TextSprite.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/SuperCreature.h"
#include "game/TopBar.h"
#include "game/Wiki.h"
#include "support/game/GameBoot.h"
#include "support/game/GameBootTest.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {
namespace {

using Json = platform::Json;

// Drives the encyclopedia on a booted play scene through taps, swipes and direct calls, then reads
// back the page that is current. The document is filled before the scene starts, open() shows the
// popup, and the helpers find sprites, texts and pictures by entity name inside the current page.
// Pages slide in over time, so a test advances the clock before it reads a resting position or
// counts the pages left. The tabs named in page reports gather in one vector, which a test clears
// before the steps it wants to count.
class WikiTest : public support::GameBootTest {
  protected:
    void SetUp() override {
        GameBootTest::SetUp();
        // Hooked up before the scene starts, so reports made while it is being built are caught
        // too. A report without a tab shows up as "?" in the list instead of throwing.
        GameContext::services.reportEvent = [this](const std::string& name, const Json& params) {
            if (name == "wiki_page_show") tabs.push_back(params.value("tab", std::string("?")));
        };
        doc()["gotFirstEgg"] = true;
        doc()["lastCoinsAddedAt"] = game().wallClock().seconds();
        // Levels count from 0, so 2 leaves the pages 0, 1 and 2 open and makes 3 the first locked
        // one.
        doc()["maxCreatureLevelReached"] = 2;
        boot_->startPlayScene();
        game().frames(2);
        // The swipe distances are given as shares of the wiki's width and are added to view
        // positions, so they need one layout unit to be one stage pixel.
        game().setDesignMapping(1);
    }

    // The second after show() lets the opening finish before a test taps anything. The wiki must
    // then be the one open popup, since another could take the taps.
    Wiki& open() {
        Wiki* wiki = GameScene::wiki();
        EXPECT_NE(wiki, nullptr);
        wiki->popup->show();
        game().advanceSeconds(1);
        EXPECT_EQ(openIds(), std::vector<std::string>{"wiki"});
        return *wiki;
    }
    static std::vector<std::string> openIds() {
        std::vector<std::string> ids;
        for (Popup* p : PopupManager::current()) ids.push_back(p->id);
        return ids;
    }
    static std::string text(const Wiki& wiki, const char* name) {
        engine::Entity* page = wiki.currentPage();
        engine::Entity* found = page ? page->findChild(name) : nullptr;
        auto* t = found ? dynamic_cast<engine::TextSprite*>(found->sprite()) : nullptr;
        return t ? t->text() : "<none>";
    }
    // Gives the bare texture pointer, because the tests ask whether two pictures are the same
    // texture and do not look at pixels. Null means that there is no page or no picture on it.
    static const engine::Texture* pictureOf(const Wiki& wiki) {
        engine::Entity* page = wiki.currentPage();
        engine::Entity* found = page ? page->findChild("wiki_picture") : nullptr;
        auto* image = found ? dynamic_cast<engine::ImageSprite*>(found->sprite()) : nullptr;
        return image ? image->texture().get() : nullptr;
    }
    static const engine::Texture* mainPicture(const char* name) {
        return GameContext::atlas->getTexture(name).get();
    }
    // The expected words come from the configuration, so editing a creature's texts there does not
    // break the tests.
    static std::string creatureText(int level, const char* key) {
        return GameContext::gCreaturesConfig()[static_cast<std::size_t>(level)][key].get<std::string>();
    }
    engine::Sprite& sprite(std::string_view name) {
        engine::Sprite* found = game().require(name).sprite();
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // Goes through the input path: the sprite's centre is turned into view coordinates and pressed
    // there, so the button has to be where it is drawn.
    void tap(std::string_view name) {
        const engine::Sprite& s = sprite(name);
        game().tap(s.localToView({s.naturalWidth() / 2, s.naturalHeight() / 2}));
    }
    // Starts in the middle of the width at 45 % of the height. A positive dx drags to the right,
    // towards the previous page, and a negative one towards the next. The half second afterwards
    // outlasts the slide.
    void swipe(const Wiki& wiki, float dx) {
        const engine::Vec2 from = wiki.localToView({wiki.naturalWidth() / 2, wiki.naturalHeight() * 0.45f});
        game().swipe(from, {from.x + dx, from.y});
        game().advanceSeconds(0.5);
    }
    // Counts all children of the holder, so the current page and any replaced pages still sliding
    // out are included. At rest the answer is 1.
    static std::size_t pagesIn(const Wiki& wiki) {
        engine::Entity* page = wiki.currentPage();
        return page ? page->parent()->childCount() : 0;
    }
    static void shot(const char* file, support::HeadlessGame& g) {
        // Without the environment variable no picture is written, and the tests check the same
        // things either way.
        if (const char* dir = std::getenv("PLIMORA_SCREENSHOT_DIR"))
            g.screenshot(std::filesystem::path(dir) / file);
    }

    std::vector<std::string> tabs;
};

TEST_F(WikiTest, CreaturePagesAreLockedAboveTheHighestLevelReachedUntilReopened) {
    Wiki& wiki = open();
    EXPECT_TRUE(wiki.isVedoroTab());
    EXPECT_EQ(wiki.currentCreatureIndex(), 2) << "built at the highest level reached";
    EXPECT_EQ(text(wiki, "wiki_name"), creatureText(2, "display_name"));
    EXPECT_EQ(text(wiki, "wiki_fact"), creatureText(2, "wiki_fact"));
    EXPECT_EQ(text(wiki, "wiki_income"), "2.52 / sec");
    EXPECT_NE(pictureOf(wiki), nullptr);
    EXPECT_NE(pictureOf(wiki), mainPicture("Pobbopedia_unknown"));
    shot("wiki_unlocked.png", game());

    tap("wiki_next");
    game().advanceSeconds(0.5);
    EXPECT_EQ(wiki.currentCreatureIndex(), 3);
    EXPECT_EQ(text(wiki, "wiki_name"), "???");
    EXPECT_EQ(text(wiki, "wiki_income"), "??? / sec");
    EXPECT_EQ(text(wiki, "wiki_fact"), Wiki::UNKNOWN_FACT);
    EXPECT_EQ(pictureOf(wiki), mainPicture("Pobbopedia_unknown"));
    shot("wiki_locked.png", game());

    // Reached while the page stands: it stays as built until the encyclopedia opens again.
    doc()["maxCreatureLevelReached"] = 3;
    EXPECT_EQ(text(wiki, "wiki_name"), "???");
    wiki.popup->close();
    game().advanceSeconds(1);
    // The reference taken at the first opening is read again below, because closing and reopening
    // keep the same wiki object.
    open();
    EXPECT_EQ(wiki.currentCreatureIndex(), 3);
    EXPECT_EQ(text(wiki, "wiki_name"), creatureText(3, "display_name"));
    EXPECT_EQ(pagesIn(wiki), 1u) << "the opening rebuilds the page in place";
}

TEST_F(WikiTest, TheArrowsAndSwipesStopAtBothEnds) {
    Wiki& wiki = open();
    const int last = static_cast<int>(GameContext::gCreaturesConfig().size()) - 1;
    const float w = wiki.naturalWidth();
    // Fatal, because the 5 % and 8 % swipes below would land on other distances if a layout unit
    // were not one pixel.
    ASSERT_NEAR(wiki.localToView({w, 0}).x - wiki.localToView({0, 0}).x, w, 0.01f)
        << "stage pixels and layout units agree at this size";

    wiki.showCreature(0);
    game().advanceSeconds(0.5);
    EXPECT_FALSE(sprite("wiki_back").visible());
    EXPECT_TRUE(sprite("wiki_next").visible());
    swipe(wiki, 0.2f * w);
    EXPECT_EQ(wiki.currentCreatureIndex(), 0) << "nothing before the first level";

    // A swipe of exactly 5 % of the width does not turn the page; a longer one does.
    swipe(wiki, -0.05f * w);
    EXPECT_EQ(wiki.currentCreatureIndex(), 0);
    swipe(wiki, -0.08f * w);
    EXPECT_EQ(wiki.currentCreatureIndex(), 1);
    swipe(wiki, 0.08f * w);
    EXPECT_EQ(wiki.currentCreatureIndex(), 0);

    wiki.showCreature(last);
    game().advanceSeconds(0.5);
    EXPECT_TRUE(sprite("wiki_back").visible());
    EXPECT_FALSE(sprite("wiki_next").visible());
    swipe(wiki, -0.2f * w);
    EXPECT_EQ(wiki.currentCreatureIndex(), last) << "nothing after the last level";
    EXPECT_EQ(text(wiki, "wiki_name"), "???") << "every configured level can be browsed";

    // The same on the super-creatures tab.
    const int lastSuper = static_cast<int>(SuperCreature::creatures().size()) - 1;
    // The super tab starts at its first creature, so the back arrow is hidden without any paging.
    tap("wiki_tab_super");
    EXPECT_FALSE(wiki.isVedoroTab());
    EXPECT_FALSE(sprite("wiki_back").visible());
    swipe(wiki, 0.2f * w);
    EXPECT_EQ(wiki.currentSuperCreatureIndex(), 0);
    wiki.showSuperCreature(lastSuper);
    game().advanceSeconds(0.5);
    EXPECT_FALSE(sprite("wiki_next").visible());
    swipe(wiki, -0.2f * w);
    EXPECT_EQ(wiki.currentSuperCreatureIndex(), lastSuper);
}

TEST_F(WikiTest, SuperCreaturePagesAreLockedUntilRevealed) {
    Wiki& wiki = open();
    tap("wiki_tab_super");
    ASSERT_EQ(wiki.currentSuperCreatureIndex(), 0);
    SuperCreature& first = *SuperCreature::creatures()[0];
    ASSERT_FALSE(first.isRevealed.get());
    EXPECT_EQ(text(wiki, "wiki_super_name"), "Name: ???");
    EXPECT_EQ(text(wiki, "wiki_super_level"), "Level: ???");
    EXPECT_EQ(text(wiki, "wiki_super_charge"), "Charge: ????");
    EXPECT_EQ(text(wiki, "wiki_super_active"), "Active: ????");
    EXPECT_EQ(text(wiki, "wiki_fact"), Wiki::UNKNOWN_FACT);
    EXPECT_EQ(pictureOf(wiki), mainPicture("Pobbopedia_unknown_super"));

    // Revealed but not bought: the real page.
    first.reveal();
    // The tab is tapped although it is already shown, so the page read next is one built after the
    // reveal.
    tap("wiki_tab_super");
    EXPECT_FALSE(first.isBought.get());
    EXPECT_EQ(text(wiki, "wiki_super_name"), "Name: " + first.name());
    EXPECT_EQ(text(wiki, "wiki_super_level"), "Level: 1");
    EXPECT_EQ(text(wiki, "wiki_super_charge"), "Charge: " + Wiki::chargeTimeText(first.cooldown()));
    EXPECT_EQ(text(wiki, "wiki_super_active"), "Active: " + Wiki::activeTimeText(first.duration()));
    EXPECT_EQ(text(wiki, "wiki_fact"), first.wikiFact());
    EXPECT_EQ(pictureOf(wiki), GameContext::atlas->getTexture(first.image()).get());
}

TEST(WikiClockText, ClockTextsKeepTheirWholeLeadingUnit) {
    struct Case {
        double seconds;
        const char* charge;
        const char* active;
    };
    // The charge text counts hours and minutes, the active text minutes and seconds, and both drop
    // what is left over. So 5400 s is 1 h 30 min or 90 min 0 s, and 59.9 s gives 0:59. The leading
    // number does not wrap at 24 or 60. Negative and not-a-number input read as zero.
    const Case cases[] = {
        {90, "0:01 h", "1:30 m"},
        {5400, "1:30 h", "90:00 m"},
        // A day and an hour is not one hour; 61 minutes is not one.
        {25 * 3600, "25:00 h", "1500:00 m"},
        {61 * 60, "1:01 h", "61:00 m"},
        {59.9, "0:00 h", "0:59 m"},
        {-5, "0:00 h", "0:00 m"},
        {std::nan(""), "0:00 h", "0:00 m"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Wiki::chargeTimeText(c.seconds), c.charge) << c.seconds;
        EXPECT_EQ(Wiki::activeTimeText(c.seconds), c.active) << c.seconds;
    }
}

TEST_F(WikiTest, PagesSlideInFromTheSideAndTheReplacedOnesGoAfterTheSlide) {
    Wiki& wiki = open();
    const float w = wiki.naturalWidth();
    tap("wiki_back");
    engine::Entity* page = wiki.currentPage();
    ASSERT_NE(page, nullptr);
    // Read straight after the tap, while the new page has covered less than half of its way in.
    EXPECT_LT(page->sprite()->x.get(), -0.5f * w) << "a lower level comes in from the left";
    tap("wiki_back");
    // The current page and the two it pushed out make three, since the clock is not advanced
    // between the presses.
    EXPECT_EQ(pagesIn(wiki), 3u) << "two presses within the slide: both replaced pages still slide";
    game().advanceSeconds(0.35);
    EXPECT_EQ(pagesIn(wiki), 1u) << "each replaced page goes 300 ms after it was replaced";
    EXPECT_EQ(wiki.currentCreatureIndex(), 0);
    EXPECT_FLOAT_EQ(wiki.currentPage()->sprite()->x.get(), 0);

    // A new level shown from the other tab: the creatures tab comes back and its page slides in from the
    // right into the emptied holder.
    tap("wiki_tab_super");
    EXPECT_FALSE(wiki.isVedoroTab());
    // A tab switch leaves one page at once, unlike an arrow press, which keeps the old page until
    // its slide is over.
    EXPECT_EQ(pagesIn(wiki), 1u);
    wiki.showCreature(2);
    EXPECT_TRUE(wiki.isVedoroTab());
    EXPECT_EQ(pagesIn(wiki), 1u);
    // No time has passed since the call, so the page still stands exactly one width to the right.
    EXPECT_FLOAT_EQ(wiki.currentPage()->sprite()->x.get(), w);
    game().advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(wiki.currentPage()->sprite()->x.get(), 0);

    // Closing keeps the whole encyclopedia; a page replaced just before the close is still disposed.
    tap("wiki_back");
    // The close follows the arrow press directly, so the replaced page's 300 ms run out while the
    // popup is closing.
    tap("wiki_close");
    game().advanceSeconds(1);
    EXPECT_TRUE(openIds().empty());
    EXPECT_EQ(pagesIn(wiki), 1u);
    EXPECT_EQ(GameScene::wiki(), &wiki);
}

TEST_F(WikiTest, TheTopBarOpensItAndEveryPageChangeIsReported) {
    // Drops what was reported while the scene started, leaving just what the button causes.
    tabs.clear();
    tap("wiki_button");
    game().advanceSeconds(1);
    ASSERT_EQ(openIds(), std::vector<std::string>{"wiki"});
    Wiki& wiki = *GameScene::wiki();
    EXPECT_EQ(tabs, (std::vector<std::string>{"vedoro", "vedoro"})) << "built, then opened";
    tabs.clear();
    tap("wiki_tab_super");
    tap("wiki_next");
    tap("wiki_tab_vedoro");
    // Paging within a tab reports that tab again, which is why three taps give three entries.
    EXPECT_EQ(tabs, (std::vector<std::string>{"superpobbos", "superpobbos", "vedoro"}));
    EXPECT_EQ(wiki.currentCreatureIndex(), 2) << "the tab shows the page it showed last";
    // The two tabs keep their own index: paging the super tab to 1 leaves the creature index at 2.
    EXPECT_EQ(wiki.currentSuperCreatureIndex(), 1);
    // The back key closes it as any popup that is not a dialog.
    game().back();
    game().advanceSeconds(1);
    EXPECT_TRUE(openIds().empty());
}

}  // namespace
}  // namespace plimora
