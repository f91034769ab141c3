#include "game/GameContext.h"

namespace plimora {

namespace {
GameContext* theInstance = nullptr;
std::shared_ptr<TexturePackerAssetPack> ownedAtlas;
}  // namespace

TexturePackerAssetPack* GameContext::atlas = nullptr;

GameContext::GameContext(engine::Entity* viewport) : viewport_(viewport) { theInstance = this; }

GameContext::~GameContext() {
    if (theInstance == this) theInstance = nullptr;
}

GameContext* GameContext::current() { return theInstance; }

void GameContext::setAtlas(std::shared_ptr<TexturePackerAssetPack> mainAtlas) {
    ownedAtlas = std::move(mainAtlas);
    atlas = ownedAtlas.get();
}

void GameContext::playSound(const std::string& /*name*/, bool /*isSfx*/, bool /*force*/) {
    // Sounds arrive with the sounds pack; until then a press plays nothing.
}

}  // namespace plimora
