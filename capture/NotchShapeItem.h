#pragma once

// The notch card's black body as a QML item: fills the closed notch outline
// for its own size, takes the pointer only inside it, and strokes the
// countdown ring along the open outline while `countdown` is 0 or more.
// NotchFrame gives a card at a notch its measures for the card's arrival
// and settling. QML: NotchShape, NotchFrame, NotchCardFrame.

#include "capture/CardChromeLook.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace brx::windows {

class NotchShapeItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(NotchShape)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY shapeChanged)
    Q_PROPERTY(double shoulder READ shoulder WRITE setShoulder NOTIFY shapeChanged)
    // The fraction of a running time left; below 0 draws no ring.
    Q_PROPERTY(double countdown READ countdown WRITE setCountdown NOTIFY shapeChanged)
  public:
    explicit NotchShapeItem(QQuickItem* parent = nullptr);

    double radius() const { return radius_; }
    void setRadius(double radius);
    double shoulder() const { return shoulder_; }
    void setShoulder(double shoulder);
    double countdown() const { return countdown_; }
    void setCountdown(double countdown);

    void paint(QPainter* painter) override;
    bool contains(const QPointF& point) const override;

  signals:
    void shapeChanged();

  private:
    double radius_ = 10;
    double shoulder_ = 10;
    double countdown_ = -1;
};

class NotchFrame : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double notchWidth MEMBER notchWidth_ NOTIFY changed)
    Q_PROPERTY(double notchHeight MEMBER notchHeight_ NOTIFY changed)
    // True when the panel draws a notch of its own (the screen has none).
    Q_PROPERTY(bool drawn MEMBER drawn_ NOTIFY changed)
    Q_PROPERTY(double openWidth MEMBER openWidth_ NOTIFY changed)
    Q_PROPERTY(bool arrived MEMBER arrived_ NOTIFY changed)
    Q_PROPERTY(bool settled MEMBER settled_ NOTIFY changed)
    // The spring the card opens and settles with, in seconds (the pill's is
    // quicker).
    Q_PROPERTY(double response MEMBER response_ NOTIFY changed)
    Q_PROPERTY(double frameWidth READ frameWidth NOTIFY changed)
    Q_PROPERTY(double radius READ radius NOTIFY changed)
    Q_PROPERTY(double shoulder READ shoulder CONSTANT)
    Q_PROPERTY(double accessoryWidth READ accessoryWidth CONSTANT)
    Q_PROPERTY(bool contentShown READ contentShown NOTIFY changed)
    Q_PROPERTY(double verticalScale READ verticalScale NOTIFY changed)
  public:
    explicit NotchFrame(QObject* parent = nullptr);

    double frameWidth() const;
    double radius() const;
    double shoulder() const;
    double accessoryWidth() const;
    bool contentShown() const { return arrived_ && !settled_; }
    // A drawn notch grows down from the screen's edge as the card arrives.
    double verticalScale() const { return drawn_ && !arrived_ ? 0 : 1; }
    // How long the body's changes take, in ms (CardChromeLook::motionMs of
    // its response), read as each change starts.
    Q_INVOKABLE int motionMs(bool reduceMotion) const;

  signals:
    void changed();

  private:
    double notchWidth_ = 120;
    double notchHeight_ = 32;
    bool drawn_ = true;
    double openWidth_ = 340;
    bool arrived_ = false;
    bool settled_ = false;
    double response_ = CardChromeLook::kCardResponse;
};

} // namespace brx::windows
