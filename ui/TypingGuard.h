#pragma once

// Keeps plain-letter shortcuts (E, D, S, X: no modifier but Shift) from
// firing while the user types: `typing` is true while the focused item of
// the guard's window takes text. Shortcuts with Ctrl or Alt stay live.
//   TypingGuard { id: guard }
//   PlainKeyShortcut { guard: guard; sequence: "D"; onActivated: ... }

#include <QKeySequence>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace brx {

// True for a sequence of one key without Ctrl, Alt or Meta (a letter, a
// digit, a sign): the kind typing would set off.
bool isPlainKeySequence(const QKeySequence& sequence);

// True when the item takes text (a text field or editor that is not
// read-only).
bool takesText(const QQuickItem* item);

class TypingGuard : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool typing READ typing NOTIFY typingChanged)

  public:
    explicit TypingGuard(QQuickItem* parent = nullptr);

    bool typing() const { return typing_; }
    // Whether a shortcut of `sequence` may fire now.
    Q_INVOKABLE bool allows(const QString& sequence) const;

  signals:
    void typingChanged();

  protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;

  private:
    void follow(QQuickWindow* window);
    void refresh();

    QPointer<QQuickWindow> window_;
    bool typing_ = false;
};

} // namespace brx
