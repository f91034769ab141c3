// The platform's share sheet for a title, a text and a picture.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct SharePicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
};

enum class ShareResult { Shared, Cancelled, Failed };

class ShareSheet {
  public:
    using Answer = std::function<void(ShareResult)>;
    virtual ~ShareSheet() = default;

    [[nodiscard]] virtual bool isSupported() = 0;
    // Whether generic sharing can be offered now (some app to share with is there).
    [[nodiscard]] virtual bool isAvailable() = 0;
    // The answer comes once, later, or never when the sheet is left open.
    virtual void share(const std::string& title, const std::string& text, const SharePicture& picture,
                       Answer answer) = 0;
};

}  // namespace platform
