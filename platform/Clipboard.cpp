#include "platform/Clipboard.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

namespace brx {

void copyTextToClipboard(const QString& text) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear(QClipboard::Clipboard);
    // setText replaces the clipboard's whole content with the one text.
    clipboard->setText(text, QClipboard::Clipboard);
}

} // namespace brx
