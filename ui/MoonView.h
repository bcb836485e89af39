#pragma once

// The moon in its phase, `size` points across, centred in the item: its
// glow, the faint unlit disc and the lit side (mirrored for the southern
// hemisphere). Hidden from accessibility; the glow reaches 1.6 × size from
// the centre, so the item is best 3.2 × size square.

#include "ui/ShownPaintedItem.h"

#include <QtQml/qqmlregistration.h>

namespace brx {

class MoonView : public ShownPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double size READ moonSize WRITE setMoonSize NOTIFY changed)
    Q_PROPERTY(double phase READ phase WRITE setPhase NOTIFY changed)
    Q_PROPERTY(bool southern READ southern WRITE setSouthern NOTIFY changed)

  public:
    explicit MoonView(QQuickItem* parent = nullptr);
    double moonSize() const { return size_; }
    void setMoonSize(double size);
    double phase() const { return phase_; }
    void setPhase(double phase);
    bool southern() const { return southern_; }
    void setSouthern(bool southern);
    void paint(QPainter* painter) override;

  signals:
    void changed();

  private:
    double size_ = 18;
    double phase_ = 0;
    bool southern_ = false;
};

} // namespace brx
