#include "Dormiscope/dashboard/CopyMenu.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

namespace Dormiscope {

void copyToPasteboard(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text), QClipboard::Clipboard);
}

QAction* copyButton(QMenu& menu, const DormiscopeCore::CopyItem& item) {
    // The label is shown as it comes: it is already in the user's language, and an ampersand in
    // a process name is no shortcut marker.
    auto label = QString::fromStdString(item.label);
    label.replace(QLatin1Char('&'), QStringLiteral("&&"));
    auto* action = menu.addAction(label);
    QObject::connect(action, &QAction::triggered, [text = item.text] { copyToPasteboard(text); });
    return action;
}

}  // namespace Dormiscope
