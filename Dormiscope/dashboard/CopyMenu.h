#pragma once

#include <string>

#include "DormiscopeCore/lines/CopyItem.h"

class QAction;
class QMenu;

namespace Dormiscope {

/// Replaces the clipboard's contents with `text` as plain text.
void copyToPasteboard(const std::string& text);

/// Adds an entry titled with `item.label` to `menu` that copies `item.text`.
QAction* copyButton(QMenu& menu, const DormiscopeCore::CopyItem& item);

}  // namespace Dormiscope
