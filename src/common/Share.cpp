/*
 * Draws a sprite into a render texture, reads the pixels back and hands them with a title and a
 * text to the platform's share sheet, whose answer settles a promise. useServices must come before
 * init, since init only takes over a sheet it was given; without both, shareImage answers false.
 * The sheet's callback and a timer then compete for the promise. The pointers and the time-out are
 * shared by all calls until reset clears them.
 */
#include "common/Share.h"

#include <cmath>
#include <memory>

#include "core/Log.h"
#include "engine/DrawContext.h"
#include "engine/Entity.h"
#include "engine/RenderError.h"
#include "engine/RenderTexture.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/Timers.h"

namespace plimora {

namespace {

platform::ShareSheet* deviceSheet = nullptr;
platform::ShareSheet* shareSheet = nullptr;
engine::Renderer* pictureRenderer = nullptr;
engine::Timers* waitTimers = nullptr;
std::chrono::milliseconds waitTimeout{0};

// Whole pixels of a natural length; a length that is not a number, or too large to draw, gives 0.
int wholePixels(float length) {
    // The negated test also catches NaN, for which a plain length < 1 would be false and let it
    // reach the cast. So 0.9 gives 0, 120.7 gives 120 and 16384 still passes.
    if (!(length >= 1) || length > 16384) return 0;
    return static_cast<int>(std::floor(length));
}

}  // namespace

void Share::useServices(platform::ShareSheet& sheet, engine::Renderer& renderer, engine::Timers& timers,
                        std::chrono::milliseconds timeout) {
    // Only addresses are kept, so the three objects must stay alive until reset or the next
    // useServices.
    deviceSheet = &sheet;
    pictureRenderer = &renderer;
    waitTimers = &timers;
    waitTimeout = timeout;
}

void Share::init() {
    if (!deviceSheet || !deviceSheet->isSupported()) return;
    isShareSupported = true;
    shareSheet = deviceSheet;
}

void Share::reset() {
    isShareSupported = false;
    shareSheet = nullptr;
    deviceSheet = nullptr;
    pictureRenderer = nullptr;
    waitTimers = nullptr;
    waitTimeout = std::chrono::milliseconds(0);
}

engine::Promise<bool> Share::shareImage(const std::optional<std::string>& title,
                                        const std::optional<std::string>& text, engine::Sprite& sprite) {
    const std::string shownTitle = title.value_or(DEFAULT_TITLE);
    const std::string shownText = text.value_or(DEFAULT_TEXT);
    engine::Promise<bool> result;
    if (!isShareSupported || !shareSheet || !shareSheet->isAvailable()) {
        result.resolve(false);
        return result;
    }
    const engine::Image bitmap = convertImageSpriteToBitmapData(sprite);
    if (bitmap.empty()) {
        core::Log::warning("share: the picture has no pixels to share");
        result.resolve(false);
        return result;
    }
    platform::SharePicture picture{bitmap.width(), bitmap.height(), bitmap.toStraightRgba()};
    // Shared because the sheet's callback is built before the timer exists: it captures the
    // pointer, and the real handle is put behind it below.
    auto timer = std::make_shared<engine::TimerHandle>();
    shareSheet->share(shownTitle, shownText, picture, [result, timer](platform::ShareResult answer) mutable {
        timer->cancel();
        result.resolve(answer == platform::ShareResult::Shared);
    });
    // The sheet may answer inside share itself; a timer started after that would have nobody left
    // to cancel it.
    if (waitTimers && !result.settled()) {
        *timer = waitTimers->delayedCall(waitTimeout, [result]() mutable {
            if (result.resolve(false))
                core::Log::warning("share: no answer from the share sheet within " +
                                   std::to_string(waitTimeout.count()) + " ms");
        });
    }
    return result;
}

engine::Image Share::convertImageSpriteToBitmapData(engine::Sprite& sprite) {
    const int width = wholePixels(sprite.naturalWidth());
    const int height = wholePixels(sprite.naturalHeight());
    if (width == 0 || height == 0 || !pictureRenderer) return {};
    auto texture = pictureRenderer->createRenderTexture(width, height);
    // Read before the moves below, so that the sprite can be put back exactly.
    const float x = sprite.x.get(), y = sprite.y.get();
    const float anchorX = sprite.anchorX.get(), anchorY = sprite.anchorY.get();
    sprite.setAnchor(0, 0);
    sprite.setXY(0, 0);
    auto& surface = texture->surface();
    if (engine::Entity* entity = sprite.owner()) {
        surface.drawEntity(*entity);
    } else {
        // A sprite of no entity is drawn alone, as the entity it would be put on holds nothing else.
        surface.save();
        surface.transform(sprite.localMatrix());
        surface.multiplyAlpha(sprite.alpha.get());
        surface.setTint(sprite.tint());
        surface.setBlendMode(sprite.blendMode());
        if (sprite.visible()) sprite.draw(surface);
        surface.restore();
    }
    // Put back before the read-back, so that both ways out of the try leave the sprite where it
    // was.
    sprite.setXY(x, y);
    sprite.setAnchor(anchorX, anchorY);
    try {
        return pictureRenderer->readPixels(*texture);
    } catch (const engine::RenderError& error) {
        core::Log::error(std::string("share: the picture could not be read back: ") + error.what());
        // shareImage takes the empty image as nothing to share and answers false.
        return {};
    }
}

}  // namespace plimora
