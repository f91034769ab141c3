#include "engine/Log.h"

int main() {
    engine::Log::info("Plimora");
    return 0;
}
