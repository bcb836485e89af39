#pragma once

// A still picture of what a pane shows, taken just before what it shows
// changes, so that the old content can fade out over the new one although
// the models behind the pane already show the new: the window is drawn once,
// as it stands, and the pane's part of it is kept. QML: PaneChange.

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace brx {

class PaneStill : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool holding READ holding NOTIFY holdingChanged)

  public:
    explicit PaneStill(QQuickItem* parent = nullptr);

    // Takes the picture of `source` as its window draws it now, and stands
    // over it (in this item's parent); false, holding nothing, when there is
    // nothing to draw (no window, a hidden or empty source).
    Q_INVOKABLE bool take(QQuickItem* source);
    // Lets the picture go.
    Q_INVOKABLE void clear();

    bool holding() const { return !image_.isNull(); }
    void paint(QPainter* painter) override;

  signals:
    void holdingChanged();

  private:
    QImage image_;
};

} // namespace brx
