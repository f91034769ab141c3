// The context's static members that hold packs and atlases, and the reset to a new run.
#include <memory>

#include "additions/FontPlus.h"
#include "common/PopupManager.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "liveops/RaveloStorage.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

void GameContext::setSoundsPack(engine::AssetPackPtr sounds) {
    soundsPack = std::move(sounds);
    isSoundsPackLoaded = soundsPack != nullptr;
}

void GameContext::setLongSoundsPack(engine::AssetPackPtr longSounds) {
    longSoundsPack = std::move(longSounds);
    isLongSoundsPackLoaded = longSoundsPack != nullptr;
}

void GameContext::setAtlas(std::shared_ptr<TexturePackerAssetPack> mainAtlas) {
    statics_.mainAtlas = std::move(mainAtlas);
    atlas = statics_.mainAtlas.get();
}

std::shared_ptr<TexturePackerAssetPack> GameContext::mainAtlas() { return statics_.mainAtlas; }

void GameContext::setWorldAtlas(int worldIndex, std::shared_ptr<TexturePackerAssetPack> worldAtlas) {
    if (worldIndex < 0) return;
    const auto index = static_cast<std::size_t>(worldIndex);
    if (worlds.size() <= index) worlds.resize(index + 1);
    worlds[index] = std::move(worldAtlas);
}

void GameContext::resetStatics() {
    // Built in place: the public names are references into this object, and its observable cannot be
    // assigned. Popups and fonts go with the old one.
    std::destroy_at(&statics_);
    std::construct_at(&statics_);
    RaveloStorage::resetErrorEvents();
}

}  // namespace plimora
