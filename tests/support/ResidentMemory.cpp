/*
 * Reads the current resident size from /proc and the peak from getrusage, both converted to MiB.
 */
#include "ResidentMemory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

namespace support {

double residentMb() {
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    // The second statm field counts pages: 2560 pages of 4096 bytes give 10. An unreadable file
    // leaves 0.
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double peakResidentMb() {
    struct rusage usage {};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace support
