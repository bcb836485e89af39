/*
 * Asks where to save a JSON export and returns before the user has answered; the path arrives
 * later through the callback.
 */
#include "windows/ExportSaveDialog.h"

#include <QFileDialog>

namespace brx::windows {

void askExportSavePath(const QString& proposed, std::function<void(const QString&)> chosen) {
    // The dialog deletes itself once closed.
    auto* dialog = new QFileDialog(nullptr, QString(), QString(), QStringLiteral("JSON (*.json)"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QStringLiteral("json"));
    dialog->selectFile(proposed);
    // With the dialog as context, the connection and the callback it holds end with the dialog.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [chosen = std::move(chosen)](const QString& path) { chosen(path); });
    dialog->open();
}

} // namespace brx::windows
