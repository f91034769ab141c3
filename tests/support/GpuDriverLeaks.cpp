#include "GpuDriverLeaks.h"

#include <dlfcn.h>

#include <initializer_list>

extern "C" {
// LeakSanitizer reads this hook at exit (sanitizer builds only; harmless elsewhere).
const char* __lsan_default_suppressions();  // NOLINT: the sanitizer's own name
const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libEGL_mesa.so\n"
           "leak:libEGL.so\n"
           "leak:libGLX\n"
           "leak:libGLdispatch.so\n"
           "leak:libglapi.so\n"
           "leak:libLLVM\n"
           "leak:libgbm.so\n";
}
}

namespace support {

void keepGpuDriversLoaded() {
    static const bool done = [] {
        // RTLD_NODELETE: the driver stays mapped after SDL closes it, so leak reports can name it.
        for (const char* lib : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLdispatch.so.0", "libglapi.so.0",
                                "libgbm.so.1", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
            dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
        }
        return true;
    }();
    (void)done;
}

}  // namespace support
