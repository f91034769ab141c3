/*
 * Turns a file of the bootstrap pack and a caller's picture into one particle definition, and
 * looks pictures up in the atlas packs. The two lookups log nothing themselves; a null picture
 * handed on to load is reported there.
 */
#include "game/ParticleMold.h"

#include <exception>

#include "core/Log.h"
#include "engine/FileAsset.h"
#include "game/GameContext.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

engine::ParticleDefinitionPtr ParticleMold::load(const std::string& name, engine::TexturePtr texture,
                                                 const std::string& user) {
    const std::string file = name + ".pex";
    const engine::FileAsset* asset =
        GameContext::bootstrapPack ? GameContext::bootstrapPack->file(file, false) : nullptr;
    if (!asset) {
        core::Log::error(user + ": the bootstrap pack has no particle file \"" + file + "\"; no effect");
        return nullptr;
    }
    if (!texture) {
        core::Log::error(user + ": the picture of \"" + file + "\" is missing; no effect");
        return nullptr;
    }
    // Parsing may throw on a malformed file; catching it here turns a bad file into a missing
    // effect instead of an exception in the caller.
    try {
        auto definition = engine::ParticleDefinition::parse(asset->text(), file);
        definition->texture = std::move(texture);
        return definition;
    } catch (const std::exception& e) {
        core::Log::error(user + ": " + e.what() + "; no effect");
        return nullptr;
    }
}

engine::TexturePtr ParticleMold::worldPicture(int world, const std::string& name) {
    const auto& packs = GameContext::worlds;
    const auto i = static_cast<std::size_t>(world);
    // The sign test guards the cast: world -1 would become a huge index. An empty pack slot gives
    // null too.
    return world >= 0 && i < packs.size() && packs[i] ? packs[i]->getTexture(name, false) : nullptr;
}

engine::TexturePtr ParticleMold::mainPicture(const std::string& name) {
    return GameContext::atlas ? GameContext::atlas->getTexture(name, false) : nullptr;
}

}  // namespace plimora
