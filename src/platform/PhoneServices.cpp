/*
 * Builds the simulated services from one Settings object, giving those that answer through the
 * queue the same queue_ and each its own part of the settings.
 */
#include "platform/PhoneServices.h"

namespace platform {

namespace {

// The setting is in minutes and the fixed zone takes seconds, so 120 becomes 7200. An offset of 0
// still counts as set; only an absent one selects the system zone.
TimeZone zoneOf(const Settings& settings) {
    return settings.timeZoneOffsetMinutes ? TimeZone::fixed(*settings.timeZoneOffsetMinutes * 60)
                                          : TimeZone::system();
}

}  // namespace

// queue_ has to be constructed before the services that are handed it, which its place as first
// member ensures.
PhoneServices::PhoneServices(const Settings& settings, const core::MonotonicClock& monotonic,
                             const core::WallClock& wall)
    : queue_(monotonic),
      ads_(queue_, settings.services.ads),
      billing_(queue_, wall, settings.services.billing, settings.dataDir),
      attribution_(queue_, settings.services.attribution),
      notifications_(queue_, settings.services.notifications, settings.dataDir, zoneOf(settings)),
      gameServices_(queue_, settings.services.gameServices),
      share_(queue_, settings.services.share),
      nativeExtension_(queue_, settings.services.nativeExtension),
      tracker_(settings.services.tracker),
      urlOpener_(settings.services.urlOpener),
      platformMaker_(settings.platformMaker) {}

}  // namespace platform
