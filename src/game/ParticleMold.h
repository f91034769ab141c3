// Reads a particle definition file of the bootstrap pack into a definition that an effect keeps and
// tunes: the one place where the game turns ".pex" files into particle definitions.
#pragma once

#include <string>

#include "engine/ParticleDefinition.h"

namespace plimora {

class ParticleMold {
  public:
    // "<name>.pex" of the bootstrap pack with `texture` as its picture. A missing pack, file or picture,
    // or a file that does not read, gives null and a logged error naming `user` and the file.
    [[nodiscard]] static engine::ParticleDefinitionPtr load(const std::string& name,
                                                            engine::TexturePtr texture,
                                                            const std::string& user);
    // A picture of a world's atlas pack / of the main atlas; null when the pack or the picture is missing.
    [[nodiscard]] static engine::TexturePtr worldPicture(int world, const std::string& name);
    [[nodiscard]] static engine::TexturePtr mainPicture(const std::string& name);
};

}  // namespace plimora
