#pragma once

#include <QWidget>

namespace Dormiscope {

/// A short badge: semibold text of 11 on a rounded, tinted background.
class Chip : public QWidget {
    Q_OBJECT

public:
    explicit Chip(const QString& text = QString(), QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

}  // namespace Dormiscope
