#include "game/PackNames.h"

#include <cstdio>

namespace plimora {

std::string PackNames::stepText(double step) {
    // %g drops trailing zeros: 1 -> "1", 1.5 -> "1.5".
    char text[32];
    std::snprintf(text, sizeof text, "%g", step);
    return text;
}

}  // namespace plimora
