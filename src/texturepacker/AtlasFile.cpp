/*
 * Turns atlas XML into an AtlasFile: the root supplies the image path, and each child element
 * becomes one entry in document order. Malformed XML, a missing root or an empty imagePath throws
 * AtlasError with file, line and reason. Entries are read leniently instead: a missing or
 * non-numeric attribute becomes an empty text or 0. Line numbers come from counting newlines up to
 * the offsets pugixml reports.
 */
#include "texturepacker/AtlasFile.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <pugixml.hpp>

#include "texturepacker/AtlasError.h"

namespace plimora {

namespace {

// Line numbers of increasing offsets, counted once over the text.
class LineCounter {
  public:
    explicit LineCounter(std::string_view text) : text_(text) {}
    int lineAt(std::ptrdiff_t offset) {
        const auto end = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(offset, 0, std::ssize(text_)));
        // Rising offsets continue from the last position, which keeps the work linear; a smaller
        // one starts again from the top.
        if (end < pos_) {
            pos_ = 0;
            line_ = 1;
        }
        for (; pos_ < end; ++pos_) line_ += text_[pos_] == '\n' ? 1 : 0;
        return line_;
    }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

int lineOf(std::string_view text, std::ptrdiff_t offset) { return LineCounter(text).lineAt(offset); }

}  // namespace

// Skips white space, takes an optional sign and the digits, and ignores the rest: " -12px" gives
// -12, while "" and "abc" give 0.
std::int32_t AtlasFile::leadingInt(std::string_view value) {
    std::size_t i = 0;
    while (i < value.size() && std::isspace(static_cast<unsigned char>(value[i]))) ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) {
        negative = value[i] == '-';
        ++i;
    }
    std::int64_t v = 0;
    // One above the largest int32, 2147483648, so that the smallest value is still reachable once
    // negated.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])); ++i) {
        // Capping at each digit keeps v * 10 within 64 bits however long the text: "3000000000"
        // stops at the limit and is clamped to 2147483647 below.
        v = std::min(v * 10 + (value[i] - '0'), limit);
    }
    if (negative) v = -v;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::string AtlasFile::pageName() const {
    const auto dot = imagePath.rfind('.');
    // Only the last suffix is cut, so "a.b.png" gives "a.b"; a name whose only dot is its first
    // character, such as ".png", stays whole.
    if (dot == std::string::npos || dot == 0) return imagePath;
    return imagePath.substr(0, dot);
}

AtlasFile AtlasFile::parse(std::string_view text, const std::string& fileName) {
    pugi::xml_document doc;
    // parse_default skips any DOCTYPE, so no external or custom entity is ever fetched or expanded;
    // parse_escapes only decodes XML's own five entities and character references.
    const unsigned options = pugi::parse_default & ~pugi::parse_doctype;
    const auto result = doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!result) {
        throw AtlasError("Malformed atlas XML", {{"file", fileName},
                                                 {"line", std::to_string(lineOf(text, result.offset))},
                                                 {"reason", result.description()}});
    }
    const pugi::xml_node root = doc.document_element();
    if (!root)
        throw AtlasError("Malformed atlas XML", {{"file", fileName}, {"line", "1"}, {"reason", "no root"}});
    const int rootLine = lineOf(text, root.offset_debug());
    const pugi::xml_attribute imagePath = root.attribute("imagePath");
    // pugixml gives an empty string, not null, for an attribute without a value, so reading the
    // first character is valid.
    if (!imagePath || imagePath.value()[0] == '\0') {
        throw AtlasError(
            "Malformed atlas XML",
            {{"file", fileName}, {"line", std::to_string(rootLine)}, {"reason", "root has no imagePath"}});
    }

    LineCounter lines(text);
    AtlasFile file;
    file.fileName = fileName;
    file.imagePath = imagePath.value();
    for (const pugi::xml_node node : root.children()) {
        // Skips comments and text between elements. Element names are not checked, so any child
        // element counts as an entry.
        if (node.type() != pugi::node_element) continue;
        Entry entry;
        entry.name = node.attribute("n").value();
        entry.x = leadingInt(node.attribute("x").value());
        entry.y = leadingInt(node.attribute("y").value());
        entry.width = leadingInt(node.attribute("w").value());
        entry.height = leadingInt(node.attribute("h").value());
        // Only an exact "y" means rotated; "Y", "1" or no attribute leaves it false.
        entry.rotated = std::string_view(node.attribute("r").value()) == "y";
        // oX alone decides whether the entry has an offset; the other three read as 0 when absent.
        if (node.attribute("oX")) {
            entry.hasOffset = true;
            entry.offsetX = leadingInt(node.attribute("oX").value());
            entry.offsetY = leadingInt(node.attribute("oY").value());
            entry.offsetWidth = leadingInt(node.attribute("oW").value());
            entry.offsetHeight = leadingInt(node.attribute("oH").value());
        }
        // Children come in document order, so their offsets rise and one shared counter scans the
        // text once.
        entry.line = lines.lineAt(node.offset_debug());
        file.entries.push_back(std::move(entry));
    }
    return file;
}

}  // namespace plimora
