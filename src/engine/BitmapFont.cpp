/*
 * Reads BMFont text into glyphs and pages and places glyphs for a string. Reading goes line by
 * line: a non-blank line becomes a record of views into the text, and its keyword decides which
 * fields are taken. Order in the file matters, since a char record finds only pages read before it
 * and a kerning record only glyphs already in the map. Glyphs are shared and const, so a change
 * puts a new glyph into the map and finished layouts keep the old one. Layout first breaks lines
 * with pen positions from zero, then shifts them for alignment.
 */
#include "engine/BitmapFont.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "core/Log.h"
#include "engine/AssetPack.h"
#include "engine/ParseError.h"

namespace engine {

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

struct Pair {
    std::string_view key;
    std::string_view value;  // without quotes
    bool quoted = false;
};

// One record: keyword and its key=value pairs. Values are a quoted text without inner quotes or a run
// of non-blank characters.
struct Record {
    std::string_view keyword;
    std::vector<Pair> pairs;

    [[nodiscard]] const Pair* find(std::string_view key) const {
        const Pair* found = nullptr;
        for (const auto& p : pairs)
            if (p.key == key) found = &p;  // the last one wins, as a re-stated key would
        return found;
    }
};

// Reads one line and is built anew for the next, so that a failure names the right file and line.
// It keeps a reference to the file name, which must outlive it.
class FontReader {
  public:
    FontReader(const std::string& file, int line) : file_(file), line_(line) {}

    [[noreturn]] void fail(const std::string& message) const { throw ParseError(file_, line_, message); }

    Record parseLine(std::string_view line) const {
        Record record;
        std::size_t i = 0;
        while (i < line.size() && isBlank(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && isLetter(line[i])) ++i;
        record.keyword = line.substr(start, i - start);
        if (record.keyword.empty())
            fail("expected a record name, found '" + std::string(line.substr(start, 20)) + "'");
        if (i < line.size() && !isBlank(line[i])) fail("malformed record name");
        while (i < line.size()) {
            while (i < line.size() && isBlank(line[i])) ++i;
            if (i >= line.size()) break;
            const std::size_t keyStart = i;
            while (i < line.size() && isLetter(line[i])) ++i;
            const std::string_view key = line.substr(keyStart, i - keyStart);
            if (key.empty() || i >= line.size() || line[i] != '=') {
                // Take the whole run up to the next blank for the message, so a key with a digit
                // such as x2=5 is shown in full.
                std::size_t end = keyStart;
                while (end < line.size() && !isBlank(line[end])) ++end;
                fail("expected key=value, found '" + std::string(line.substr(keyStart, end - keyStart)) +
                     "'");
            }
            ++i;  // '='
            Pair pair{key, {}, false};
            if (i < line.size() && line[i] == '"') {
                // Blanks may stand inside quotes: file="my page.png" gives my page.png as one
                // value. No escape is known, so the next quote ends it.
                const std::size_t close = line.find('"', i + 1);
                if (close == std::string_view::npos) fail("unterminated quoted value of " + std::string(key));
                pair.value = line.substr(i + 1, close - i - 1);
                pair.quoted = true;
                i = close + 1;
            } else {
                const std::size_t valueStart = i;
                while (i < line.size() && !isBlank(line[i])) ++i;
                pair.value = line.substr(valueStart, i - valueStart);
            }
            record.pairs.push_back(pair);
        }
        return record;
    }

    // Answers nullopt only when the key is absent. A present but bad value fails, so a default
    // chosen by the caller does not hide a typo.
    std::optional<int> integer(const Record& record, std::string_view key) const {
        const Pair* p = record.find(key);
        if (!p) return std::nullopt;
        int value = 0;
        const char* begin = p->value.data();
        const char* end = begin + p->value.size();
        // from_chars takes a minus sign but no plus, so a leading plus is stepped over: +3 reads
        // as 3.
        if (begin != end && *begin == '+') ++begin;
        const auto [ptr, ec] = std::from_chars(begin, end, value);
        // The whole value must be used up: 12px stops at p and fails, as does a number too large
        // for int or one in quotes.
        if (p->quoted || ec != std::errc() || ptr != end || p->value.empty()) {
            fail(std::string(key) + " must be an integer, found '" + std::string(p->value) + "'");
        }
        return value;
    }

    int required(const Record& record, std::string_view key) const {
        auto value = integer(record, key);
        if (!value) fail(std::string(record.keyword) + " record without " + std::string(key));
        return *value;
    }

  private:
    const std::string& file_;
    int line_;
};

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Page files must stay inside the font's folder: no absolute paths, no "..".
bool safeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        // Whole segments are compared: a/../b is refused, while a..b passes.
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

// Decodes one UTF-8 code point; malformed bytes read as U+FFFD, one byte at a time.
int nextCodePoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned c = byte(i);
    int extra = 0;
    unsigned cp = 0;
    if (c < 0x80) {
        ++i;
        return static_cast<int>(c);
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3, cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence cut off by the end counts as malformed. With three bytes needed and two left, i +
    // 2 equals the size, so only the lead byte is consumed.
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned cc = byte(i + static_cast<std::size_t>(k));
        // Only the lead byte is skipped here, so the byte that broke the sequence is read again as
        // a start of its own.
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        // Each further byte adds six bits: C3 A9 starts as 3 and gives 3 * 64 + 0x29 = 0xE9.
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return static_cast<int>(cp);
}

}  // namespace

BitmapFont::BitmapFont(std::string name) : name_(std::move(name)) { resetGlyphs(); }

void BitmapFont::resetGlyphs() {
    glyphs_.clear();
    pages_.clear();
    auto newline = std::make_shared<Glyph>();
    newline->id = 10;
    glyphs_[10] = std::move(newline);
}

std::shared_ptr<BitmapFont> BitmapFont::parse(std::string_view text, const std::string& fileName,
                                              const PageLoader& pageLoader) {
    auto font = std::make_shared<BitmapFont>(fileName);
    font->load(text, fileName, pageLoader);
    return font;
}

std::shared_ptr<BitmapFont> BitmapFont::fromPack(const AssetPack& pack, const std::string& name) {
    // The lookup is a required one and throws when the file is missing, so the pointer is never
    // null here.
    const FileAsset& file = *pack.file(name + ".fnt");
    auto font = std::make_shared<BitmapFont>(name);
    font->load(file.text(), pack.name() + "/" + file.name, [&pack](const std::string& path) -> TexturePtr {
        // Pack textures are named without extension, so fonts/title.png becomes fonts/title. The
        // dot must come after the last slash, or a path such as v1.2/page would be cut to v1.
        const auto dot = path.find_last_of('.');
        const auto slash = path.find_last_of('/');
        const std::string bare = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                                     ? path.substr(0, dot)
                                     : path;
        return pack.texture(bare, false);
    });
    return font;
}

void BitmapFont::load(std::string_view text, const std::string& fileName, const PageLoader& pageLoader) {
    resetGlyphs();
    size_ = lineHeight_ = base_ = 0;
    // The font's own name decides the folder when it has one. fromPack names the font fonts/title,
    // so its pages are sought under fonts/, without the pack name that fileName carries for
    // messages.
    const std::string folder = folderOf(name_.empty() ? fileName : name_);
    // Pages are kept in a local map until the whole file has been read, so a failure leaves no half font.
    std::map<int, std::shared_ptr<const Glyph>> glyphs = glyphs_;
    std::map<int, TexturePtr> pages;
    std::map<int, bool> pageSeen;
    bool hasGlyphs = false;

    int lineNo = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // A carriage return counts as a blank, so files with CRLF line ends need no treatment of
        // their own.
        if (std::all_of(line.begin(), line.end(), isBlank)) continue;
        const FontReader reader(fileName, lineNo);
        const Record record = reader.parseLine(line);

        if (record.keyword == "info") {
            // The size may be negative in the file; only its magnitude is kept, so -32 gives 32.
            if (auto v = reader.integer(record, "size")) size_ = std::abs(*v);
        } else if (record.keyword == "common") {
            if (auto v = reader.integer(record, "lineHeight")) lineHeight_ = *v;
            if (auto v = reader.integer(record, "base")) base_ = *v;
        } else if (record.keyword == "page") {
            const int id = reader.integer(record, "id").value_or(0);
            const Pair* file = record.find("file");
            if (!file) reader.fail("page record without file");
            if (!file->quoted) reader.fail("page file must be a quoted text");
            if (!safeRelativePath(file->value))
                reader.fail("page file '" + std::string(file->value) + "' leaves the font's folder");
            TexturePtr page = pageLoader ? pageLoader(folder + std::string(file->value)) : nullptr;
            if (!page)
                core::Log::warning(fileName + ":" + std::to_string(lineNo) + ": page '" +
                                   std::string(file->value) + "' not found; its glyphs draw nothing");
            // A missing page is stored too, as null. A repeated id replaces the texture for later
            // chars, while glyphs already read keep theirs.
            pages[id] = std::move(page);
            pageSeen[id] = true;
        } else if (record.keyword == "char") {
            auto glyph = std::make_shared<Glyph>();
            glyph->id = reader.required(record, "id");
            hasGlyphs = true;
            glyph->x = reader.integer(record, "x").value_or(0);
            glyph->y = reader.integer(record, "y").value_or(0);
            glyph->width = std::max(0, reader.integer(record, "width").value_or(0));
            glyph->height = std::max(0, reader.integer(record, "height").value_or(0));
            glyph->xOffset = reader.integer(record, "xoffset").value_or(0);
            glyph->yOffset = reader.integer(record, "yoffset").value_or(0);
            glyph->xAdvance = reader.integer(record, "xadvance").value_or(0);
            const int pageId = reader.integer(record, "page").value_or(0);
            if (const auto it = pages.find(pageId); it != pages.end()) glyph->page = it->second;
            if (glyph->page) {
                // Clamp the rectangle to the page so a bad file never samples outside it.
                const int pw = glyph->page->width(), ph = glyph->page->height();
                // On a page 100 wide, x -5 with width 20 becomes x 0 and width 15, and x 120
                // becomes x 100 with width 0.
                const int x0 = std::clamp(glyph->x, 0, pw), y0 = std::clamp(glyph->y, 0, ph);
                const long x1 = std::clamp(static_cast<long>(glyph->x) + glyph->width, static_cast<long>(x0),
                                           static_cast<long>(pw));
                const long y1 = std::clamp(static_cast<long>(glyph->y) + glyph->height, static_cast<long>(y0),
                                           static_cast<long>(ph));
                glyph->x = x0;
                glyph->y = y0;
                glyph->width = static_cast<int>(x1 - x0);
                glyph->height = static_cast<int>(y1 - y0);
            }
            // Kerning read earlier for a replaced code stays with the new glyph.
            if (const auto old = glyphs.find(glyph->id); old != glyphs.end())
                glyph->kerning = old->second->kerning;
            glyphs[glyph->id] = std::move(glyph);
        } else if (record.keyword == "kerning") {
            const int first = reader.required(record, "first");
            const int second = reader.required(record, "second");
            const int amount = reader.required(record, "amount");
            const auto it = glyphs.find(first);
            if (it == glyphs.end() || amount == 0) continue;
            // The map holds const glyphs, so the pair is added to a copy that takes the old one's
            // place.
            auto changed = std::make_shared<Glyph>(*it->second);
            changed->kerning[second] = amount;
            it->second = std::move(changed);
        }
        // Other records ("chars", "kernings", ...) carry nothing the font needs.
    }
    // A font that draws nothing is a broken file (empty, cut short), not a font to fall back to silently.
    if (!hasGlyphs)
        throw ParseError(fileName, 0, "no glyphs: the font file is empty or holds no char record");
    // Reached only when nothing threw; until here glyphs_ holds just the newline glyph and pages_
    // is empty.
    glyphs_ = std::move(glyphs);
    pages_ = std::move(pages);
}

const Glyph* BitmapFont::glyph(int code) const {
    const auto it = glyphs_.find(code);
    return it == glyphs_.end() ? nullptr : it->second.get();
}

std::shared_ptr<const Glyph> BitmapFont::glyphPtr(int code) const {
    const auto it = glyphs_.find(code);
    return it == glyphs_.end() ? nullptr : it->second;
}

void BitmapFont::setGlyph(Glyph glyph) {
    const int id = glyph.id;
    glyphs_[id] = std::make_shared<const Glyph>(std::move(glyph));
}

TextLayout BitmapFont::layout(std::string_view utf8, const TextLayoutOptions& options) const {
    struct Item {
        std::shared_ptr<const Glyph> glyph;
        int code;
        float x;  // pen position within its line
    };
    std::vector<std::vector<Item>> lines(1);
    std::vector<float> widths(1, 0.0f);
    float pen = 0;
    // -1 stands for no previous character, so the first glyph after a newline gets no kerning.
    int previous = -1;
    std::size_t lastSpace = std::string::npos;  // index in the current line after which it may break

    auto lineWidthOf = [](const std::vector<Item>& items) {
        float w = 0;
        // The advance is counted without letter spacing, so no gap trails the line; taking the
        // maximum covers glyphs with a negative advance.
        for (const auto& it : items) w = std::max(w, it.x + static_cast<float>(it.glyph->xAdvance));
        return w;
    };

    for (std::size_t i = 0; i < utf8.size();) {
        const int code = nextCodePoint(utf8, i);
        if (code == 10) {
            widths.back() = lineWidthOf(lines.back());
            lines.emplace_back();
            widths.push_back(0);
            pen = 0;
            previous = -1;
            lastSpace = std::string::npos;
            continue;
        }
        auto glyph = glyphPtr(code);
        // A skipped character leaves previous alone, so kerning applies between its neighbours.
        if (!glyph) continue;
        if (previous >= 0) {
            if (const Glyph* prev = this->glyph(previous))
                pen += static_cast<float>(prev->kerningBefore(code));
        }
        auto& line = lines.back();
        // Wrap before the glyph that would pass the limit, but only when the line has a space to
        // break at; a single long word runs past the limit. A space itself never causes a wrap.
        if (options.wrapWidth > 0 && code != ' ' && !line.empty() &&
            pen + static_cast<float>(glyph->xAdvance) > options.wrapWidth && lastSpace != std::string::npos) {
            // Move the word after the last space to a new line.
            std::vector<Item> moved(line.begin() + static_cast<std::ptrdiff_t>(lastSpace) + 1, line.end());
            // The space at the break goes with neither line. With items a, space, b and lastSpace
            // 1, b moves and only a stays.
            line.erase(line.begin() + static_cast<std::ptrdiff_t>(lastSpace), line.end());
            widths.back() = lineWidthOf(line);
            // The first moved glyph comes to x 0 and the pen follows: with that glyph at 50 and
            // the pen at 80, the pen becomes 30. With nothing moved, the break is right after a
            // space and the pen itself goes to 0.
            const float shift = moved.empty() ? pen : moved.front().x;
            for (auto& m : moved) m.x -= shift;
            pen -= shift;
            lines.push_back(std::move(moved));
            widths.push_back(0);
            lastSpace = std::string::npos;
        }
        // Fetched again, because adding a line may move the lines in memory and leave the earlier
        // reference dangling.
        auto& current = lines.back();
        if (code == ' ') lastSpace = current.size();
        current.push_back({glyph, code, pen});
        pen += static_cast<float>(glyph->xAdvance) + options.letterSpacing;
        previous = code;
    }
    widths.back() = lineWidthOf(lines.back());

    TextLayout out;
    out.lineWidths = widths;
    for (float w : widths) out.width = std::max(out.width, w);
    // A text narrower than the wrap width is aligned within that width, a wider one within its own
    // widest line.
    const float boxWidth = std::max(out.width, options.wrapWidth);
    const float step = static_cast<float>(lineHeight_) + options.lineSpacing;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        float dx = 0;
        if (options.align == TextAlign::Center) dx = std::round((boxWidth - widths[l]) / 2);
        if (options.align == TextAlign::Right) dx = boxWidth - widths[l];
        const float y = static_cast<float>(l) * step;
        for (const auto& item : lines[l]) {
            out.glyphs.push_back({item.glyph, dx + item.x + static_cast<float>(item.glyph->xOffset),
                                  y + static_cast<float>(item.glyph->yOffset)});
        }
    }
    // There is at least one line, even for empty text, so the count minus one cannot wrap around.
    // Three lines of height 20 with spacing 5 give 70.
    out.height = static_cast<float>(lines.size()) * static_cast<float>(lineHeight_) +
                 static_cast<float>(lines.size() - 1) * options.lineSpacing;
    return out;
}

}  // namespace engine
