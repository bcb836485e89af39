/*
 * Draws a card's background as a painted item, from values set one by one or taken together from a
 * CardLook. Either way ends in the changed signal, whose handler in the constructor asks for a
 * repaint and tells of a moved margin. paint builds a key from the size and the drawn values and
 * hands it with paintCard to the shared picture code. paintCard then lays down shadow, fill,
 * separator and border in that order, inside an item that is larger than the card by the margin.
 */
#include "ui/CardSurface.h"

#include "ui/CardLook.h"
#include "ui/PaperColors.h"
#include "ui/SharedPictures.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace brx {

QPainterPath cornerPath(const QRectF& rect, const std::array<double, 4>& radii) {
    const double most = std::min(rect.width(), rect.height()) / 2;
    // The inner max keeps the upper bound from going below 0 for a rectangle of negative size,
    // since std::clamp is undefined with crossed bounds. In a 100 by 40 rectangle a radius of 30
    // becomes 20.
    const auto r = [&](std::size_t i) { return std::clamp(radii[i], 0.0, std::max(most, 0.0)); };
    const double tl = r(0), tr = r(1), br = r(2), bl = r(3);
    QPainterPath path;
    path.moveTo(rect.left() + tl, rect.top());
    path.lineTo(rect.right() - tr, rect.top());
    // Qt measures angles counter-clockwise from three o'clock, so starting at 90 and sweeping -90
    // follows the outline clockwise. A zero radius needs no arc, as the two lines already meet in
    // a square corner.
    if (tr > 0)
        path.arcTo(QRectF(rect.right() - 2 * tr, rect.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(rect.right(), rect.bottom() - br);
    if (br > 0)
        path.arcTo(QRectF(rect.right() - 2 * br, rect.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(rect.left() + bl, rect.bottom());
    if (bl > 0)
        path.arcTo(QRectF(rect.left(), rect.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(rect.left(), rect.top() + tl);
    if (tl > 0)
        path.arcTo(QRectF(rect.left(), rect.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

CardSurface::CardSurface(QQuickItem* parent) : ShownPaintedItem(parent) {
    setAntialiasing(true);
    // The MEMBER properties write their fields without a setter, so this handler is the one place
    // that reacts to them. toldMargin_ remembers the last margin announced, which keeps a mere
    // colour change from moving the layout.
    connect(this, &CardSurface::changed, this, [this] {
        update();
        if (const double m = margin(); m != toldMargin_) {
            toldMargin_ = m;
            emit marginChanged();
        }
    });
}

CardLook* CardSurface::look() const { return look_; }

void CardSurface::setLook(CardLook* look) {
    if (look == look_)
        return;
    // Cut the old connection first, or the previous look would go on overwriting the values. With
    // a null look the surface keeps the values it last took.
    disconnect(following_);
    look_ = look;
    if (look_) {
        following_ = connect(look_, &CardLook::changed, this, [this] { take(look_->style()); });
        if (isComponentComplete())
            take(look_->style());
    }
    emit lookChanged();
}

void CardSurface::componentComplete() {
    ShownPaintedItem::componentComplete();
    if (look_)
        take(look_->style());
}

void CardSurface::take(const CardStyle& style) {
    const QColor fill = toQColor(style.fill);
    const QColor border = toQColor(style.border);
    const QColor shadow = toQColor(style.shadow);
    const QColor separatorColor = toQColor(style.separatorColor);
    // Compared after conversion, as the fields hold QColor. A new style value has to be added to
    // this test, to the assignments below and to the key in paint; left out of the test, a change
    // in it alone would be ignored.
    if (fill == fill_ && style.radii == radii_ && border == border_ && style.borderWidth == borderWidth_ &&
        shadow == shadow_ && style.shadowRadius == shadowRadius_ && style.shadowY == shadowY_ &&
        style.separator == separator_ && style.separatorInset == separatorInset_ &&
        style.separatorHeight == separatorHeight_ && separatorColor == separatorColor_)
        return;
    fill_ = fill;
    radii_ = style.radii;
    border_ = border;
    borderWidth_ = style.borderWidth;
    shadow_ = shadow;
    shadowRadius_ = style.shadowRadius;
    shadowY_ = style.shadowY;
    separator_ = style.separator;
    separatorInset_ = style.separatorInset;
    separatorHeight_ = style.separatorHeight;
    separatorColor_ = separatorColor;
    emit changed();
}

QVariantList CardSurface::radii() const { return radiiList(radii_); }

void CardSurface::setRadii(const QVariantList& radii) {
    std::array<double, 4> next{};
    // A short list repeats its last entry: [8, 2] gives 8, 2, 2, 2. An empty list gives four
    // square corners, and entries past the fourth are ignored.
    for (std::size_t i = 0; i < next.size(); ++i)
        next[i] = radii.isEmpty() ? 0 : radii.value(qsizetype(std::min(i, std::size_t(radii.size() - 1)))).toDouble();
    if (next == radii_)
        return;
    radii_ = next;
    emit changed();
}

double CardSurface::margin() const {
    // Without a visible shadow the offset does not count either. Otherwise a radius of 7.5 with an
    // offset of -2 gives 9.5, rounded up to 10 and used on all sides, whichever way the shadow
    // falls.
    if (shadow_.alpha() == 0 || shadowRadius_ <= 0)
        return 0;
    return std::ceil(shadowRadius_ + std::abs(shadowY_));
}

void CardSurface::paint(QPainter* painter) {
    // The key must hold everything paintCard reads; otherwise two cards that differ only in the
    // omitted value could share one picture.
    PictureKey key("card");
    key.add(width()).add(height()).add(fill_).add(border_).add(borderWidth_).add(shadow_).add(shadowRadius_);
    key.add(shadowY_).add(double(separator_)).add(separatorInset_).add(separatorHeight_).add(separatorColor_);
    for (const double r : radii_)
        key.add(r);
    paintSharedPicture(painter, key, [this](QPainter* on) { paintCard(on); });
}

void CardSurface::paintCard(QPainter* painter) const {
    const double m = margin();
    const QRectF card = boundingRect().adjusted(m, m, -m, -m);
    if (card.width() <= 0 || card.height() <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    const QPainterPath shape = cornerPath(card, radii_);

    if (m > 0) {
        // A soft shadow: layers of the shape from shadowRadius inside to
        // shadowRadius outside its edge, each a share of the opacity, so the
        // shade falls off evenly across the edge. Nothing is drawn under the
        // card itself, which may be translucent.
        QPainterPath outside;
        outside.addRect(boundingRect());
        painter->save();
        painter->setClipPath(outside.subtracted(shape));
        // About two layers for each unit of radius: 5 gives 10 layers, and from 12 upwards it
        // stays at 24, which bounds the painting work.
        const int layers = std::clamp(int(std::lround(shadowRadius_ * 2)), 2, 24);
        QColor layer = shadow_;
        layer.setAlphaF(shadow_.alphaF() / float(layers));
        painter->setBrush(layer);
        for (int k = 0; k < layers; ++k) {
            // Takes the middle of each layer's band. With radius 4 there are 8 layers, and grow
            // runs from -3.5 to 3.5 in steps of 1.
            const double grow = shadowRadius_ * ((k + 0.5) / layers * 2 - 1);
            std::array<double, 4> r = radii_;
            for (double& c : r)
                c = c > 0 ? std::max(c + grow, 0.0) : 0;
            const QRectF at = card.translated(0, shadowY_).adjusted(-grow, -grow, grow, grow);
            // A wide shadow on a small card can shrink the inner layers to nothing; those are
            // skipped.
            if (at.width() > 0 && at.height() > 0)
                painter->drawPath(cornerPath(at, r));
        }
        painter->restore();
    }

    painter->setBrush(fill_);
    painter->drawPath(shape);

    // Runs from the inset to the right edge, over the fill and under the border, so it must be
    // painted between them.
    if (separator_ && separatorColor_.alpha() > 0 && card.width() > separatorInset_)
        painter->fillRect(QRectF(card.left() + separatorInset_, card.top(), card.width() - separatorInset_, separatorHeight_),
                          separatorColor_);

    if (borderWidth_ > 0 && border_.alpha() > 0) {
        // Inside the edge: the stroke's middle runs half its width in.
        const double half = borderWidth_ / 2;
        // The radii belong to the stroke's middle line: a corner of 10 with a border of 2 is drawn
        // at 9, so the stroke's outer edge keeps the card's 10.
        std::array<double, 4> r = radii_;
        for (double& c : r)
            c = std::max(c - half, 0.0);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(border_, borderWidth_));
        painter->drawPath(cornerPath(card.adjusted(half, half, -half, -half), r));
    }
}

} // namespace brx
