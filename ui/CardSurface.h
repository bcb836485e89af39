#pragma once

// The drawn surface of a card: its fill with a radius per corner, a border
// inside its edge, a soft shadow behind it and a hairline separator along
// its top. Drawn with QPainter, so it looks the same on every scene graph.
// The item reaches `margin` beyond the card on every side, for the shadow:
//   CardSurface { anchors.fill: card; anchors.margins: -margin; fill: ...; radii: ...; ... }
// or, drawing a card's look, everything from the look at once:
//   CardSurface { anchors.fill: card; anchors.margins: -margin; look: cardLook }

#include "ui/CardLook.h"
#include "ui/ShownPaintedItem.h"

#include <QColor>
#include <QPainterPath>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <array>

namespace brx {

// A rounded rectangle with its own radius per corner (top left, top right,
// bottom right, bottom left), each no larger than half the shorter side.
QPainterPath cornerPath(const QRectF& rect, const std::array<double, 4>& radii);

class CardSurface : public ShownPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor fill MEMBER fill_ NOTIFY changed)
    Q_PROPERTY(QVariantList radii READ radii WRITE setRadii NOTIFY changed)
    Q_PROPERTY(QColor border MEMBER border_ NOTIFY changed)
    Q_PROPERTY(double borderWidth MEMBER borderWidth_ NOTIFY changed)
    Q_PROPERTY(QColor shadow MEMBER shadow_ NOTIFY changed)
    Q_PROPERTY(double shadowRadius MEMBER shadowRadius_ NOTIFY changed)
    Q_PROPERTY(double shadowY MEMBER shadowY_ NOTIFY changed)
    Q_PROPERTY(bool separator MEMBER separator_ NOTIFY changed)
    Q_PROPERTY(double separatorInset MEMBER separatorInset_ NOTIFY changed)
    Q_PROPERTY(double separatorHeight MEMBER separatorHeight_ NOTIFY changed)
    Q_PROPERTY(QColor separatorColor MEMBER separatorColor_ NOTIFY changed)
    // A card's look, whose every value the surface then draws and follows;
    // the values above are then the look's.
    Q_PROPERTY(brx::CardLook* look READ look WRITE setLook NOTIFY lookChanged)
    // How far the item reaches beyond the card for the shadow. A signal of
    // its own, told only when the margin moves.
    Q_PROPERTY(double margin READ margin NOTIFY marginChanged)

  public:
    explicit CardSurface(QQuickItem* parent = nullptr);

    QVariantList radii() const;
    void setRadii(const QVariantList& radii);
    double margin() const;
    CardLook* look() const;
    void setLook(CardLook* look);

    void paint(QPainter* painter) override;

  protected:
    // A look given while the surface is being made is taken once it is
    // made, with every value the look was given meanwhile.
    void componentComplete() override;

  signals:
    void changed();
    void marginChanged();
    void lookChanged();

  private:
    // Paints the card as `paint` lays it: cards of one look and size share
    // the picture.
    void paintCard(QPainter* painter) const;
    // Takes every value of the look's style, telling one change.
    void take(const CardStyle& style);

    QPointer<CardLook> look_;
    QMetaObject::Connection following_;
    double toldMargin_ = 0;
    QColor fill_ = Qt::transparent;
    std::array<double, 4> radii_{};
    QColor border_ = Qt::transparent;
    double borderWidth_ = 0;
    QColor shadow_ = Qt::transparent;
    double shadowRadius_ = 0;
    double shadowY_ = 0;
    bool separator_ = false;
    double separatorInset_ = 0;
    double separatorHeight_ = 0;
    QColor separatorColor_ = Qt::transparent;
};

} // namespace brx
