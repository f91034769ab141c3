// Typed text form of stored values: exact round trip of every value a document can hold.
#pragma once

#include <string>
#include <string_view>

#include "platform/Json.h"

namespace platform {

// Grammar (one value, no whitespace):
//   n                 null
//   t | f             true | false
//   i<decimal>;       signed 64-bit integer
//   u<decimal>;       unsigned 64-bit integer above the signed range
//   r<16 hex>;        real, the IEEE-754 bits (finite only)
//   s<len>:<bytes>    string of len raw bytes
//   a<count>:v...     array
//   o<count>:(s-string v)...  object, keys in order
class ValueText {
  public:
    // False when the value cannot be stored (a non-finite real, a discarded value); out is then unspecified.
    [[nodiscard]] static bool write(const Json& value, std::string& out);
    // Malformed or truncated text answers fallback and logs why; source names the text in the log (a key).
    [[nodiscard]] static Json read(std::string_view text, const Json& fallback,
                                   std::string_view source = "stored value");
    // As read, but tells success and leaves the reason in error.
    [[nodiscard]] static bool tryRead(std::string_view text, Json& value, std::string& error);
};

}  // namespace platform
