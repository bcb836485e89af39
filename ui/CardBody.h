#pragma once

// The content area of a card frame. It measures the box its children take
// up, as childrenRect would, and gives the frame its implicit size: the box
// with the look's paddings around it. It does so once it is made, with every
// child in place, and then at each change of a child's place or size or of
// the look. So the frame's size is worked out once while it is made rather
// than again as each child arrives. A frame whose holder gives it an
// implicit width of its own keeps that width; the body then gives only the
// height.
//   CardBody { id: body; frame: root; look: cardLook; anchors.fill: parent; ... }

#include "ui/CardLook.h"

#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace brx {

class CardBody : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The item whose implicit size is the content's box with the look's
    // paddings around it.
    Q_PROPERTY(QQuickItem* frame READ frame WRITE setFrame NOTIFY frameChanged)
    Q_PROPERTY(brx::CardLook* look READ look WRITE setLook NOTIFY lookChanged)

  public:
    explicit CardBody(QQuickItem* parent = nullptr);

    QQuickItem* frame() const { return frame_; }
    void setFrame(QQuickItem* frame);
    CardLook* look() const { return look_; }
    void setLook(CardLook* look);

    // The box of the children: from the leftmost edge to the rightmost and
    // the top to the bottom; empty without children.
    QSizeF contentSize() const;

  protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

  signals:
    void frameChanged();
    void lookChanged();

  private:
    // Gives the frame its implicit size, once the body is made.
    void size();

    QPointer<QQuickItem> frame_;
    QPointer<CardLook> look_;
    QMetaObject::Connection following_;
    QHash<QQuickItem*, QList<QMetaObject::Connection>> watched_;
    QMetaObject::Connection widthWatch_;
    // Whether the frame's implicit width is the body's: until something
    // else gives the frame one.
    bool givesWidth_ = true;
    bool giving_ = false;
};

} // namespace brx
