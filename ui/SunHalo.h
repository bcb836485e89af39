#pragma once

// The sun's halo over the sky: a disc filling the item's square, the
// `glow` colour at 0.85 of its strength within `core` points of the centre,
// fading to clear at the rim. Painted once into the item's own texture, so
// that it draws as the sky's other painted layers do, with no gradient shape
// of its own to set up (which costs a window's first frame a shader under a
// software renderer).

#include "ui/ShownPaintedItem.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

class QPainter;
class QPointF;
class QRectF;

namespace brx {

// Paints the halo of `glow` into the square `box` (its side the smaller of
// the two), full within `core` of the centre.
void paintSunHalo(QPainter& painter, const QRectF& box, const QColor& glow, double core);
// The shadow the sun's disc casts round itself: `glow` at 0.6 under the disc
// of `discRadius` about `centre`, fading to clear over the 6 points round it.
void paintSunDiscShadow(QPainter& painter, QPointF centre, double discRadius, const QColor& glow);

class SunHalo : public ShownPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor glow READ glow WRITE setGlow NOTIFY changed)
    Q_PROPERTY(double core READ core WRITE setCore NOTIFY changed)
    // The diameter of the disc drawn over the halo, whose shadow the halo
    // carries; none at 0.
    Q_PROPERTY(double disc READ disc WRITE setDisc NOTIFY changed)

  public:
    explicit SunHalo(QQuickItem* parent = nullptr);
    QColor glow() const { return glow_; }
    void setGlow(const QColor& glow);
    double core() const { return core_; }
    void setCore(double core);
    double disc() const { return disc_; }
    void setDisc(double disc);
    void paint(QPainter* painter) override;

  signals:
    void changed();

  private:
    QColor glow_;
    double core_ = 4;
    double disc_ = 0;
};

} // namespace brx
