/*
 * Tells whether the focused item of the guard's window takes text, and from that whether a
 * shortcut may fire. itemChange() passes each new window to follow(), which moves the focus
 * connection over to it; refresh() then sets typing_ anew there and on each later change of focus.
 */
#include "ui/TypingGuard.h"

#include <QQuickWindow>

namespace brx {

bool isPlainKeySequence(const QKeySequence& sequence) {
    if (sequence.count() != 1)
        return false;
    const Qt::KeyboardModifiers mods = sequence[0].keyboardModifiers();
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // Qt numbers its special keys from 0x01000000 up, far above this Latin-1 range.
    const Qt::Key key = sequence[0].key();
    // Keys that type nothing (arrows, function keys, Escape) are not plain.
    return key >= Qt::Key_Space && key <= Qt::Key_ydiaeresis;
}

bool takesText(const QQuickItem* item) {
    return item && (item->flags() & QQuickItem::ItemAcceptsInputMethod) &&
           item->inputMethodQuery(Qt::ImEnabled).toBool() && !item->property("readOnly").toBool();
}

TypingGuard::TypingGuard(QQuickItem* parent) : QQuickItem(parent) {}

bool TypingGuard::allows(const QString& sequence) const {
    // An empty sequence has no key and so is not plain: it is allowed even while typing.
    return !typing_ || !isPlainKeySequence(QKeySequence(sequence));
}

void TypingGuard::itemChange(ItemChange change, const ItemChangeData& data) {
    if (change == ItemSceneChange)
        follow(data.window);
    QQuickItem::itemChange(change, data);
}

void TypingGuard::follow(QQuickWindow* window) {
    // Without this the window left behind would go on calling refresh(). A null window leaves the
    // guard unconnected and typing_ false.
    if (window_)
        disconnect(window_, nullptr, this, nullptr);
    window_ = window;
    if (window_)
        connect(window_, &QQuickWindow::activeFocusItemChanged, this, &TypingGuard::refresh);
    refresh();
}

void TypingGuard::refresh() {
    const bool typing = window_ && takesText(window_->activeFocusItem());
    if (typing == typing_)
        return;
    typing_ = typing;
    emit typingChanged();
}

} // namespace brx
