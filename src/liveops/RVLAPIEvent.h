// One status notification of the maker's native extension, as its wrapper dispatches it.
#pragma once

#include <string>

namespace plimora {

struct RVLAPIEvent {
    static constexpr const char* ON_ERROR = "RVLOnError";

    // The status code.
    std::string type;
    // The notification's text: the advertising id, an error text, or what the ads module says.
    std::string data;
};

}  // namespace plimora
