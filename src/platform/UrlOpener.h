// Hands a URL (store page, mail link) to the device; the game does not learn what opened it.
#pragma once

#include <string>

namespace platform {

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // False when the device refused the address.
    virtual bool open(const std::string& url) = 0;
};

}  // namespace platform
