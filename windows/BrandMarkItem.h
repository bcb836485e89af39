#pragma once

// The Brenvix mark as an item of a view, in one colour.

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace brx::windows {

class BrandMarkItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

  public:
    explicit BrandMarkItem(QQuickItem* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& colour);

    void paint(QPainter* painter) override;

  signals:
    void colorChanged();

  private:
    QColor color_ = Qt::black;
};

} // namespace brx::windows
