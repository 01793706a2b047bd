/*
 * Renders the bundled SVG symbols into tinted pixmaps and icons. pixmap draws one size, icon
 * gathers many sizes and ratios, and trayIcon adds a dark outline so the symbol reads on any
 * panel.
 */
#include "Dormiscope/views/Icons.h"

#include <cmath>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace Dormiscope {

namespace {

QString resourcePath(const QString& name) {
    return QStringLiteral(":/icons/%1.svg").arg(name);
}

}  // namespace

QStringList Icons::names() {
    return {QStringLiteral("arrow.clockwise"),    QStringLiteral("checkmark"),
            QStringLiteral("chevron.left"),       QStringLiteral("chevron.right"),
            QStringLiteral("cup.and.heat.waves"), QStringLiteral("exclamationmark.triangle"),
            QStringLiteral("moon.zzz"),           QStringLiteral("questionmark"),
            QStringLiteral("terminal"),           QStringLiteral("thermometer.high")};
}

bool Icons::contains(const QString& name) {
    // A name with a slash is refused, so the path built from it always points at a file directly
    // inside the icons folder.
    return !name.contains(QLatin1Char('/')) && QFile::exists(resourcePath(name));
}

QPixmap Icons::pixmap(const QString& name, const QColor& color, qreal size,
                      qreal devicePixelRatio) {
    if (!contains(name)) return {};
    QSvgRenderer renderer(resourcePath(name));
    // Rounds size times ratio to whole pixels, with at least one. For example, 16 at ratio 1.5
    // gives 24, and a size of 0 still gives a 1-pixel image.
    const int pixels = std::max(1, static_cast<int>(std::lround(size * devicePixelRatio)));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, pixels, pixels));
    // The SVGs are drawn in black: keep their coverage and paint the colour through it.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    painter.end();
    QPixmap result = QPixmap::fromImage(image);
    result.setDevicePixelRatio(devicePixelRatio);
    return result;
}

QIcon Icons::icon(const QString& name, const QColor& color) {
    if (!contains(name)) return {};
    QIcon result;
    // This makes twelve pixmaps, six sizes at ratios 1 and 2, so QIcon can choose the closest one.
    for (const qreal size : {16, 22, 24, 32, 48, 64}) {
        for (const qreal ratio : {1, 2}) result.addPixmap(pixmap(name, color, size, ratio));
    }
    return result;
}

QIcon Icons::trayIcon(const QString& name) {
    if (!contains(name)) return {};
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0}) {
        for (const int size : {16, 22, 24, 32}) {
            // The glyph is two pixels smaller than the icon, which leaves a one-pixel border on
            // each side for the outline.
            const qreal glyph = size - 2;
            const QPixmap outline = pixmap(name, QColor(0, 0, 0, 160), glyph, ratio);
            const QPixmap face = pixmap(name, Qt::white, glyph, ratio);
            QPixmap result(QSize(size, size) * ratio);
            result.setDevicePixelRatio(ratio);
            result.fill(Qt::transparent);
            QPainter painter(&result);
            // Eight offsets around (1,1) stamp the translucent black glyph one pixel out in every
            // direction. The resulting halo keeps the white face visible on both light and dark
            // panels.
            for (const QPointF offset :
                 {QPointF(0, 0), QPointF(1, 0), QPointF(2, 0), QPointF(0, 1), QPointF(2, 1),
                  QPointF(0, 2), QPointF(1, 2), QPointF(2, 2)}) {
                painter.drawPixmap(offset, outline);
            }
            painter.drawPixmap(QPointF(1, 1), face);
            painter.end();
            icon.addPixmap(result);
        }
    }
    return icon;
}

}  // namespace Dormiscope
