/*
 * Delivers a dialog's answer to its listeners before the closing starts.
 */
#include "common/PopupDialog.h"

#include <utility>

namespace plimora {

PopupDialog::PopupDialog(std::string id_, PopupAnimationFn startAnimation, PopupAnimationFn endAnimation_,
                         bool dialog)
    : Popup(std::move(id_), std::move(startAnimation), std::move(endAnimation_), dialog) {}

void PopupDialog::response(std::any answer, bool close) {
    value = std::move(answer);
    // Taken before the emission: afterwards `this` may be gone, and only the handle can tell.
    const core::Handle<Popup> self = handle();
    respond.emit(value);
    // A listener may have disposed the dialog already.
    if (close && self) self->close();
}

}  // namespace plimora
