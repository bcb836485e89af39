#pragma once

// The message in a bottle as the glass beach shows it: the corked bottle
// lying on the sand (24 × 18, turned by `rock` degrees, which its host
// swings when it first shows) and the opened note, a card with the
// bottle's title over its text as wide as the item and as tall as its
// text. Both draw only; the host handles the clicks that open the note and
// put it away, with the help texts these give.

#include "ui/ShownPaintedItem.h"

#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace brx {

class BottleOnSand : public ShownPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool night READ night WRITE setNight NOTIFY changed)
    // Degrees: −4 at rest, +4 once rocked.
    Q_PROPERTY(double rock READ rock WRITE setRock NOTIFY changed)
    Q_PROPERTY(QString help READ help CONSTANT)
    Q_PROPERTY(QString readAction READ readAction CONSTANT)

  public:
    explicit BottleOnSand(QQuickItem* parent = nullptr);
    bool night() const { return night_; }
    void setNight(bool night);
    double rock() const { return rock_; }
    void setRock(double rock);
    static QString help();
    static QString readAction();
    void paint(QPainter* painter) override;

  signals:
    void changed();

  private:
    bool night_ = false;
    double rock_ = -4;
};

class BottleNote : public ShownPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // {"id", "title", "note"}; empty draws nothing.
    Q_PROPERTY(QVariantMap bottle READ bottle WRITE setBottle NOTIFY changed)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY changed)
    Q_PROPERTY(QString help READ help CONSTANT)
    Q_PROPERTY(QString hint READ hint CONSTANT)
    // The card as one element for assistive technology: title and note.
    Q_PROPERTY(QString spoken READ spoken NOTIFY changed)

  public:
    explicit BottleNote(QQuickItem* parent = nullptr);
    QVariantMap bottle() const { return bottle_; }
    void setBottle(const QVariantMap& bottle);
    bool dark() const { return dark_; }
    void setDark(bool dark);
    static QString help();
    static QString hint();
    QString spoken() const;
    // The card's rectangle in the item: inset by the room of its shadow.
    QRectF cardRect() const;
    static double cardTop() { return 132; }
    static double cardMaxWidth() { return 300; }
    // Where a host `areaWidth` wide lays the item (its height left to the
    // text): the card as wide as offered up to cardMaxWidth, centred, its
    // top cardTop below the host's, the shadow's room around it.
    static QRectF place(double areaWidth);
    void paint(QPainter* painter) override;

  signals:
    void changed();

  protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

  private:
    void measure();
    QVariantMap bottle_;
    bool dark_ = false;
};

// A bottle as the QML hosts hand it round; an empty map for none.
struct Bottle;
QVariantMap bottleToVariant(const Bottle& bottle);

} // namespace brx
