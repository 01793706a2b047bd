#pragma once

#include <QMargins>
#include <QWidget>

class QAbstractScrollArea;

namespace Dormiscope {

/// A ring in the highlight colour around a scrolling area while the area has the focus: a list
/// the keyboard scrolls shows that the keys go to it. The ring lies over the area's parent,
/// around the area, so that it covers none of the area's content; it lets the mouse through and
/// takes no focus itself.
class FocusFrame : public QWidget {
    Q_OBJECT

public:
    /// Puts a frame around `area`, `outside` beyond its edges; the area's parent owns it.
    static FocusFrame* install(QAbstractScrollArea* area, QMargins outside);

    /// Whether the ring is drawn now.
    bool isShown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    FocusFrame(QAbstractScrollArea* area, QMargins outside);
    /// Follows the area: where it is, and whether it has the focus.
    void follow();

    QAbstractScrollArea* area_;
    QMargins outside_;
};

}  // namespace Dormiscope
