#pragma once

class QFocusEvent;

namespace Dormiscope {

/// Whether a control holds the focus from the keyboard after `event`, given whether it held it
/// from the keyboard before. Tab, Backtab and a shortcut bring it; the window becoming active or
/// inactive, or a popup taking the focus and handing it back, keeps what was (the control the
/// keyboard left focused is still the keyboard's); a click or a call brings no keyboard focus,
/// and any other loss of the focus ends it.
bool keyboardFocusAfter(const QFocusEvent& event, bool before);

}  // namespace Dormiscope
