#pragma once

#include <QBoxLayout>
#include <QMargins>
#include <QSize>

namespace Dormiscope {

/// A horizontal box with `spacing` and `margins` (left, top, right, bottom).
QHBoxLayout* makeRow(int spacing, const QMargins& margins = {});
/// A vertical box with `spacing` and `margins` (left, top, right, bottom).
QVBoxLayout* makeColumn(int spacing, const QMargins& margins = {});
/// Removes and deletes every item of `layout`, the widgets and nested layouts in it included.
void clearLayout(QLayout* layout);
/// A flexible space of at least `minimum` along a box.
void addFlexibleSpace(QBoxLayout* layout, int minimum = 0);
/// The height `layout` takes at `width`.
int heightAt(const QLayout* layout, int width);
/// The height a box layout gives `item` at `width`.
int heightAt(const QLayoutItem* item, int width);
/// The size of the work area of `widget`'s screen; without a screen, that of a small one.
QSize screenWorkArea(const QWidget* widget);
/// Brings the layouts of `root` and of every widget inside it up to date, the innermost first,
/// so that the sizes and heights for widths read at once are those the next layout pass finds.
/// (A changed label renews only the layout of its own widget, not the layouts nested in that nor
/// those of the widgets around it, until the event loop lays them out; and a widget that a
/// layout took into a shown parent counts only once the event loop has shown it, which this does
/// at once.)
void activateLayouts(QWidget* root);

}  // namespace Dormiscope
