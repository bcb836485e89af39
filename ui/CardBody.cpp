/*
 * Gives a frame item its implicit size from the box around this item's children plus the look's
 * paddings. A child's geometry, a child coming or going, the look's signal and a new frame or look
 * all lead to size(), which does nothing until the component is complete and both frame and look
 * are set. The giving_ flag lets the width watcher tell the body's own writes from those of
 * others.
 */
#include "ui/CardBody.h"

#include <algorithm>
#include <limits>

namespace brx {

CardBody::CardBody(QQuickItem* parent) : QQuickItem(parent) {}

void CardBody::setFrame(QQuickItem* frame) {
    if (frame_ == frame)
        return;
    // Otherwise a width change on the old frame would still clear givesWidth_ for the new one.
    disconnect(widthWatch_);
    frame_ = frame;
    givesWidth_ = true;
    if (frame_) {
        // Nothing but the body gives the frame a width before the body is
        // made: a width there, or one given later by another, is the
        // holder's own.
        givesWidth_ = frame_->implicitWidth() == 0;
        widthWatch_ = connect(frame_, &QQuickItem::implicitWidthChanged, this, [this] {
            if (!giving_)
                givesWidth_ = false;
        });
    }
    size();
    emit frameChanged();
}

void CardBody::setLook(CardLook* look) {
    if (look_ == look)
        return;
    disconnect(following_);
    look_ = look;
    if (look_)
        following_ = connect(look_, &CardLook::changed, this, &CardBody::size);
    size();
    emit lookChanged();
}

QSizeF CardBody::contentSize() const {
    const QList<QQuickItem*> children = childItems();
    if (children.isEmpty())
        return {};
    // The edges start inverted, so the first child sets all four. Children at x 0 with width 40
    // and at x 50 with width 30 give 80.
    double left = std::numeric_limits<double>::max(), right = std::numeric_limits<double>::lowest();
    double top = left, bottom = right;
    for (const QQuickItem* child : children) {
        left = std::min(left, child->x());
        right = std::max(right, child->x() + child->width());
        top = std::min(top, child->y());
        bottom = std::max(bottom, child->y() + child->height());
    }
    return {right - left, bottom - top};
}

void CardBody::componentComplete() {
    QQuickItem::componentComplete();
    size();
}

void CardBody::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemChildAddedChange) {
        QQuickItem* child = value.item;
        auto& connections = watched_[child];
        for (auto signal : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                            &QQuickItem::heightChanged})
            connections.append(connect(child, signal, this, &CardBody::size));
        size();
    } else if (change == ItemChildRemovedChange) {
        // take() also drops the entry, so a child that comes back starts with a fresh list.
        for (const auto& c : watched_.take(value.item))
            disconnect(c);
        size();
    }
}

void CardBody::size() {
    if (!isComponentComplete())
        return;
    if (!frame_ || !look_)
        return;
    const QSizeF content = contentSize();
    const CardStyle& style = look_->style();
    giving_ = true;
    // Worked out before any write, because a handler of the new width may change the look and drop
    // the style referred to here. A content height of 40 with padY 10 and outerPadY 2 gives 64.
    const double height = content.height() + 2 * style.padY + 2 * style.outerPadY;
    if (givesWidth_)
        frame_->setImplicitWidth(content.width() + 2 * style.padX);
    frame_->setImplicitHeight(height);
    giving_ = false;
}

} // namespace brx
