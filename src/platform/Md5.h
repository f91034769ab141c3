// MD5 digests in the form the asset manifest writes them: 32 lower-case hexadecimal digits.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace platform {

class Md5 {
  public:
    [[nodiscard]] static std::string hex(std::span<const std::uint8_t> bytes);
};

}  // namespace platform
