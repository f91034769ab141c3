/*
 * Counts the failures of one start-up pack, schedules a new request after the early ones and puts
 * up a message once the tries are used up. The message needs a font from another pack, so failed
 * requests that first, and showMessage runs whether or not the font arrives. The count, timer,
 * message and font live in the static values_, which reset clears.
 */
#include "game/StartPackRetry.h"

#include <exception>

#include "additions/FontPlus.h"
#include "core/Log.h"
#include "engine/Engine.h"
#include "game/GameContext.h"
#include "game/Main.h"
#include "game/PackFailureMessage.h"
#include "game/PackNames.h"
#include "game/PackSource.h"

namespace plimora {

namespace {

// The fonts pack's plainest face, white on the dark veil.
constexpr const char* kFontFace = "roboto-bold-60-";

}  // namespace

void StartPackRetry::failed(engine::Engine& engine, const std::string& pack, const std::string& reason,
                            std::function<void()> again) {
    StartPackRetryValues& v = values_;
    // Only failures of the same pack add up; another name starts again from zero.
    if (v.pack != pack) {
        v.pack = pack;
        v.tries = 0;
    }
    ++v.tries;
    // With TRIES at 3, the first and second failures set the timer and the third goes on to the
    // message. A tap does not clear the count, so if the same pack fails again, the message
    // returns without timed tries.
    if (v.tries < TRIES) {
        core::Log::error("start-up: the pack " + pack + " is needed to go on (" + reason + "); asking again");
        // The handle is kept so that reset can cancel a request still waiting.
        v.retry = engine.timers().delayedCall(INTERVAL, std::move(again));
        return;
    }
    // A pack of the application itself rarely mends by waiting: stop asking and say which one it is.
    core::Log::error("start-up: the pack " + pack + " could not be loaded in " + std::to_string(v.tries) +
                     " tries (" + reason + "); the game cannot start without it");
    const std::string fonts = PackNames::fonts(Main::fontPackSize);
    PackSource::request(fonts)->then(
        [&engine, again](const engine::AssetPackPtr& loaded) {
            const std::string name = kFontFace + PackNames::stepText(Main::fontPackSize) + "x";
            try {
                // An exception here leaves the font as it was and must not escape, or the message
                // below would not be shown.
                values_.font = std::make_shared<FontPlus>(loaded, name, 0xFFFFFF);
            } catch (const std::exception& e) {
                core::Log::error("start-up: no font for the message (" + name + ": " + e.what() + ")");
            }
            showMessage(engine, again);
        },
        [&engine, again, fonts](const std::string& why) {
            core::Log::error("start-up: no font for the message (" + fonts + ": " + why + ")");
            showMessage(engine, again);
        });
}

void StartPackRetry::showMessage(engine::Engine& engine, const std::function<void()>& again) {
    StartPackRetryValues& v = values_;
    // The old message goes before the new one is made, so two do not stand over each other.
    if (v.message) v.message->dispose();
    const engine::Stage& stage = engine.stage();
    auto message = PackFailureMessage::createForStartPack(v.pack, v.font, static_cast<float>(stage.width()),
                                                          static_cast<float>(stage.height()),
                                                          static_cast<float>(Main::scale), [again] {
                                                              // The font and its pack go with the message;
                                                              // another failure reads them again.
                                                              values_.font.reset();
                                                              again();
                                                          });
    // The handle is taken before the move, which leaves the local pointer empty.
    v.message = message->handle();
    engine.root().addChild(std::move(message));
}

void StartPackRetry::reset() {
    // The timer and the message are ended before the values are overwritten, since their handles
    // are lost after that.
    values_.retry.cancel();
    if (values_.message) values_.message->dispose();
    values_ = StartPackRetryValues{};
}

}  // namespace plimora
