#pragma once

// The clear day's picture drawn in a view, scaled to the item's size: what
// "Save picture…" writes and "Copy picture" copies, from the three texts
// {"clear", "closed", "streak"} (the last two may be left out).

#include <QImage>
#include <QQuickPaintedItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace brx::day {

class ClearShareCard : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap content READ content WRITE setContent NOTIFY changed)

  public:
    explicit ClearShareCard(QQuickItem* parent = nullptr);
    QVariantMap content() const { return content_; }
    void setContent(const QVariantMap& content);
    void paint(QPainter* painter) override;

  signals:
    void changed();

  private:
    QVariantMap content_;
    QImage picture_;
};

} // namespace brx::day
