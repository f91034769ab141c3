// Every popup and panel the booted game shows, opened as a player opens it: each text's drawn glyphs lie
// inside every picture it stands on, clear of the buttons it is not part of, and nothing drawn later
// covers them. A new text that overflows its panel fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/Button.h"
#include "common/Popup.h"
#include "common/PopupManager.h"
#include "common/inAppPurchases/InAppPurchases.h"
#include "core/Signal.h"
#include "engine/Entity.h"
#include "engine/Image.h"
#include "engine/ImageSprite.h"
#include "engine/TextSprite.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/IncentivizedAd.h"
#include "game/LevelStepper.h"
#include "game/LoadGameStateScene.h"
#include "game/Main.h"
#include "game/NotificationController.h"
#include "game/PresentSpecial.h"
#include "game/RateMe.h"
#include "game/RemainsPopup.h"
#include "game/RichPopup.h"
#include "game/SuperCreature.h"
#include "game/TopBar.h"
#include "game/World.h"
#include "game/store/CreaturesStore.h"
#include "game/store/CreaturesStoreItem.h"
#include "game/store/PurchaseItem.h"
#include "game/store/PurchasesController.h"
#include "support/game/GameBoot.h"
#include "support/game/GameBootTest.h"
#include "support/game/SimulatedAds.h"

namespace plimora {
namespace {

using Json = platform::Json;

struct Box {
    float left = std::numeric_limits<float>::max(), top = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest(), bottom = std::numeric_limits<float>::lowest();

    [[nodiscard]] bool empty() const { return right <= left || bottom <= top; }
    void add(engine::Vec2 p) {
        left = std::min(left, p.x), top = std::min(top, p.y);
        right = std::max(right, p.x), bottom = std::max(bottom, p.y);
    }
    [[nodiscard]] bool inside(const Box& o, float slack) const {
        return left >= o.left - slack && right <= o.right + slack && top >= o.top - slack &&
               bottom <= o.bottom + slack;
    }
    [[nodiscard]] bool overlaps(const Box& o, float slack) const {
        return left < o.right - slack && o.left < right - slack && top < o.bottom - slack &&
               o.top < bottom - slack;
    }
    [[nodiscard]] std::string str() const {
        std::ostringstream s;
        s << "[" << left << "," << top << " - " << right << "," << bottom << "]";
        return s.str();
    }
};

// A local box of a sprite in view pixels.
Box viewBox(const engine::Sprite& sprite, float x0, float y0, float x1, float y1) {
    Box b;
    for (const engine::Vec2 p : {engine::Vec2{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}})
        b.add(sprite.localToView(p));
    return b;
}
Box naturalBox(const engine::Sprite& s) { return viewBox(s, 0, 0, s.naturalWidth(), s.naturalHeight()); }

// Where the glyphs are drawn, not the text's advance box: what a player sees touch an edge.
Box inkBox(const engine::TextSprite& text) {
    Box local;
    for (const engine::PlacedGlyph& g : text.layout().glyphs) {
        if (!g.glyph || !g.glyph->page || g.glyph->width <= 0) continue;
        local.add({g.x, g.y});
        local.add({g.x + static_cast<float>(g.glyph->width), g.y + static_cast<float>(g.glyph->height)});
    }
    if (local.empty()) return local;
    return viewBox(text, local.left, local.top, local.right, local.bottom);
}

bool shown(const engine::Entity& entity) {
    for (const engine::Entity* e = &entity; e; e = e->parent())
        if (const engine::Sprite* s = e->sprite(); s && (!s->visible() || s->alpha.get() <= 0.01f))
            return false;
    return true;
}

bool isAncestor(const engine::Entity& maybe, const engine::Entity& of) {
    for (const engine::Entity* e = of.parent(); e; e = e->parent())
        if (e == &maybe) return true;
    return false;
}

// The draw order: an entity's sprite, then its children in order.
void drawOrder(engine::Entity& entity, std::vector<engine::Entity*>& out) {
    out.push_back(&entity);
    for (engine::Entity* child : entity.children()) drawOrder(*child, out);
}

std::string label(const engine::Entity& e) {
    std::string path;
    for (const engine::Entity* p = &e; p; p = p->parent()) path.insert(0, "/" + p->name());
    return path;
}

// Close crosses are plain pictures that take presses; they count as buttons.
bool isButton(const engine::Entity& e) {
    return dynamic_cast<const Button*>(e.sprite()) != nullptr || e.name().find("close") != std::string::npos;
}

// The cream body of a header frame is drawn into its picture, so no sprite of it can be seen covering a
// title: the shown pixels tell. Its light cream, not the band's purple or the title's lilac.
bool isBodyCream(engine::Color c) { return c.r > 200 && c.g > 200 && c.b > 200; }

// View pixels -> the window's pixels, as a tap or a screenshot has them.
engine::Vec2 windowPoint(engine::Vec2 view) {
    const auto scale = static_cast<float>(Main::scale);
    return {(view.x - static_cast<float>(Consts::VIEWPORT_OFFSET_X)) / scale, view.y / scale};
}

// Texts keep a few design pixels from their panel's edges and from buttons, so none of them touches.
// With a header frame, the shown picture under each title and a few pixels below it is the band's.
std::vector<std::string> fitFaults(engine::Entity& popup, const engine::Image* headerFrameShot) {
    const float design = static_cast<float>(Consts::SIZE_MULTIPLIER * Main::scale);
    const float slack = -4 * design;
    std::vector<engine::Entity*> order;
    drawOrder(popup, order);
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < order.size(); ++i) {
        auto* text = dynamic_cast<engine::TextSprite*>(order[i]->sprite());
        if (!text || !shown(*order[i])) continue;
        const Box ink = inkBox(*text);
        if (ink.empty()) continue;
        const std::string what = "\"" + text->text() + "\" " + ink.str();
        // Scrolled out of its list along the scroll: not shown, or cut by the list's edge by design.
        bool scrolledAway = false;
        for (const engine::Entity* a = order[i]->parent(); a && !scrolledAway; a = a->parent()) {
            const engine::Sprite* s = a->sprite();
            if (!s || !s->clip()) continue;
            const engine::Rect c = *s->clip();
            const Box clip = viewBox(*s, c.x, c.y, c.x + c.width, c.y + c.height);
            scrolledAway = ink.top < clip.top || ink.bottom > clip.bottom;
            if (!scrolledAway && (ink.left < clip.left || ink.right > clip.right))
                faults.push_back(what + " is cut by the list's side " + clip.str());
        }
        if (scrolledAway) continue;
        for (const engine::Entity* a = order[i]->parent(); a; a = a->parent()) {
            const auto* picture = dynamic_cast<const engine::ImageSprite*>(a->sprite());
            if (!picture || isButton(*a) || picture->naturalWidth() <= 0) continue;
            const Box panel = naturalBox(*picture);
            if (!ink.inside(panel, slack))
                faults.push_back(what + " leaves " + label(*a) + " " + panel.str());
        }
        // Texts that start within the band's height are the titles.
        constexpr float kBandPx = 186;
        const float bandBottom = naturalBox(*popup.sprite()).top + kBandPx * design;
        if (headerFrameShot && ink.top < bandBottom) {
            const engine::Vec2 from = windowPoint({ink.left, ink.top});
            const engine::Vec2 to = windowPoint({ink.right, ink.bottom - slack});
            int cream = 0;
            for (int y = static_cast<int>(from.y); y <= static_cast<int>(to.y); ++y)
                for (int x = static_cast<int>(from.x); x <= static_cast<int>(to.x); ++x)
                    cream += isBodyCream(headerFrameShot->pixel(x, y)) ? 1 : 0;
            if (cream > 0)
                faults.push_back(what + " stands on the cream body, not on the title band (" +
                                 std::to_string(cream) + " px)");
        }
        for (std::size_t j = 0; j < order.size(); ++j) {
            engine::Entity& other = *order[j];
            if (j == i || isAncestor(other, *order[i]) || !shown(other)) continue;
            const engine::Sprite* s = other.sprite();
            if (!s || s->naturalWidth() <= 0) continue;
            const bool button = isButton(other);
            const bool drawnOver =
                j > i && dynamic_cast<const engine::ImageSprite*>(s) && !isAncestor(*order[i], other);
            if (!button && !drawnOver) continue;
            if (button && isAncestor(other, *order[i])) continue;
            if (ink.overlaps(naturalBox(*s), slack))
                faults.push_back(what + (button ? " touches the button " : " is covered by ") + label(other));
        }
    }
    return faults;
}

class PopupTextFitTest : public support::GameBootTest {
  protected:
    void SetUp() override {
        GameBootTest::SetUp();
        ads_ = std::make_unique<support::SimulatedAds>(game());
        doc()["gotFirstEgg"] = true;
        doc()["lastCoinsAddedAt"] = game().wallClock().seconds();
        doc()["isFirstBuyTutorialDone"] = true;
        // A player some way into the first world: creatures on sale, a locked row, a super creature shown.
        doc()["maxCreatureLevelReached"] = 4;
        GameContext::maxCreatureLevelReached.set(4);
        doc()["coins"] = 5000;
        doc()["stars"] = 300;
        doc()["worlds"] = Json::array({World::emptyRecord(), World::emptyRecord()});
        boot_->startPlayScene();
        game().frames(2);
    }
    void TearDown() override {
        PopupManager::instance()->clear(true);
        game().frames(2);
        restoreScreen_.reset();
        ads_.reset();
        GameBootTest::TearDown();
    }

  public:
    using GameBootTest::game;
    void tapMiddle(const engine::Sprite& sprite) {
        const engine::Vec2 v = sprite.localToView({sprite.naturalWidth() / 2, sprite.naturalHeight() / 2});
        const auto scale = static_cast<float>(Main::scale);
        game().tap({(v.x - static_cast<float>(Consts::VIEWPORT_OFFSET_X)) / scale, v.y / scale});
    }
    static Popup* popup(std::string_view id) {
        for (Popup* p : PopupManager::current())
            if (p->id == id) return p;
        return nullptr;
    }

    support::SimulatedAds& ads() { return *ads_; }
    // Opens a special present of the shown world as a player does: a long press on it.
    PresentSpecial& openPresent(int perk, double y = 0.5) {
        World& world = *GameScene::currentWorld();
        PresentSpecial* present = world.addSpecialPresent(0.3 + 0.2 * perk, y, perk, 0, false);
        game().frames(2);
        const engine::Vec2 middle =
            present->localToView({present->naturalWidth() / 2, present->naturalHeight() / 2});
        game().press(middle);
        game().advanceSeconds(0.6);
        game().release(middle);
        game().advanceSeconds(0.5);
        return *present;
    }
    // The present's video watched: its outcome popup, the claim or the exit-ad question.
    void watchPresentVideo(int perk, double y = 0.65) {
        // The video of the row before has been shown: the next one has to come first.
        static_cast<void>(IncentivizedAd::isAvailable(PresentSpecial::kAdPlace));
        game().advanceSeconds(3);
        PresentSpecial& present = openPresent(perk, y);
        ASSERT_NE(present.watchAdBtn.get(), nullptr);
        tapMiddle(*present.watchAdBtn);
        for (int i = 0; i < 120 && !popup("incentivized"); ++i) game().advanceSeconds(0.05);
    }
    // The restore screen as the first scene shows it; it stays off the tree, the popups are the game's.
    // Until the question has opened: a tap during its opening falls on the half-drawn dialog.
    void openRestoreScreen() {
        restoreScreen_ = LoadGameStateScene::create(boot_->context(), "fit");
        game().advanceSeconds(LoadGameStateScene::FIRST_DIALOG_DELAY.count() / 1000.0 + 1);
    }
    // A button of the question on top, the next question opened.
    void tapRestoreButton(const char* name) {
        Popup* top = PopupManager::instance()->topPopup();
        ASSERT_NE(top, nullptr);
        engine::Entity* button = top->entity()->findChild(name);
        ASSERT_NE(button, nullptr) << "no " << name << " on the question";
        tapMiddle(*button->sprite());
        game().advanceSeconds(1.5);
    }
    // Once the toast before has gone: queued, it slides in and stands in place.
    void showToast(const std::function<void()>& queue) {
        for (int i = 0; i < 400 && NotificationController::isAnimating; ++i) game().advanceSeconds(0.05);
        bool inPlace = false;
        const core::ScopedConnection standing =
            NotificationController::shown.connect([&inPlace](engine::Sprite*) { inPlace = true; });
        queue();
        for (int i = 0; i < 100 && !inPlace; ++i) game().advanceSeconds(0.05);
        ASSERT_TRUE(inPlace) << "the toast did not slide in";
    }

  private:
    std::unique_ptr<support::SimulatedAds> ads_;
    engine::EntityPtr restoreScreen_;
};

struct Screen {
    const char* name;
    const char* shows;  // a text the screen shows, so that a row cannot check another screen; "" for none
    std::function<void(PopupTextFitTest&)> open;
    bool headerFrame = false;  // stands on the purple frame with a title band
    double settle = 1;         // seconds until every text is in
    // The panel to check; the top popup unless given (the toasts are no popups).
    std::function<engine::Entity*()> panel = {};
};

engine::Entity* shownToast() {
    engine::Sprite* toast = NotificationController::currentNotification;
    return toast ? toast->owner() : nullptr;
}

TEST_F(PopupTextFitTest, EveryTextStaysInsideItsPanelAndClearOfButtonsAndOtherPictures) {
    const std::vector<Screen> screens = {
        {"creature_store", "STORE", [](auto& t) { t.tapMiddle(*GameScene::topBar->creaturesStoreBtn); },
         true},
        {"super_creature_store", "SUPER VEDORO",
         [](auto& t) { t.tapMiddle(*t.game().require("super_creature_store_button").sprite()); }, true},
        {"encyclopedia", "Roary the Lion",
         [](auto& t) { t.tapMiddle(*t.game().require("wiki_button").sprite()); }},
        {"achievements", "ACHIEVEMENTS",
         [](auto& t) { t.tapMiddle(*t.game().require("achievements_button").sprite()); }, true},
        {"super_creature_store_bought", "Upgrade!",
         [](auto& t) {
             SuperCreature& first =
                 *SuperCreature::creatures().at(1);  // the faster eggs: the longest upgrade line
             first.reveal();
             first.buy();
             t.tapMiddle(*t.game().require("super_creature_store_button").sprite());
         },
         true},
        {"sound_menu", "SOUND", [](auto& t) { t.tapMiddle(*t.game().require("settings_button").sprite()); },
         true},
        {"exit", "EXIT?", [](auto& t) { t.game().back(); }, true},
        {"not_enough_stars", "OOPS!",
         [](auto&) {
             // The star packs on sale, as the start-up lists them on a phone with billing.
             InAppPurchases::init(ConfigValue::member(GameContext::gConfig(), "in_app_purchases"));
             GameScene::topBar->showNoMoneyPopup();
         },
         true},
        {"star_pack_claim", "GET STARS!",
         [](auto&) {
             InAppPurchaseConfig product;
             product.id = "stars_pack_2";
             for (const Json& p : GameContext::gConfig()["in_app_purchases"])
                 if (p.value("id", "") == product.id) product.entry = p;
             PurchasesController::showPopup(product);
         }},
        {"world_full", "NO ROOM!", [](auto&) { GameScene::showNextWorldIsFull(); }, true},
        {"welcome_back", "YOU'RE RICH!", [](auto&) { RichPopup::show(123456); }, true},
        {"rate", "", [](auto&) { RateMe::showPopup(true); }},
        {"feedback", "THANKS!", [](auto&) { RateMe::showFeedbackPopup(true); }, true},
        {"creature_claim", "GET YOUR VEDORO!",
         [](auto& t) {
             CreaturesStore& store = *GameScene::creaturesStore();
             t.tapMiddle(*GameScene::topBar->creaturesStoreBtn);
             t.game().advanceSeconds(0.5);
             ASSERT_NE(store.adItem, nullptr);
             store.scrollTo(store.adItem->y.get() - store.clipHeight() / 3);
             t.game().frames(1);
             t.tapMiddle(*store.adItem->viewAdClickable);
             for (int i = 0; i < 80 && !popup("incentivized"); ++i) t.game().advanceSeconds(0.05);
         }},
        {"achievements_partly_reached", "3 / 45",
         [](auto& t) {
             GameContext::gameState["mergeCount"] = 3;
             GameContext::gameState["presentsOpenedCount"] = 2;
             t.game().advanceSeconds(1.5);
             t.tapMiddle(*t.game().require("achievements_button").sprite());
         },
         true},
        {"level_up", "", [](auto&) { LevelStepper::levelUp(); }, false, 2.5},
        {"level_up_super_creature", "Kappatron joins you!",
         [](auto&) {
             LevelStepper::set_currentIndex(2);  // completing it brings the first super creature
             LevelStepper::levelUp();
         },
         false, 3},
        {"time_remaining", "READY!",
         [](auto&) {
             SuperCreature& creature = *SuperCreature::creatures().at(1);
             creature.reveal();
             creature.buy();
             RemainsPopup::newReadyIn(creature);
         }},
        {"faster_eggs_offer", "FASTER EGGS!",
         [](auto&) {
             GameContext::gameState["maxCreatureLevelReached"] = Consts::HALF_TIME_EGGS_LEVEL;
             GameContext::maxCreatureLevelReached.set(Consts::HALF_TIME_EGGS_LEVEL);
             GameScene::creaturesStore()->checkHalfTimeEggItem();
         },
         true},
        {"present_creature_offer", "GET A VEDORO!",
         [](auto& t) { t.openPresent(PresentSpecial::kPerkCreature); }},
        {"present_stars_offer", "WATCH AN AD TO GET ALL OF",
         [](auto& t) { t.openPresent(PresentSpecial::kPerkStars); }},
        {"present_refill_offer", "WATCH AN AD TO CHARGE",
         [](auto& t) { t.openPresent(PresentSpecial::kPerkRefill); }},
        {"present_creature_claim", "GET YOUR VEDORO!",
         [](auto& t) { t.watchPresentVideo(PresentSpecial::kPerkCreature); }},
        {"present_stars_claim", "Claim stars!",
         [](auto& t) { t.watchPresentVideo(PresentSpecial::kPerkStars); }},
        {"present_refill_claim", "A FULL CHARGE",
         [](auto& t) { t.watchPresentVideo(PresentSpecial::kPerkRefill); }},
        {"video_cut_short", "YOU HAVE TO WATCH THE",
         [](auto& t) {
             t.ads().rewarded().show = platform::AdShowOutcome::ClosedEarly;
             t.watchPresentVideo(PresentSpecial::kPerkStars, 0.8);
             t.ads().rewarded().show = platform::AdShowOutcome::Watched;
         }},
        {"congratulations", "CONGRATULATIONS!", [](auto&) { GameScene::showNoMoreCreatures(); }},
        {"toast_new_creature", "NEW VEDORO UNLOCKED:",
         [](auto& t) { t.showToast([] { NotificationController::showNewCreature(4); }); }, false, 0.1,
         shownToast},
        {"toast_achievement", "UNLOCKED",
         [](auto& t) { t.showToast([] { NotificationController::showAchievement("merge_10"); }); }, false,
         0.1, shownToast},
        {"toast_new_achievements", "NEW ACHIEVEMENTS",
         [](auto& t) { t.showToast([] { NotificationController::showNewAchievements("merge_10"); }); }, false,
         0.1, shownToast},
        // The restore screen's questions come last: answering them leaves the play scene's world.
        {"restore_already_played", "PLAYED PLIMORA!", [](auto& t) { t.openRestoreScreen(); }},
        {"restore_are_you_sure", "ARE YOU SURE?",
         [](auto& t) {
             t.openRestoreScreen();
             t.tapRestoreButton("new_game");
         }},
        {"restore_no_internet", "ERROR LOADING",
         [](auto& t) {
             t.openRestoreScreen();
             t.tapRestoreButton("continue");
         }},
    };
    const char* dir = std::getenv("PLIMORA_SCREENSHOT_DIR");
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        PopupManager::instance()->clear(true);
        game().frames(2);
        screen.open(*this);
        game().advanceSeconds(screen.settle);
        engine::Entity* panel = nullptr;
        if (screen.panel) {
            panel = screen.panel();
        } else if (Popup* top = PopupManager::instance()->topPopup()) {
            panel = top->entity();
        }
        if (!panel) {
            ADD_FAILURE() << "nothing opened";
            continue;
        }
        const engine::Image shot = game().screenshot();
        if (dir) shot.savePng(std::filesystem::path(dir) / (std::string("fit_") + screen.name + ".png"));
        if (*screen.shows) {
            std::vector<engine::Entity*> order;
            drawOrder(*panel, order);
            const bool found = std::any_of(order.begin(), order.end(), [&](const engine::Entity* e) {
                const auto* text = dynamic_cast<const engine::TextSprite*>(e->sprite());
                return text && shown(*e) && text->text().find(screen.shows) != std::string::npos;
            });
            if (!found)
                ADD_FAILURE() << "another screen opened: no \"" << screen.shows << "\" on " << label(*panel);
        }
        for (const std::string& fault : fitFaults(*panel, screen.headerFrame ? &shot : nullptr))
            ADD_FAILURE() << fault;
        // A video's outcome is answered, as a player does, so that the next video can be offered.
        for (const char* answer : {"incentivized_claim", "incentivized_exit_ad"}) {
            if (engine::Entity* button = game().find(answer)) {
                tapMiddle(*button->sprite());
                game().advanceSeconds(1);
            }
        }
    }
}

}  // namespace
}  // namespace plimora
