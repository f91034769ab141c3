// Opening the creature store with its 72 creature items, then one frame of a drag scroll, on the booted
// play scene headless at 540x960, against a plain SDL_RenderGeometry loop drawing the quads of that frame.
// Prints the time against the 60 fps frame budget and the ratio to the raw drawing.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "common/Popup.h"
#include "core/Log.h"
#include "engine/DrawContext.h"
#include "engine/DrawTree.h"
#include "engine/Engine.h"
#include "engine/FillSprite.h"
#include "engine/Image.h"
#include "engine/ImageSprite.h"
#include "engine/Renderer.h"
#include "engine/TextSprite.h"
#include "engine/Texture.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/World.h"
#include "game/store/CreaturesStore.h"
#include "support/game/GameBoot.h"

namespace {

using plimora::CreaturesStore;
using plimora::GameScene;

// Times the real store against a replay of its own picture. Both benchmarks share the one game
// that boot() sets up on first use, so each closes the store again after opening it. storeOpen
// runs openAndScroll on every iteration and keeps the closing off the clock; rawQuads runs it
// once, has collect flatten the entity tree into Quads, then times only the drawing of that list.
// printSummary divides the two medians, so the ratio shows what the engine's update and tree walk
// cost on top of bare draw calls.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kItems = 72;
// The popup manager's overlay fades in for 0.1 s before the store's opening runs.
constexpr float kOverlayFade = 0.11f;

support::GameBoot& boot() {
    // The lambda runs on the first call only; later calls return the same instance. The document
    // is filled before startPlayScene so that the scene starts from these values.
    static support::GameBoot* instance = [] {
        bench::silenceLog();
        auto* b = new support::GameBoot();  // lives for the whole run
        auto& doc = b->document();
        doc["isFirstEggTutorialDone"] = true;
        doc["isFirstMergeTutorialDone"] = true;
        doc["gotFirstEgg"] = true;
        doc["lastCoinsAddedAt"] = b->game().wallClock().seconds();
        doc["worlds"] = platform::Json::array({plimora::World::emptyRecord()});
        // Every level of the game is on sale: 72 items.
        doc["maxCreatureLevelReached"] = kItems + 3;
        plimora::GameContext::maxCreatureLevelReached.set(kItems + 3);
        doc["coins"] = 1e12;
        b->startPlayScene();
        b->game().frames(30);
        return b;
    }();
    return *instance;
}

CreaturesStore& store() { return *GameScene::creaturesStore(); }

// Both clocks move before the engine updates, so code that reads the time during the update
// already sees the new moment. No real time is waited for: step(kOverlayFade) jumps 0.11 s in one
// update.
void step(float dt) {
    auto& game = boot().game();
    game.monotonicClock().advance(core::Seconds(dt));
    game.wallClock().advance(core::Seconds(dt));
    game.engine().update(dt);
}

void drawFrame() {
    auto& renderer = boot().game().renderer();
    auto& screen = renderer.beginFrame();
    engine::drawTree(boot().game().root(), screen);
    renderer.flush();
    bench::presentFinished(renderer);
}

// Shown, opened (its refresh of every row and the scroll to the end), then one frame of a drag.
void openAndScroll() {
    store().popup->show();
    step(kOverlayFade);
    // The target lies 40 units below the anchor as it stands after the opening step, so it must be
    // read here and not before that step.
    store().scrollTo(store().scrollerSprite->anchorY.get() - 40);
    step(kFrame);
    drawFrame();
}

void closeAtOnce() {
    store().popup->close(true);
    // Twelve frames give the game 0.2 s after the close, so the next show() does not follow in the
    // same frame.
    for (int i = 0; i < 12; ++i) step(kFrame);
}

void storeOpen(benchmark::State& state) {
    // Booting ahead of the loop keeps the one-time setup out of the first timed iteration.
    boot();
    for (auto _ : state) {
        openAndScroll();
        state.PauseTiming();
        closeAtOnce();
        state.ResumeTiming();
    }
    state.counters["items"] = static_cast<double>(store().items.size());
}

// Every picture and glyph of the tree as a quad in view space, in drawing order, with the clip it is
// drawn under.
struct Quad {
    SDL_Texture* texture;
    std::optional<SDL_Rect> clip;
    SDL_Vertex v[4];
};

// Places src, a rectangle in root texture pixels, at (x, y) in the sprite's own space and maps its
// corners through m. Corners run top left, top right, bottom right, bottom left, the order the
// indices in rawQuads rely on.
void addQuad(const engine::Texture& t, const engine::Affine& m, float alpha, float x, float y,
             engine::Rect src, const std::optional<SDL_Rect>& clip, std::vector<Quad>& out) {
    const float rw = static_cast<float>(t.root()->width()), rh = static_cast<float>(t.root()->height());
    const float corners[4][2] = {{0, 0}, {src.width, 0}, {src.width, src.height}, {0, src.height}};
    Quad q{t.root()->sdlTexture(), clip, {}};
    // Premultiplied white: alpha scales all four channels alike, so 0.5 gives 127 in each after
    // truncation.
    const auto a = static_cast<std::uint8_t>(255 * alpha);
    for (int k = 0; k < 4; ++k) {
        const engine::Vec2 p = m.apply({x + corners[k][0], y + corners[k][1]});
        q.v[k].position = {p.x, p.y};
        q.v[k].color = {a, a, a, a};
        // Texture coordinates are fractions of the whole root page: src.x 64 and width 32 on a
        // page 256 wide give 0.25 to 0.375.
        q.v[k].tex_coord = {(src.x + corners[k][0]) / rw, (src.y + corners[k][1]) / rh};
    }
    out.push_back(q);
}

// Matrix, alpha and clip are handed down by value, so a sprite affects its own subtree and not its
// siblings. An entity without a sprite passes its parent's values on unchanged.
void collect(engine::Entity& entity, const engine::Affine& parent, float parentAlpha,
             std::optional<SDL_Rect> clip, const engine::TexturePtr& white, std::vector<Quad>& out) {
    engine::Affine m = parent;
    float alpha = parentAlpha;
    if (engine::Sprite* s = entity.sprite()) {
        // Returning here drops the children too, so a hidden sprite hides its whole subtree.
        if (!s->visible()) return;
        m = parent * s->localMatrix();
        alpha *= s->alpha;
        if (const auto& c = s->clip()) {
            const engine::Vec2 a = m.apply({c->x, c->y}), b = m.apply({c->x + c->width, c->y + c->height});
            clip = SDL_Rect{static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x - a.x),
                            static_cast<int>(b.y - a.y)};
        }
        if (auto* image = dynamic_cast<engine::ImageSprite*>(s); image && image->texture()) {
            addQuad(*image->texture(), m, alpha, 0, 0, image->texture()->source(), clip, out);
        } else if (auto* text = dynamic_cast<engine::TextSprite*>(s)) {
            for (const auto& placed : text->layout().glyphs) {
                const engine::Glyph& g = *placed.glyph;
                if (!g.page || g.width <= 0 || g.height <= 0) continue;
                const engine::Rect page = g.page->source();
                // Glyph coordinates count from the font page's own corner, which may lie inside a
                // larger root texture: page.x 100 and g.x 20 read from 120.
                addQuad(*g.page, m, alpha, placed.x, placed.y,
                        {page.x + static_cast<float>(g.x), page.y + static_cast<float>(g.y),
                         static_cast<float>(g.width), static_cast<float>(g.height)},
                        clip, out);
            }
        } else if (auto* fill = dynamic_cast<engine::FillSprite*>(s)) {
            // The one-pixel texture is stretched to the fill's size; scaling stands on the right
            // so that it applies before the sprite's matrix.
            addQuad(*white, m * engine::Affine::scaling(fill->width.get(), fill->height.get()), alpha, 0, 0,
                    white->source(), clip, out);
        }
    }
    // Children follow their parent in the list and are therefore drawn over it.
    for (engine::Entity* child : entity.children()) collect(*child, m, alpha, clip, white, out);
}

// The same frame's quads by hand: one SDL_RenderGeometry call per run of quads on one page and clip.
void rawQuads(benchmark::State& state) {
    boot();
    openAndScroll();
    auto& renderer = boot().game().renderer();
    SDL_Renderer* sdl = renderer.sdlRenderer();
    engine::Image pixel(1, 1);
    pixel.setPixel(0, 0, {255, 255, 255, 255});
    const engine::TexturePtr white = renderer.createTexture(pixel);
    std::vector<Quad> quads;
    collect(boot().game().root(), engine::Affine{}, 1, std::nullopt, white, quads);
    // The quads already hold transformed positions, so the replay no longer needs the store open.
    closeAtOnce();
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (auto _ : state) {
        SDL_SetRenderTarget(sdl, nullptr);
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        std::size_t i = 0;
        // The inner loop advances i. The quad that starts a run matches itself, so each pass
        // consumes at least one and the loop ends.
        while (i < quads.size()) {
            SDL_Texture* texture = quads[i].texture;
            const std::optional<SDL_Rect> clip = quads[i].clip;
            SDL_RenderSetClipRect(sdl, clip ? &*clip : nullptr);
            vertices.clear();
            indices.clear();
            for (; i < quads.size() && quads[i].texture == texture &&
                   quads[i].clip.has_value() == clip.has_value();
                 ++i) {
                const int base = static_cast<int>(vertices.size());
                vertices.insert(vertices.end(), quads[i].v, quads[i].v + 4);
                // Two triangles share the diagonal from corner 0 to corner 2; the second quad of a
                // run has base 4 and adds 4, 5, 6, 4, 6, 7.
                for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
            }
            SDL_RenderGeometry(sdl, texture, vertices.data(), static_cast<int>(vertices.size()),
                               indices.data(), static_cast<int>(indices.size()));
        }
        // The clip is renderer state and would otherwise outlast the last run.
        SDL_RenderSetClipRect(sdl, nullptr);
        bench::presentFinished(renderer);
    }
    state.counters["quads"] = static_cast<double>(quads.size());
}

void printSummary(const bench::MedianReporter& r) {
    const double open = r.median("store_open", kItems), raw = r.median("raw_quads", kItems);
    // Without two positive medians there is nothing to compare, and raw is a divisor.
    if (open <= 0 || raw <= 0) return;
    std::printf("store_open_and_scroll_frame_ms = %.3f (goal <= 16.7)\n", open);
    std::printf("store_open_and_scroll_frame / raw quads = %.3f (goal <= 1.3)\n", open / raw);
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::prepareHeadless("store_open", true)) return 1;
    // Neither benchmark reads this argument; it labels the results under the size printSummary
    // looks up. The item count itself comes from the level set in boot().
    bench::repeat("store_open", storeOpen, {kItems});
    bench::repeat("raw_quads", rawQuads, {kItems});
    bench::MedianReporter reporter;
    return bench::runAll(argc, argv, reporter, [&] { printSummary(reporter); }, {.beforeRun = [] {
                             std::printf("Renderer: %s\n", boot().game().renderer().name().c_str());
                         }});
}
