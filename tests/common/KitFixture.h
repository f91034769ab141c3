// Shared set-up of the UI kit's tests: a headless game, in-memory packs and solid pictures.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/AssetPack.h"
#include "engine/Engine.h"
#include "engine/FileAsset.h"
#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "support/HeadlessGame.h"

namespace engine {
// GoogleTest finds PrintTo through the namespace of its argument, so it has to sit beside Color.
// The int conversions print a channel as a number, not as a character.
inline void PrintTo(Color c, std::ostream* os) {
    *os << "(" << int{c.r} << "," << int{c.g} << "," << int{c.b} << "," << int{c.a} << ")";
}
}  // namespace engine

namespace kit {

// A picture of one straight colour.
inline engine::Image solidImage(int w, int h, engine::Color straight) {
    engine::Image image(w, h);
    image.fill(straight);
    return image;
}

// Copies the text into the file's bytes, so the caller's string may be a temporary.
inline void addFile(engine::AssetPack& pack, std::string name, std::string_view text) {
    engine::FileAsset file;
    file.name = std::move(name);
    file.bytes.assign(text.begin(), text.end());
    pack.addFile(std::move(file));
}

class KitTest : public ::testing::Test {
  protected:
    // A derived fixture with its own SetUp must call this one, or the blend mode check is lost.
    void SetUp() override {
        ASSERT_TRUE(renderer().supportsBlendModes())
            << "renderer '" << renderer().name() << "' lacks custom blend modes; these tests need OpenGL";
    }

    engine::Renderer& renderer() { return game.renderer(); }
    engine::Engine& engine() { return game.engine(); }
    engine::Entity& root() { return game.root(); }

    engine::TexturePtr texture(int w, int h, engine::Color straight = {255, 255, 255, 255}) {
        return renderer().createTexture(solidImage(w, h, straight));
    }
    std::shared_ptr<engine::AssetPack> newPack(std::string name = "test") {
        return std::make_shared<engine::AssetPack>(std::move(name));
    }

    // GoogleTest builds a new fixture for each test, so each has a game of its own. As a base
    // class member it outlives the members of derived fixtures.
    support::HeadlessGame game;
};

}  // namespace kit
