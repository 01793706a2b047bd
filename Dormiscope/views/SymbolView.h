#pragma once

#include <optional>

#include <QWidget>

#include "Dormiscope/views/Palette.h"

namespace Dormiscope {

/// One of the application's symbols, centred in a fixed frame, optionally on a filled tile (a
/// rounded rectangle) or a filled circle.
class SymbolView : public QWidget {
    Q_OBJECT

public:
    enum class Shape { none, tile, circle };

    struct Look {
        QString symbol;
        /// The symbol's square, in device-independent pixels.
        int symbolSize = 13;
        AdaptiveColor color;
        QSize frame;
        Shape shape = Shape::none;
        AdaptiveColor fill{};
        /// The corner radius of a tile.
        qreal radius = 0;
    };

    explicit SymbolView(const Look& look, QWidget* parent = nullptr);

    void setLook(const Look& look);
    const Look& look() const { return look_; }

    QSize sizeHint() const override { return look_.frame; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look_;
};

}  // namespace Dormiscope
