/*
 * Runs the start as a chain of callbacks: main stores the environment, picks a step and requests
 * the splash pack; onSplashFinish builds the view and requests the next pack; onConfigLoaded
 * connects the resize signal and runs the first layout. Each layoutBorders pass on an upright
 * stage writes the result into Consts, the view and the bars, and the pass that finds a view but
 * no context builds the context. From then on the step stays fixed, and with it the layout height.
 * All state is static, so reset takes it apart before another start.
 */
#include "game/Main.h"

#include <algorithm>
#include <cmath>

#include "additions/CrossPromotionAd.h"
#include "common/PopupManager.h"
#include "common/Share.h"
#include "core/Log.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/FillSprite.h"
#include "engine/Sprite.h"
#include "game/ChangeToPortraitOverlay.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/PackNames.h"
#include "game/PackSource.h"
#include "game/PreloaderScene.h"
#include "game/StartPackRetry.h"
#include "game/StoreAppGames.h"

namespace plimora {

namespace {

constexpr double kStepOneHeight = Consts::DEFAULT_HEIGHT / 4.0;  // 480
constexpr double kMaxAspect = 1.2625;                            // layout height / widest layout width

// The environment's engine wins over the process-wide one. After reset the environment is empty,
// so the current engine answers again.
engine::Engine& theEngine() {
    if (auto* e = Main::environment().engine) return *e;
    return engine::Engine::current();
}

// Null for a bar that does not exist yet as well as for one whose sprite is not a fill; place
// relies on this to do nothing when the view has needed no bars so far.
engine::FillSprite* fillOf(const core::Handle<engine::Entity>& border) {
    return border ? dynamic_cast<engine::FillSprite*>(border->sprite()) : nullptr;
}

// A bar that a new layout no longer needs stays on the tree with a width or height of 0, and a
// later resize widens it again.
void place(const core::Handle<engine::Entity>& border, double x, double y, double w, double h) {
    if (auto* fill = fillOf(border)) {
        fill->setXY(static_cast<float>(x), static_cast<float>(y));
        fill->width = static_cast<float>(std::max(0.0, w));
        fill->height = static_cast<float>(std::max(0.0, h));
    }
}

}  // namespace

// Compares how far each step would have to be stretched. For a height of 800 the ratios are 1.67,
// 1.11 and 0.83; 1.11 lies nearest 1, so the answer is step 1.5 with scale 1.11. Only step and
// scale are filled in.
StageLayout Main::chooseStep(double stageHeight) {
    StageLayout best;
    best.step = 1;
    best.scale = 99;
    for (const double s : {1.0, 1.5, 2.0}) {
        const double r = stageHeight / (kStepOneHeight * s);
        if (std::abs(best.scale - 1) > std::abs(r - 1)) {
            best.step = s;
            best.scale = r;
        }
    }
    return best;
}

StageLayout Main::layoutFor(int stageWidth, int stageHeight) {
    return layoutAtStep(stageWidth, stageHeight, chooseStep(stageHeight).step);
}

// The scale comes from the height alone, so the view always takes the full stage height and the
// width is what gives way.
StageLayout Main::layoutAtStep(int stageWidth, int stageHeight, double step) {
    StageLayout layout;
    layout.step = step;
    layout.scale = stageHeight / (kStepOneHeight * step);
    layout.height = static_cast<int>(std::floor(kStepOneHeight * layout.step));
    // The width is the smaller of what the stage offers and what the aspect limit allows. At step
    // 1.5 a stage of 600 x 800 has scale 1.11 and offers 540 units, below the limit of 570, so the
    // view fills it; a stage of 1000 x 800 offers 900, gets 570 and leaves bars of about 183
    // pixels on each side.
    layout.width = static_cast<int>(
        std::floor(std::min(stageWidth / layout.scale, static_cast<double>(layout.height) / kMaxAspect)));
    // Rounding may leave a hair below 0 where the view fills the stage: no bar is narrower than nothing.
    layout.offsetX = std::max(0.0, 0.5 * stageWidth - 0.5 * layout.scale * layout.width);
    // The heights of the three steps are whole numbers (480, 720, 960), so this comes to 0 apart
    // from rounding.
    layout.offsetY = std::max(0.0, 0.5 * stageHeight - 0.5 * layout.scale * layout.height);
    return layout;
}

// The environment must be stored first, because theEngine and the later steps read it. The packs
// then arrive through callbacks, so this returns before the game view exists.
void Main::main(MainEnvironment environment) {
    environment_ = std::move(environment);
    engine::Engine& engine = theEngine();
    if (environment_.startPlatform) environment_.startPlatform();
    Share::init();
    if (environment_.recordScreenView) environment_.recordScreenView("brambix game");
    StoreAppGames::init();
    CrossPromotionAd::init();
    engine.stage().lockOrientation(engine::Orientation::Portrait);
    // Has to come before the first requestPack: the name of the splash pack is built from
    // fontPackSize.
    calcualateSizes();
    AssetManifest manifest = AssetManifest::read(environment_.assetsRoot / "manifest.json");
    if (manifest.empty()) {
        // Without the table no pack can be found, and the player would look at a blank screen for ever.
        const std::string why = "the game's files are incomplete: " + manifest.problem() +
                                ", so no asset pack can be loaded; reinstalling the game mends it";
        core::Log::error("start-up: " + why);
        if (environment_.stop) environment_.stop(why);
        return;
    }
    // The manifest is moved away here, so any check of it belongs above this call. A
    // packBytesPerFrame of 0 selects the default.
    PackSource::use(
        {environment_.assetsRoot, std::move(manifest), environment_.renderer, &engine.timers(),
         environment_.packBytesPerFrame > 0 ? environment_.packBytesPerFrame : kDefaultBytesPerFrame});
    requestPack(PackNames::splash(fontPackSize), onSplashFinish);
}

// On failure StartPackRetry receives a closure that requests the same pack with the same
// continuation, so the start can go on from the step where it stopped.
void Main::requestPack(const std::string& name,
                       const std::function<void(const engine::AssetPackPtr&)>& then) {
    PackSource::request(name)->then(then, [name, then](const std::string& reason) {
        StartPackRetry::failed(theEngine(), name, reason, [name, then] { requestPack(name, then); });
    });
}

// A touch stage of 1280 x 720 is judged by 1280 and gets step 2, where its present height of 720
// would give 1.5. The scale set here is provisional; layoutBorders replaces it.
void Main::calcualateSizes() {
    const engine::Stage& stage = theEngine().stage();
    double h = stage.height();
    // A phone that starts in landscape still gets the step of its portrait height.
    if (stage.width() > stage.height() && stage.touchSupported()) h = stage.width();
    const StageLayout chosen = chooseStep(h);
    scale = chosen.scale;
    assetPackSize = chosen.step;
    fontPackSize = chosen.step;
}

// The size given to the Director is whatever Consts holds at this point; the first layoutBorders
// sets the real one. The handle is taken before the entity moves into the tree, which owns it from
// then on.
void Main::onSplashFinish(const engine::AssetPackPtr& pack) {
    auto view = engine::Entity::create("viewport");
    view->emplace<engine::Sprite>();
    view->emplace<engine::Director>(static_cast<float>(Consts::WIDTH), static_cast<float>(Consts::HEIGHT));
    viewport = view->handle();
    theEngine().root().addChild(std::move(view), false);
    GameContext::splashPack = pack;
    requestPack(PackNames::web, onConfigLoaded);
}

void Main::onConfigLoaded(const engine::AssetPackPtr& pack) {
    GameContext::configPack = pack;
    // Connected before the first layout: if that one finds a touch stage in landscape and returns
    // early, the resize that follows the turn is what builds the game.
    resized_ = theEngine().stage().resized.connect(layoutBorders);
    layoutBorders();
}

void Main::layoutBorders() {
    engine::Engine& engine = theEngine();
    const engine::Stage& stage = engine.stage();
    const int w = stage.width(), h = stage.height();
    // In landscape the last upright layout stays untouched, Consts included, and the overlay
    // covers it.
    if (w > h && stage.touchSupported()) {
        ChangeToPortraitOverlay::show();
        return;
    }
    // Once the game is built its pictures and places are of one step: a later stage only rescales the
    // view (the same picture on the screen as a start at that size); a new step would draw every loaded
    // picture too large or too small.
    const StageLayout layout = ctx ? layoutAtStep(w, h, assetPackSize) : layoutFor(w, h);
    // Kept before Consts is overwritten, since the comparison at the end and widthChanged need the
    // old value.
    const int oldWidth = Consts::WIDTH;
    scale = layout.scale;
    assetPackSize = layout.step;
    fontPackSize = layout.step;
    Consts::SIZE_MULTIPLIER = layout.step / 4;
    Consts::HEIGHT = layout.height;
    Consts::WIDTH = layout.width;
    Consts::WIDTH_CENTER = layout.width * 0.5;
    Consts::HEIGHT_CENTER = layout.height * 0.5;

    // The bars are made once, at the first layout that differs from the stage size; borderN stands
    // for all four in this test.
    if ((w != layout.width || h != layout.height) && !borderN) {
        for (auto* border : {&borderN, &borderE, &borderS, &borderW}) {
            auto bar = engine::Entity::create("border");
            bar->emplace<engine::FillSprite>(engine::Color{0, 0, 0, 255}, 0.0f, 0.0f);
            *border = bar->handle();
            engine.root().addChild(std::move(bar));
        }
    }
    const double x0 = layout.offsetX, y0 = layout.offsetY;
    // A view parked during an ad is still reached through the handle, so it comes back with the
    // current layout.
    if (viewport) {
        if (auto* sprite = viewport->sprite()) {
            sprite->setXY(static_cast<float>(x0), static_cast<float>(y0));
            sprite->setScale(static_cast<float>(scale));
        }
        if (auto* director = viewport->get<engine::Director>())
            director->setSize(static_cast<float>(layout.width), static_cast<float>(layout.height));
    }
    Consts::VIEWPORT_OFFSET_X = x0;
    place(borderN, 0, 0, w, y0);
    place(borderE, w - x0, y0, x0, h - 2 * y0);
    place(borderS, 0, h - y0, w, y0);
    place(borderW, 0, y0, x0, h - 2 * y0);
    ChangeToPortraitOverlay::hide();

    if (!ctx && viewport) {
        // The context and the preloader are built only now, when Consts and the view already hold
        // the real size. This first pass emits no widthChanged.
        ctx = std::make_unique<GameContext>(viewport.get());
        ctx->unwindToScene(PreloaderScene::create(*ctx));
    } else if (ctx && layout.width != oldWidth) {
        // Popups are laid out again before the signal, so its listeners find them at the new
        // width.
        if (auto* popups = PopupManager::instance())
            popups->relayout(static_cast<float>(layout.width), popups->height);
        widthChanged.emit(oldWidth);
    }
}

// A second call finds no parent and leaves the parked view as it is.
void Main::removeViewPortFromRoot() {
    if (!viewport) return;
    if (engine::Entity* parent = viewport->parent()) {
        // The root keeps no owner of a detached child: park it here until it is put back.
        parked_ = parent->removeChild(*viewport);
    }
}

void Main::addViewPortToRoot() {
    // Some ads end twice, and a failed ad ends without a show: only a parked view comes back.
    if (!viewport || !parked_) return;
    theEngine().root().addChild(std::move(parked_), false);
}

void Main::drawNow() {
    if (environment_.drawNow) environment_.drawNow();
}

// The resize connection goes first so that no layout runs during the teardown, and the context
// goes before the view it was built on. Dropping a parked view ends it, which leaves the handle
// empty and the dispose below skipped.
void Main::reset() {
    resized_.dispose();
    ctx.reset();
    parked_.reset();
    if (viewport) viewport->dispose();
    for (auto* border : {&borderN, &borderE, &borderS, &borderW}) {
        if (*border) (*border)->dispose();
        border->reset();
    }
    viewport.reset();
    scale = 1;
    assetPackSize = 1;
    fontPackSize = 1;
    ChangeToPortraitOverlay::hide();
    StartPackRetry::reset();
    environment_ = {};
}

}  // namespace plimora
