#pragma once

#include <QBoxLayout>
#include <QMargins>

namespace Dormiscope {

/// A horizontal box with `spacing` and `margins` (left, top, right, bottom).
QHBoxLayout* makeRow(int spacing, const QMargins& margins = {});
/// A vertical box with `spacing` and `margins` (left, top, right, bottom).
QVBoxLayout* makeColumn(int spacing, const QMargins& margins = {});
/// Removes and deletes every item of `layout`, the widgets and nested layouts in it included.
void clearLayout(QLayout* layout);
/// A flexible space of at least `minimum` along a box.
void addFlexibleSpace(QBoxLayout* layout, int minimum = 0);

}  // namespace Dormiscope
