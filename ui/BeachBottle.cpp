/*
 * Two painted items, the bottle on the sand and its opened note, hold their state here and leave
 * the artwork to shared drawing functions. Setters ignore an unchanged value, else request a
 * repaint and emit changed. The note also derives its height from its text: cardRect places the
 * card for the present width, measure turns that into the implicit height, and paint uses the same
 * rectangle.
 */
#include "ui/BeachBottle.h"

#include "model/records/Bottle.h"
#include "ui/ShoreKit.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace brx {

namespace {

// Room around the note's card for its shadow (radius 8, 2 down).
constexpr double kShadowSide = 8;
// The shadow's 2 down come off its reach above the card (8 − 2) and add to that below (8 + 2).
constexpr double kShadowTop = 6;
constexpr double kShadowBottom = 10;

Bottle bottleOf(const QVariantMap& map) {
    return {map.value(QStringLiteral("id")).toString(), map.value(QStringLiteral("title")).toString(),
            map.value(QStringLiteral("note")).toString()};
}

} // namespace

QVariantMap bottleToVariant(const Bottle& bottle) {
    return {{QStringLiteral("id"), bottle.id},
            {QStringLiteral("title"), bottle.title},
            {QStringLiteral("note"), bottle.note}};
}

BottleOnSand::BottleOnSand(QQuickItem* parent) : ShownPaintedItem(parent) {
    setAntialiasing(true);
    setImplicitSize(kBottleCanvas.width(), kBottleCanvas.height());
}

void BottleOnSand::setNight(bool night) {
    if (night == night_)
        return;
    night_ = night;
    update();
    emit changed();
}

void BottleOnSand::setRock(double rock) {
    // NaN equals nothing, itself included, so without the finite test it would count as a change
    // on each call.
    if (!std::isfinite(rock) || rock == rock_)
        return;
    rock_ = rock;
    update();
    emit changed();
}

QString BottleOnSand::help() { return bottleLabel(); }
QString BottleOnSand::readAction() { return QStringLiteral("Read it"); }

void BottleOnSand::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    drawBottleOnSand(*painter, QPointF(width() / 2, height() / 2), rock_, night_);
}

BottleNote::BottleNote(QQuickItem* parent) : ShownPaintedItem(parent) { setAntialiasing(true); }

void BottleNote::setBottle(const QVariantMap& bottle) {
    if (bottle == bottle_)
        return;
    bottle_ = bottle;
    // Measured before changed goes out, so a handler finds the implicit height that fits the new
    // text.
    measure();
    update();
    emit changed();
}

void BottleNote::setDark(bool dark) {
    if (dark == dark_)
        return;
    dark_ = dark;
    update();
    emit changed();
}

QString BottleNote::help() { return QStringLiteral("Put it away"); }
QString BottleNote::hint() { return QStringLiteral("Puts the note away"); }

QString BottleNote::spoken() const {
    if (bottle_.isEmpty())
        return {};
    const Bottle b = bottleOf(bottle_);
    return b.title + QStringLiteral(". ") + b.note;
}

QRectF BottleNote::cardRect() const {
    if (bottle_.isEmpty())
        return {};
    const double inner = std::max(1.0, width() - 2 * kShadowSide);
    return bottleNoteFrame(bottleOf(bottle_), QPointF(kShadowSide, kShadowTop), inner);
}

QRectF BottleNote::place(double areaWidth) {
    // A host 400 wide gives a card of 300 and an item at x = 42, y = 126, with a width of 316.
    const double card = std::clamp(areaWidth, 1.0, cardMaxWidth());
    return {(areaWidth - card) / 2 - kShadowSide, cardTop() - kShadowTop, card + 2 * kShadowSide, 0};
}

void BottleNote::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    ShownPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width())
        measure();
}

void BottleNote::measure() {
    const QRectF card = cardRect();
    // The card's bottom is counted from the item's top and so holds the upper inset already; a
    // card ending at 90 asks for a height of 100.
    setImplicitHeight(card.isEmpty() ? 0 : card.bottom() + kShadowBottom);
}

void BottleNote::paint(QPainter* painter) {
    if (bottle_.isEmpty())
        return;
    drawBottleNote(*painter, bottleOf(bottle_), cardRect(), dark_);
}

} // namespace brx
