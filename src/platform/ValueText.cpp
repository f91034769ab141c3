/*
 * Writes a JSON value as tagged text and reads it back with the same type and bits. writeValue and
 * Reader::readValue recurse over the same grammar under the same depth limit. Strings and
 * containers state their length or count up front, so nothing is escaped or searched for. The
 * reader moves one position through the text and keeps the first error; tryRead hands over a value
 * only when the whole text was used, and read turns a failure into a log entry and the fallback.
 */
#include "platform/ValueText.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <unordered_set>

#include "core/Log.h"
#include "platform/JsonRead.h"

namespace platform {

namespace {

// Arrays and objects nest at most as deep as JSON read from outside may; deeper ones are refused on both
// sides, so that reading can never exhaust the stack and every value read can be copied or dumped safely.
constexpr int kMaxDepth = JsonRead::MAX_DEPTH;

// depth counts the containers around a value: a container at depth kMaxDepth would be one level too many.
bool tooDeep(const Json& value, int depth) { return depth >= kMaxDepth && value.is_structured(); }
// The reader's form decides from the tag alone, before a container is built. Scalars pass at any
// depth.
bool tooDeep(char tag, int depth) { return depth >= kMaxDepth && (tag == 'a' || tag == 'o'); }

void appendNumber(std::string& out, auto number) {
    // The longest 64-bit decimal takes 20 characters, as in -9223372036854775808, so to_chars
    // cannot run out of room and ec needs no check.
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
    out.append(buffer, end);
}

bool writeValue(const Json& value, std::string& out, int depth) {
    if (tooDeep(value, depth)) return false;
    switch (value.type()) {
        case Json::value_t::null:
            out += 'n';
            return true;
        case Json::value_t::boolean:
            out += value.get<bool>() ? 't' : 'f';
            return true;
        case Json::value_t::number_integer:
            out += 'i';
            appendNumber(out, value.get<std::int64_t>());
            out += ';';
            return true;
        case Json::value_t::number_unsigned:
            out += 'u';
            appendNumber(out, value.get<std::uint64_t>());
            out += ';';
            return true;
        case Json::value_t::number_float: {
            const double real = value.get<double>();
            // JSON reals may hold infinity or NaN in memory; the reader refuses them as well, so
            // they must not be stored.
            if (!std::isfinite(real)) return false;
            static constexpr char kHex[] = "0123456789abcdef";
            // The bits are stored instead of a decimal, so no rounding occurs and -0.0 keeps its
            // sign: 1.0 becomes r3ff0000000000000;.
            const auto bits = std::bit_cast<std::uint64_t>(real);
            out += 'r';
            // The highest four bits go first and leading zeros stay, giving the fixed 16 digits
            // the reader expects.
            for (int shift = 60; shift >= 0; shift -= 4) out += kHex[(bits >> shift) & 0xF];
            out += ';';
            return true;
        }
        case Json::value_t::string: {
            const auto& text = value.get_ref<const std::string&>();
            out += 's';
            // The length counts bytes, not characters, and lets the text hold any byte, even the
            // grammar's own signs: a;b becomes s3:a;b.
            appendNumber(out, text.size());
            out += ':';
            out += text;
            return true;
        }
        case Json::value_t::array:
            out += 'a';
            // Elements follow the count without separators, since each one shows its own end:
            // [true, null] becomes a2:tn.
            appendNumber(out, value.size());
            out += ':';
            for (const auto& item : value) {
                if (!writeValue(item, out, depth + 1)) return false;
            }
            return true;
        case Json::value_t::object:
            out += 'o';
            appendNumber(out, value.size());
            out += ':';
            // A key is written like a string value, with its value right behind it: {"a": true}
            // becomes o1:s1:at.
            for (const auto& [key, item] : value.items()) {
                out += 's';
                appendNumber(out, key.size());
                out += ':';
                out += key;
                if (!writeValue(item, out, depth + 1)) return false;
            }
            return true;
        case Json::value_t::binary:
        // The grammar has no tag for these, so a document containing one fails as a whole.
        case Json::value_t::discarded:
            return false;
    }
    return false;
}

// Parses one text, once: pos_ starts at 0 and is not reset between documents. It holds only a
// view, so the text must outlive the reader.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool document(Json& value) {
        if (!readValue(value, 0)) return false;
        // Leftover bytes make the whole text invalid: "nn" fails at offset 1 although its first
        // value is good.
        if (pos_ != text_.size()) return fail("unexpected data after the value");
        return true;
    }

    [[nodiscard]] const std::string& error() const { return error_; }

  private:
    bool fail(std::string_view why) {
        // The first reason is kept. Returning false lets callers report and leave in one
        // statement.
        if (error_.empty()) error_ = std::string(why) + " at offset " + std::to_string(pos_);
        return false;
    }

    template <typename Number>
    bool readNumber(Number& number, char terminator) {
        const char* begin = text_.data() + pos_;
        const char* end = text_.data() + text_.size();
        auto [stop, ec] = std::from_chars(begin, end, number);
        if (ec == std::errc::result_out_of_range) return fail("number out of range");
        // from_chars stops at begin when it finds no number; if that is also the end, the text was
        // cut off there, otherwise a wrong character stands there.
        if (ec != std::errc() || stop == begin)
            return stop == end ? fail("truncated number") : fail("bad number");
        pos_ += static_cast<std::size_t>(stop - begin);
        // Digits that run to the end lack their terminator, so the number itself may be
        // incomplete: "i12" cut from "i123;" must not read as 12.
        if (pos_ >= text_.size()) return fail("truncated number");
        if (text_[pos_] != terminator) return fail(std::string("expected '") + terminator + "'");
        ++pos_;
        return true;
    }

    bool readString(std::string& out) {
        std::uint64_t length = 0;
        if (!readNumber(length, ':')) return false;
        // Comparing with the bytes left, instead of adding length to pos_, keeps a huge length
        // from overflowing the sum.
        if (length > text_.size() - pos_) return fail("truncated string");
        out.assign(text_.substr(pos_, static_cast<std::size_t>(length)));
        pos_ += static_cast<std::size_t>(length);
        return true;
    }

    bool readCount(std::uint64_t& count) {
        if (!readNumber(count, ':')) return false;
        // Every element takes at least one byte, so a larger count can only be a damaged file.
        if (count > text_.size() - pos_) return fail("truncated container");
        return true;
    }

    bool readValue(Json& value, int depth) {
        if (pos_ >= text_.size()) return fail("truncated value");
        // Checked before the tag is consumed, so the reported offset is that of the container.
        if (tooDeep(text_[pos_], depth)) return fail("nesting too deep");
        const char tag = text_[pos_++];
        switch (tag) {
            case 'n':
                value = nullptr;
                return true;
            case 't':
                value = true;
                return true;
            case 'f':
                value = false;
                return true;
            case 'i': {
                std::int64_t number = 0;
                if (!readNumber(number, ';')) return false;
                value = number;
                return true;
            }
            case 'u': {
                std::uint64_t number = 0;
                if (pos_ < text_.size() && text_[pos_] == '-') return fail("bad number");
                if (!readNumber(number, ';')) return false;
                value = number;
                return true;
            }
            case 'r': {
                // Covers the 16 digits and the ';' at once, so the loop and the check after it can
                // index without further bounds tests.
                if (text_.size() - pos_ < 17) return fail("truncated real");
                std::uint64_t bits = 0;
                for (int i = 0; i < 16; ++i) {
                    const char c = text_[pos_++];
                    int digit = -1;
                    if (c >= '0' && c <= '9') digit = c - '0';
                    // Lower case only, as the writer produces; "A" to "F" leave digit at -1 and
                    // are refused.
                    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
                    if (digit < 0) return fail("bad real");
                    bits = (bits << 4) | static_cast<std::uint64_t>(digit);
                }
                if (text_[pos_] != ';') return fail("expected ';'");
                ++pos_;
                const double real = std::bit_cast<double>(bits);
                if (!std::isfinite(real)) return fail("non-finite real");
                value = real;
                return true;
            }
            case 's': {
                std::string text;
                if (!readString(text)) return false;
                value = std::move(text);
                return true;
            }
            case 'a': {
                std::uint64_t count = 0;
                if (!readCount(count)) return false;
                value = Json::array();
                for (std::uint64_t i = 0; i < count; ++i) {
                    Json item;
                    // A failure at any level returns through all of them, leaving value half
                    // filled; tryRead discards it.
                    if (!readValue(item, depth + 1)) return false;
                    value.push_back(std::move(item));
                }
                return true;
            }
            case 'o': {
                std::uint64_t count = 0;
                if (!readCount(count)) return false;
                value = Json::object();
                auto& members = value.get_ref<Json::object_t&>();
                // The ordered map looks keys up one by one; a set keeps large objects linear to read.
                std::unordered_set<std::string> seen;
                for (std::uint64_t i = 0; i < count; ++i) {
                    if (pos_ >= text_.size()) return fail("truncated key");
                    if (text_[pos_++] != 's') return fail("expected a key");
                    std::string key;
                    if (!readString(key)) return false;
                    // The key is copied into the set here because it is moved into members further
                    // down.
                    if (!seen.insert(key).second) return fail("duplicate key");
                    Json item;
                    if (!readValue(item, depth + 1)) return false;
                    // emplace_back appends without looking for the key, so the seen check is what
                    // keeps keys unique; appending also keeps the stored order.
                    members.emplace_back(std::move(key), std::move(item));
                }
                return true;
            }
            default:
                // Steps back onto the tag so that the error names its offset: "x" fails at offset
                // 0, not 1.
                --pos_;
                return fail("unknown type tag");
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string error_;
};

}  // namespace

bool ValueText::write(const Json& value, std::string& out) {
    out.clear();
    return writeValue(value, out, 0);
}

bool ValueText::tryRead(std::string_view text, Json& value, std::string& error) {
    Reader reader(text);
    // Parsed into a local first, so the caller's value stays untouched when reading fails.
    Json result;
    if (!reader.document(result)) {
        error = reader.error();
        return false;
    }
    value = std::move(result);
    return true;
}

Json ValueText::read(std::string_view text, const Json& fallback, std::string_view source) {
    Json value;
    std::string error;
    if (!tryRead(text, value, error)) {
        core::Log::error(std::string(source) + " unreadable (" + error + "), using the default");
        return fallback;
    }
    return value;
}

}  // namespace platform
