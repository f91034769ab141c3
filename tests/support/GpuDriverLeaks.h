// Keeps the system's GL driver libraries loaded for the whole test run and tells LeakSanitizer to
// ignore what they leak: Mesa's EGL/llvmpipe stack leaks small blocks on every context (a bare SDL
// program that cleans up fully shows it too), and once SDL unloads it the frames cannot even be named.
#pragma once

namespace support {

// Idempotent; the harness calls it before SDL starts video.
void keepGpuDriversLoaded();

}  // namespace support
