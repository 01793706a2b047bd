#pragma once

#include <QObject>

class QAbstractScrollArea;

namespace Dormiscope {

/// Gives a scroll area overlay scroll bars: thin bars that lie over the content and show while
/// it scrolls, whatever the desktop's style prefers. The bars get a proxy of the application's
/// style that answers `QStyle::SH_ScrollBar_Transient` with true; when the application's style
/// changes, they get a new proxy of the new style.
class OverlayScrollers : public QObject {
    Q_OBJECT

public:
    /// Installs the overlay scroll bars on `area`; the bridge lives as long as the area.
    static OverlayScrollers* install(QAbstractScrollArea* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit OverlayScrollers(QAbstractScrollArea* area);
    void apply();

    QAbstractScrollArea* area_;
    bool applying_ = false;
};

}  // namespace Dormiscope
