#pragma once

// When a shown tooltip closes while the pointer still rests on its control:
// once the user presses a mouse button, touches, scrolls or types a key
// anywhere in the app (the press may have moved the page on under the
// pointer), and once its text changes (the control now stands for something
// else, as the welcome window's bar button does on the next page). It comes
// back only when the pointer leaves the control and returns. PlainToolTip
// closes on `dismiss`; KitToolTip makes one only while its control is
// hovered, so it also goes with its control.
//   ToolTipDismissal { text: tip.text; onDismiss: tip.close() }

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QEvent;

namespace brx {

// Whether `event` is one of the user's that closes tooltips: a press of a
// mouse button or a touch, a turn of the wheel, or a key that is not a
// modifier alone.
bool closesToolTips(const QEvent& event);

// Watches, once for the app, for those presses and keys: each closes every
// ToolTipDismissal's tooltip and the tooltip that views share by attaching
// one to an item (Qt's ToolTip.visible), also one still waiting out its
// delay. The first ToolTipDismissal installs it too; the app installs it as
// it starts, for windows that use only the shared one.
void closeToolTipsOnInput();

class ToolTipDismissal : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

  public:
    explicit ToolTipDismissal(QObject* parent = nullptr);
    ~ToolTipDismissal() override;

    QString text() const { return text_; }
    void setText(const QString& text);

  signals:
    void textChanged();
    void dismiss();

  private:
    QString text_;
};

} // namespace brx
