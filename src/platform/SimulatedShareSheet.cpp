/*
 * Records each share request first, then posts the scripted result to the queue instead of calling
 * the answer itself.
 */
#include "platform/SimulatedShareSheet.h"

namespace platform {

void SimulatedShareSheet::share(const std::string& title, const std::string& text,
                                const SharePicture& picture, Answer answer) {
    calls_.add("share",
               {{"title", title}, {"text", text}, {"width", picture.width}, {"height", picture.height}});
    requests_.push_back({title, text, picture});
    // This check comes before the scripted outcome, so an unavailable sheet answers Failed,
    // without the scripted delay, even when the outcome is Never.
    if (!isAvailable()) {
        queue_.post([answer = std::move(answer)] {
            if (answer) answer(ShareResult::Failed);
        });
        return;
    }
    if (behaviour_.outcome == ShareOutcome::Never) return;
    // The result is settled at call time.
    const ShareResult result = behaviour_.outcome == ShareOutcome::Shared      ? ShareResult::Shared
                               : behaviour_.outcome == ShareOutcome::Cancelled ? ShareResult::Cancelled
                                                                               : ShareResult::Failed;
    queue_.post(behaviour_.delay, [answer = std::move(answer), result] {
        if (answer) answer(result);
    });
}

}  // namespace platform
