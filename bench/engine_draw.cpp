// Engine drawing against raw SDL: N textured, rotated, alpha-blended sprites through the scene tree
// versus a plain SDL_RenderGeometry loop drawing the same quads, headless at 540x960. Prints the ratios.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "engine/Application.h"
#include "engine/DrawContext.h"
#include "engine/DrawTree.h"
#include "engine/ImageSprite.h"
#include "engine/Texture.h"

namespace {

struct Quad {
    float x, y, rotation, scale, alpha;
};

std::vector<Quad> makeQuads(int n) {
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> px(0, 540), py(0, 960), rot(0, 360), sc(0.5f, 1.5f), al(0.3f, 0.9f);
    std::vector<Quad> quads(static_cast<std::size_t>(n));
    for (auto& q : quads) q = {px(rng), py(rng), rot(rng), sc(rng), al(rng)};
    return quads;
}

engine::Image spritePixels() {
    engine::Image image(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const auto a = static_cast<std::uint8_t>(
                std::max(0, 255 - 8 * static_cast<int>(std::hypot(x - 31.5, y - 31.5))));
            image.setPixel(x, y, {a, engine::premultiply(200, a), engine::premultiply(100, a), a});
        }
    return image;
}

engine::Application& app() {
    static engine::Application* instance = [] {
        engine::ApplicationOptions options;
        options.headless = true;
        return new engine::Application(std::move(options));  // lives for the whole run
    }();
    return *instance;
}

// One tree per N, built once and kept for every repetition.
engine::Entity& spriteTree(int n) {
    static std::map<int, engine::EntityPtr> trees;
    static engine::TexturePtr texture = app().renderer().createTexture(spritePixels());
    auto& tree = trees[n];
    if (!tree) {
        tree = engine::Entity::create("bench");
        for (const Quad& q : makeQuads(n)) {
            auto& sprite = tree->addChild(engine::Entity::create()).emplace<engine::ImageSprite>(texture);
            sprite.centerAnchor().setXY(q.x, q.y).setScale(q.scale).setAlpha(q.alpha);
            sprite.rotation = q.rotation;
        }
    }
    return *tree;
}

void engineDraw(benchmark::State& state) {
    auto& renderer = app().renderer();
    engine::Entity& root = spriteTree(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto& screen = renderer.beginFrame();
        engine::drawTree(root, screen);
        renderer.flush();
        bench::presentFinished(renderer);
    }
    state.counters["drawCalls"] = static_cast<double>(renderer.stats().drawCalls);
}

// The same quads, computed and submitted by hand: one SDL_RenderGeometry call per quad, or all in one.
void rawDraw(benchmark::State& state, bool oneCall) {
    auto& renderer = app().renderer();
    SDL_Renderer* sdl = renderer.sdlRenderer();
    const engine::Image pixels = spritePixels();
    SDL_Texture* texture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 64, 64);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), pixels.pitch());
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(
        texture, SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                            SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                            SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD));
    const auto quads = makeQuads(static_cast<int>(state.range(0)));
    std::vector<SDL_Vertex> vertices(quads.size() * 4);
    std::vector<int> indices(quads.size() * 6);
    for (auto _ : state) {
        SDL_SetRenderTarget(sdl, nullptr);
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        for (std::size_t i = 0; i < quads.size(); ++i) {
            const Quad& q = quads[i];
            const float c = std::cos(q.rotation * std::numbers::pi_v<float> / 180) * q.scale;
            const float s = std::sin(q.rotation * std::numbers::pi_v<float> / 180) * q.scale;
            const auto a = static_cast<std::uint8_t>(std::lround(255 * q.alpha));
            const float corners[4][2] = {{-32, -32}, {32, -32}, {32, 32}, {-32, 32}};
            const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            SDL_Vertex* v = &vertices[i * 4];
            for (int k = 0; k < 4; ++k) {
                v[k].position = {q.x + c * corners[k][0] - s * corners[k][1],
                                 q.y + s * corners[k][0] + c * corners[k][1]};
                v[k].color = {a, a, a, a};
                v[k].tex_coord = {uv[k][0], uv[k][1]};
            }
            const int base = oneCall ? static_cast<int>(i * 4) : 0;
            int* idx = &indices[oneCall ? i * 6 : 0];
            idx[0] = base, idx[1] = base + 1, idx[2] = base + 2, idx[3] = base, idx[4] = base + 2,
            idx[5] = base + 3;
            if (!oneCall) SDL_RenderGeometry(sdl, texture, v, 4, idx, 6);
        }
        if (oneCall) {
            SDL_RenderGeometry(sdl, texture, vertices.data(), static_cast<int>(vertices.size()),
                               indices.data(), static_cast<int>(indices.size()));
        }
        bench::presentFinished(renderer);
    }
    SDL_DestroyTexture(texture);
}

void printRatios(const bench::MedianReporter& r) {
    for (int n : {500, 2000}) {
        const double engineTime = r.median("engine", n), perQuad = r.median("raw_per_quad", n),
                     oneCall = r.median("raw_one_call", n);
        if (engineTime <= 0 || perQuad <= 0 || oneCall <= 0) continue;
        std::printf("engine draw / raw loop (a call per quad) at %d quads = %.3f (goal <= 1.15)\n", n,
                    engineTime / perQuad);
        std::printf("  engine draw / raw single call at %d quads = %.3f\n", n, engineTime / oneCall);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::prepareHeadless("engine_draw", false)) return 1;
    bench::repeat("engine", engineDraw, {500, 2000});
    bench::repeat("raw_per_quad", [](benchmark::State& s) { rawDraw(s, false); }, {500, 2000});
    bench::repeat("raw_one_call", [](benchmark::State& s) { rawDraw(s, true); }, {500, 2000});
    bench::MedianReporter reporter;
    return bench::runAll(argc, argv, reporter, [&] { printRatios(reporter); },
                         {.groups = {"/500/", "/2000/"}, .beforeRun = [] {
                              std::printf("Renderer: %s\n", app().renderer().name().c_str());
                          }});
}
