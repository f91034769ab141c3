// Fuzzes the ".pex" particle file reader: any bytes either parse or raise ParseError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/Log.h"
#include "engine/ParseError.h"
#include "engine/ParticleDefinition.h"

// Log output is dropped first, then each input is parsed: ParseError is a normal outcome, while
// another exception, a negative lifespan or a maxParticles outside 0 to kParticleLimit ends the
// run as a crash.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    core::Log::setSink([](core::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto def = engine::ParticleDefinition::parse(
            std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.pex");
        if (def->maxParticles < 0 || def->maxParticles > engine::ParticleDefinition::kParticleLimit)
            __builtin_trap();
        if (def->lifespan < 0) __builtin_trap();
    } catch (const engine::ParseError&) {
    }
    return 0;
}
