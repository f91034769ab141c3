// Where the live-ops SDK stands in its one start of the run.
#pragma once

#include <string_view>

namespace plimora {

enum class RaveloStatus {
    UNINITIALIZED = 0,
    INITIALIZING = 1,
    INITIALIZED = 2,
    INITIALIZE_FAILED = 3,
    QUITTING = 4,  // named for the server's logs; never entered
};

[[nodiscard]] constexpr std::string_view toString(RaveloStatus status) {
    switch (status) {
        case RaveloStatus::UNINITIALIZED:
            return "UNINITIALIZED";
        case RaveloStatus::INITIALIZING:
            return "INITIALIZING";
        case RaveloStatus::INITIALIZED:
            return "INITIALIZED";
        case RaveloStatus::INITIALIZE_FAILED:
            return "INITIALIZE_FAILED";
        case RaveloStatus::QUITTING:
            return "QUITTING";
    }
    return "UNKNOWN";
}

}  // namespace plimora
