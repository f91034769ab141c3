// The process's resident memory in MiB, now and at its peak (0 where the system does not say).
#pragma once

namespace support {

[[nodiscard]] double residentMb();
[[nodiscard]] double peakResidentMb();

}  // namespace support
