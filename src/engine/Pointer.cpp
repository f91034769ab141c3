/*
 * Turns mouse and touch input into sprite events and global signals. Mouse input and the one
 * driving touch go through dispatch, which hit-tests the point, updates the hovered sprites and
 * emits along the chain; other touches reach only the touch signals. The touch list, the driving
 * id and the hover list are updated before the listeners they concern run, so a listener that
 * submits more input finds them current.
 */
#include "engine/Pointer.h"

#include <algorithm>
#include <exception>
#include <string_view>
#include <type_traits>

#include "engine/DisposalScope.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Sprite.h"

namespace engine {

namespace {

// sprite must not be null, since a handle whose sprite is gone would match it.
bool holds(const std::vector<core::Handle<Sprite>>& list, const Sprite* sprite) {
    return std::any_of(list.begin(), list.end(),
                       [&](const core::Handle<Sprite>& h) { return h.get() == sprite; });
}

std::vector<Pointer::TouchPoint>::iterator findTouch(std::vector<Pointer::TouchPoint>& touches, int id) {
    return std::find_if(touches.begin(), touches.end(),
                        [&](const Pointer::TouchPoint& p) { return p.id == id; });
}

// A throwing global listener is reported; the input goes on.
template <typename... Args>
void emitReported(core::Signal<Args...>& signal, std::string_view what, std::type_identity_t<Args>... args) {
    try {
        signal.emit(args...);
    } catch (...) {
        Engine::reportUncaught(std::current_exception(), what);
    }
}

}  // namespace

void Pointer::submitDown(float viewX, float viewY) {
    dispatch(Kind::Down, viewX, viewY, PointerSource::Mouse, 0);
}
void Pointer::submitMove(float viewX, float viewY) {
    dispatch(Kind::Move, viewX, viewY, PointerSource::Mouse, 0);
}
void Pointer::submitUp(float viewX, float viewY) {
    dispatch(Kind::Up, viewX, viewY, PointerSource::Mouse, 0);
}

void Pointer::submitTouchDown(int id, float viewX, float viewY) {
    const auto it = findTouch(touches_, id);
    // A second down with a known id moves the existing entry, so an id is never listed twice.
    if (it != touches_.end()) {
        *it = {id, viewX, viewY};
    } else {
        touches_.push_back({id, viewX, viewY});
    }
    // A copy of its own, because listeners run by dispatch may submit touches and so change
    // touches_ before the signal below is emitted.
    const TouchPoint point{id, viewX, viewY};
    // A negative value means no touch is driving, so ids must be 0 or more. If touches 1 and 2 are
    // down and 1 lifts, 2 does not take over by moving; the next touch down becomes the driver.
    if (drivingTouch_ < 0) {
        drivingTouch_ = id;
        dispatch(Kind::Down, viewX, viewY, PointerSource::Touch, id);
    }
    emitReported(touchDown, "touch down", point);
}

void Pointer::submitTouchMove(int id, float viewX, float viewY) {
    const auto it = findTouch(touches_, id);
    if (it == touches_.end()) return;  // a move of a touch we never saw start
    *it = {id, viewX, viewY};
    const TouchPoint point{id, viewX, viewY};
    if (id == drivingTouch_) dispatch(Kind::Move, viewX, viewY, PointerSource::Touch, id);
    emitReported(touchMove, "touch move", point);
}

void Pointer::submitTouchUp(int id, float viewX, float viewY) {
    const auto it = findTouch(touches_, id);
    if (it == touches_.end()) return;
    // Removed before any listener runs, so touchPoints() then lists only the touches still down.
    touches_.erase(it);
    const TouchPoint point{id, viewX, viewY};
    if (id == drivingTouch_) {
        drivingTouch_ = -1;
        dispatch(Kind::Up, viewX, viewY, PointerSource::Touch, id);
    }
    emitReported(touchUp, "touch up", point);
}

void Pointer::submitBack() { emitReported(backPressed, "back key"); }

// Compares the old and new chains. Going from A inside P to B inside P emits pointerOut on A and
// pointerIn on B, while P hears neither.
void Pointer::updateHover(const std::vector<Sprite*>& chain, const PointerEvent& base) {
    std::vector<core::Handle<Sprite>> now(chain.begin(), chain.end());
    // Stored before anything is emitted, so a nested dispatch compares against the new chain.
    const auto before = std::exchange(hovered_, now);
    for (const auto& h : before) {
        Sprite* s = h.get();
        if (!s || std::find(chain.begin(), chain.end(), s) != chain.end()) continue;
        // Each sprite gets a fresh copy, so stopping a hover event affects neither the other
        // sprites nor the press or move that follows.
        PointerEvent event = base;
        event.current = s;
        s->pointerOut.emit(event);
    }
    // Entered from the outside in.
    for (auto it = now.rbegin(); it != now.rend(); ++it) {
        Sprite* s = it->get();
        if (!s || holds(before, s)) continue;
        PointerEvent event = base;
        event.current = s;
        s->pointerIn.emit(event);
    }
}

void Pointer::dispatch(Kind kind, float viewX, float viewY, PointerSource source, int touchId) {
    DisposalScope scope;
    x_ = viewX;
    y_ = viewY;
    if (kind == Kind::Down) isDown_ = true;
    if (kind == Kind::Up) isDown_ = false;

    PointerEvent event;
    event.viewX = viewX;
    event.viewY = viewY;
    event.source = source;
    event.touchId = touchId;
    // Hover events are copied from this event, so they share its id with the main delivery.
    event.id = ++serial_;
    try {
        Sprite* hit = root_ ? Sprite::hitTest(*root_, {viewX, viewY}) : nullptr;
        std::vector<Sprite*> chain;
        if (hit) chain = Sprite::bubbleChain(*hit);
        event.hit = hit;
        // A release leaves the hovered sprites as they were; the next down or move brings them up
        // to date.
        if (kind != Kind::Up) updateHover(chain, event);

        // Handles, so that a listener disposing a sprite further up the chain is harmless.
        const std::vector<core::Handle<Sprite>> targets(chain.begin(), chain.end());
        for (const auto& target : targets) {
            Sprite* s = target.get();
            if (!s) continue;
            event.current = s;
            switch (kind) {
                case Kind::Down:
                    s->pointerDown.emit(event);
                    break;
                case Kind::Move:
                    s->pointerMove.emit(event);
                    break;
                case Kind::Up:
                    s->pointerUp.emit(event);
                    break;
            }
            // The same event object travels up the chain, so a stop at any sprite skips its
            // remaining ancestors and the global signal too.
            if (event.stopped()) return;
        }
        event.current = {};
        switch (kind) {
            case Kind::Down:
                down.emit(event);
                break;
            case Kind::Move:
                move.emit(event);
                break;
            case Kind::Up:
                up.emit(event);
                break;
        }
    } catch (...) {
        // A throwing listener ends this delivery, including the global signal, but not the caller:
        // the submitTouch methods still emit their touch signal afterwards.
        Engine::reportUncaught(std::current_exception(), "pointer");
    }
}

}  // namespace engine
