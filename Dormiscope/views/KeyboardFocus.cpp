/*
 * Maps the reason of a focus event to whether keyboard focus holds afterwards, keeping the
 * previous answer when only window activation or a popup moved the focus.
 */
#include "Dormiscope/views/KeyboardFocus.h"

#include <QFocusEvent>

namespace Dormiscope {

bool keyboardFocusAfter(const QFocusEvent& event, bool before) {
    switch (event.reason()) {
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
            return before;
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            return event.gotFocus();
        default:
            return false;
    }
}

}  // namespace Dormiscope
