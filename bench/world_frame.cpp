// A frame of a full world against raw SDL: a world at its element limit, and at three times the limit,
// with wandering creatures, eggs, the depth sort and drawing, headless at 540x960, versus a plain
// SDL_RenderGeometry loop drawing the same quads; and the world's update alone. Prints the ratios.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "core/Log.h"
#include "engine/DrawContext.h"
#include "engine/DrawTree.h"
#include "engine/Engine.h"
#include "engine/ImageSprite.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/World.h"
#include "support/game/GameBoot.h"

namespace {

using plimora::Consts;
using plimora::World;

constexpr float kFrame = 1.0f / 60.0f;

support::GameBoot& boot() {
    static support::GameBoot* instance = [] {
        bench::silenceLog();
        return new support::GameBoot();  // lives for the whole run
    }();
    return *instance;
}

// The shown world filled with `count` elements: two creatures of every level of the world for each egg.
World& fullWorld(int count) {
    static int shownCount = -1;
    auto& b = boot();
    if (b.shownWorld() && shownCount == count) return *b.shownWorld();
    shownCount = count;
    b.leaveWorld();
    Consts::MAX_WORLD_ELEMENTS = 10;
    auto& doc = b.document();
    doc["isFirstEggTutorialDone"] = true;
    doc["isFirstMergeTutorialDone"] = true;
    doc["worlds"] = platform::Json::array({World::emptyRecord()});
    World& w = b.showWorld(0);
    for (int i = 0; i < count; ++i) {
        const double fx = 0.15 + 0.7 * ((i * 37) % 100) / 100.0;
        const double fy = 0.35 + 0.45 * ((i * 61) % 100) / 100.0;
        if (i % 3 == 2) {
            w.addCreatureEgg(fx, fy, true);
        } else {
            w.addCreature(fx, fy, i % 6, true);
        }
    }
    b.game().frames(30);  // started, wandering
    return w;
}

void worldFrame(benchmark::State& state) {
    fullWorld(static_cast<int>(state.range(0)));
    auto& game = boot().game();
    auto& renderer = game.renderer();
    for (auto _ : state) {
        game.monotonicClock().advance(core::Seconds(kFrame));
        game.wallClock().advance(core::Seconds(kFrame));
        game.engine().update(kFrame);
        auto& screen = renderer.beginFrame();
        engine::drawTree(game.root(), screen);
        renderer.flush();
        bench::presentFinished(renderer);
    }
    state.counters["elements"] = static_cast<double>(boot().shownWorld()->elements.size());
}

void worldUpdate(benchmark::State& state) {
    fullWorld(static_cast<int>(state.range(0)));
    auto& game = boot().game();
    for (auto _ : state) {
        game.monotonicClock().advance(core::Seconds(kFrame));
        game.wallClock().advance(core::Seconds(kFrame));
        game.engine().update(kFrame);
    }
}

// Every image sprite of the tree as a quad in view space, in drawing order.
struct Quad {
    SDL_Texture* texture;
    SDL_Vertex v[4];
};

void collect(engine::Entity& entity, const engine::Affine& parent, float parentAlpha,
             std::vector<Quad>& out) {
    engine::Affine m = parent;
    float alpha = parentAlpha;
    if (engine::Sprite* s = entity.sprite()) {
        if (!s->visible()) return;
        m = parent * s->localMatrix();
        alpha *= s->alpha;
        if (auto* image = dynamic_cast<engine::ImageSprite*>(s); image && image->texture()) {
            const auto& t = *image->texture();
            const engine::Rect src = t.source();
            const float rw = static_cast<float>(t.root()->width()),
                        rh = static_cast<float>(t.root()->height());
            const float w = src.width, h = src.height;
            const float corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
            Quad q{t.root()->sdlTexture(), {}};
            const auto a = static_cast<std::uint8_t>(255 * alpha);
            for (int k = 0; k < 4; ++k) {
                const engine::Vec2 p = m.apply({corners[k][0], corners[k][1]});
                q.v[k].position = {p.x, p.y};
                q.v[k].color = {a, a, a, a};
                q.v[k].tex_coord = {(src.x + corners[k][0]) / rw, (src.y + corners[k][1]) / rh};
            }
            out.push_back(q);
        }
    }
    for (engine::Entity* child : entity.children()) collect(*child, m, alpha, out);
}

// The same quads by hand: one SDL_RenderGeometry call per run of quads on one texture page.
void rawQuads(benchmark::State& state) {
    fullWorld(static_cast<int>(state.range(0)));
    auto& renderer = boot().game().renderer();
    SDL_Renderer* sdl = renderer.sdlRenderer();
    std::vector<Quad> quads;
    collect(boot().game().root(), engine::Affine{}, 1, quads);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (auto _ : state) {
        SDL_SetRenderTarget(sdl, nullptr);
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        std::size_t i = 0;
        while (i < quads.size()) {
            SDL_Texture* texture = quads[i].texture;
            vertices.clear();
            indices.clear();
            for (; i < quads.size() && quads[i].texture == texture; ++i) {
                const int base = static_cast<int>(vertices.size());
                vertices.insert(vertices.end(), quads[i].v, quads[i].v + 4);
                for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
            }
            SDL_RenderGeometry(sdl, texture, vertices.data(), static_cast<int>(vertices.size()),
                               indices.data(), static_cast<int>(indices.size()));
        }
        bench::presentFinished(renderer);
    }
    state.counters["quads"] = static_cast<double>(quads.size());
}

void printSummary(const bench::MedianReporter& r) {
    for (int n : {10, 30}) {
        const double frame = r.median("world_frame", n), raw = r.median("raw_quads", n),
                     update = r.median("world_update", n);
        if (frame <= 0 || raw <= 0) continue;
        std::printf("world frame / raw quads at %d elements = %.3f (goal <= 1.3)\n", n, frame / raw);
        std::printf("world update at %d elements = %.4f ms (goal <= 0.2)\n", n, update);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::prepareHeadless("world_frame", true)) return 1;
    bench::repeat("world_frame", worldFrame, {10, 30});
    bench::repeat("world_update", worldUpdate, {10, 30});
    bench::repeat("raw_quads", rawQuads, {10, 30});
    bench::MedianReporter reporter;
    // One world size at a time: the world is rebuilt between sizes, never inside a comparison.
    return bench::runAll(argc, argv, reporter, [&] { printSummary(reporter); },
                         {.groups = {"/10/", "/30/"}, .beforeRun = [] {
                              std::printf("Renderer: %s\n", boot().game().renderer().name().c_str());
                          }});
}
