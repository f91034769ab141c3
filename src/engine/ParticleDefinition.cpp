/*
 * Turns .pex XML into a ParticleDefinition. parse loads the document and checks its root, then a
 * PexReader looks up elements by name and writes their numbers over the defaults already in the
 * definition, so a file may leave elements out. Text that can't be read ends in a ParseError,
 * whose line is counted from a byte offset into the XML.
 */
#include "engine/ParticleDefinition.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>

#include "core/Log.h"
#include "engine/ParseError.h"

namespace engine {

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can give for non-ASCII bytes.
std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Lines count from 1: in "a\nb", offset 2 has one newline before it and gives 2. A negative offset
// means the position is unknown and gives 0, which ParseError leaves out of its message. An offset
// past the end counts the whole text.
int lineAt(std::string_view text, std::ptrdiff_t offset) {
    if (offset < 0) return 0;
    const auto end =
        text.begin() + std::min<std::ptrdiff_t>(offset, static_cast<std::ptrdiff_t>(text.size()));
    return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

// Keeps a view of the text and a reference to the file name, not copies, so both must outlive the
// reader, as must the document that owns root.
class PexReader {
  public:
    PexReader(std::string_view text, const std::string& file, const pugi::xml_node& root)
        : text_(text), file_(file), root_(root) {}

    // Looks at direct children only and ignores case. The first match wins when an element is
    // repeated; with no match the returned node is empty and tests false.
    pugi::xml_node find(std::string_view name) const {
        const std::string wanted = lower(name);
        for (const auto& child : root_.children()) {
            if (child.type() == pugi::node_element && lower(child.name()) == wanted) return child;
        }
        return {};
    }

    // Only a missing attribute yields the fallback; one that is present but blank throws.
    float number(const pugi::xml_node& node, const char* attribute, float fallback) const {
        const pugi::xml_attribute attr = node.attribute(attribute);
        if (!attr) return fallback;
        const char* s = attr.value();
        while (*s == ' ' || *s == '\t') ++s;
        // from_chars accepts no surrounding blanks, so both ends are trimmed first. It ignores the
        // locale, so the decimal separator is always a point.
        const char* end = s + std::strlen(s);
        while (end > s && (end[-1] == ' ' || end[-1] == '\t')) --end;
        double value = 0;
        const auto [ptr, ec] = std::from_chars(s, end, value);
        // Comparing ptr with end rejects trailing text such as "12px". from_chars also accepts
        // "inf" and "nan", hence the isfinite test.
        if (ec != std::errc() || ptr != end || !std::isfinite(value) || std::abs(value) > 1e9) {
            throw ParseError(file_, lineAt(text_, node.offset_debug()),
                             std::string("<") + node.name() + "> " + attribute + " is not a number: '" +
                                 attr.value() + "'");
        }
        return static_cast<float>(value);
    }

    // out is both the default and the result: its current value is the fallback, so a missing
    // element or attribute leaves it unchanged.
    void read(std::string_view name, float& out) const {
        if (const auto node = find(name)) out = number(node, "value", out);
    }
    void read(std::string_view name, Vec2& out) const {
        if (const auto node = find(name)) out = {number(node, "x", out.x), number(node, "y", out.y)};
    }
    void read(std::string_view name, ParticleColor& out) const {
        if (const auto node = find(name)) {
            out = {number(node, "red", out.r), number(node, "green", out.g), number(node, "blue", out.b),
                   number(node, "alpha", out.a)};
        }
    }

  private:
    std::string_view text_;
    const std::string& file_;
    pugi::xml_node root_;
};

}  // namespace

std::shared_ptr<ParticleDefinition> ParticleDefinition::parse(std::string_view xml,
                                                              const std::string& fileName) {
    pugi::xml_document doc;
    // parse_default leaves DOCTYPE declarations out and never loads or expands external entities.
    const unsigned options = pugi::parse_default & ~pugi::parse_doctype;
    // Naming UTF-8 rules out encoding detection and conversion, so the offsets pugixml reports are
    // byte positions in xml, as lineAt expects.
    const pugi::xml_parse_result result =
        doc.load_buffer(xml.data(), xml.size(), options, pugi::encoding_utf8);
    if (!result) {
        throw ParseError(fileName, lineAt(xml, result.offset),
                         std::string("XML error: ") + result.description());
    }
    const pugi::xml_node root = doc.document_element();
    if (lower(root.name()) != "particleemitterconfig") {
        throw ParseError(fileName, lineAt(xml, root.offset_debug()),
                         std::string("expected <particleEmitterConfig>, found <") + root.name() + ">");
    }
    auto def = std::make_shared<ParticleDefinition>();
    const PexReader r(xml, fileName, root);
    if (const auto tex = r.find("texture")) def->textureName = tex.attribute("name").value();

    // The reader yields floats only, so these two go through locals before becoming an enum and an
    // int.
    float type = 0, max = static_cast<float>(def->maxParticles);
    r.read("emitterType", type);
    // Exactly 1 selects Radial; any other number, or no element, means Gravity.
    def->emitterType = type == 1 ? EmitterType::Radial : EmitterType::Gravity;
    r.read("maxParticles", max);
    if (max > kParticleLimit) {
        core::Log::warning(fileName + ": maxParticles " + std::to_string(max) + " capped at " +
                           std::to_string(kParticleLimit));
    }
    // Clamped first, then truncated: 25000 becomes 10000, -5 becomes 0 and 99.9 becomes 99.
    def->maxParticles = static_cast<int>(std::clamp(max, 0.0f, static_cast<float>(kParticleLimit)));
    r.read("duration", def->duration);

    r.read("sourcePosition", def->sourcePosition);
    r.read("sourcePositionVariance", def->sourcePositionVariance);
    r.read("angle", def->angle);
    r.read("angleVariance", def->angleVariance);
    r.read("speed", def->speed);
    r.read("speedVariance", def->speedVariance);
    // This name and the next one spell "lifespan" with different capitals, which find tolerates.
    r.read("particleLifeSpan", def->lifespan);
    r.read("particleLifespanVariance", def->lifespanVariance);
    r.read("gravity", def->gravity);
    r.read("radialAcceleration", def->radialAcceleration);
    r.read("radialAccelVariance", def->radialAccelerationVariance);
    r.read("tangentialAcceleration", def->tangentialAcceleration);
    r.read("tangentialAccelVariance", def->tangentialAccelerationVariance);
    r.read("maxRadius", def->maxRadius);
    r.read("maxRadiusVariance", def->maxRadiusVariance);
    r.read("minRadius", def->minRadius);
    r.read("minRadiusVariance", def->minRadiusVariance);
    r.read("rotatePerSecond", def->rotatePerSecond);
    r.read("rotatePerSecondVariance", def->rotatePerSecondVariance);
    r.read("startParticleSize", def->startSize);
    r.read("startParticleSizeVariance", def->startSizeVariance);
    r.read("finishParticleSize", def->endSize);
    r.read("finishParticleSizeVariance", def->endSizeVariance);
    r.read("rotationStart", def->rotationStart);
    r.read("rotationStartVariance", def->rotationStartVariance);
    r.read("rotationEnd", def->rotationEnd);
    r.read("rotationEndVariance", def->rotationEndVariance);
    r.read("startColor", def->startColor);
    r.read("startColorVariance", def->startColorVariance);
    r.read("finishColor", def->endColor);
    r.read("finishColorVariance", def->endColorVariance);
    // A negative lifespan becomes 0; the variance stays as read.
    def->lifespan = std::max(0.0f, def->lifespan);

    float source = 1, destination = 771;  // GL_ONE, GL_ONE_MINUS_SRC_ALPHA
    r.read("blendFuncSource", source);
    r.read("blendFuncDestination", destination);
    // The pair (770, 1) gives Add and the default (1, 771) gives Normal. A file that sets only the
    // destination to 1 also gets Add, because the source defaults to 1.
    def->blendMode = destination == 1 && (source == 1 || source == 770) ? BlendMode::Add : BlendMode::Normal;
    return def;
}

}  // namespace engine
