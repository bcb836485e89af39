#include "platform/Clipboard.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QMimeData>

namespace brx {

void copyTextToClipboard(const QString& text) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear(QClipboard::Clipboard);
    // setText replaces the clipboard's whole content with the one text.
    clipboard->setText(text, QClipboard::Clipboard);
}

void copySecretToClipboard(const QString& text) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear(QClipboard::Clipboard);
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(QString::fromLatin1(kPasswordManagerHint), QByteArray(kPasswordManagerSecret));
    // The clipboard owns the data from here.
    clipboard->setMimeData(data, QClipboard::Clipboard);
}

} // namespace brx
