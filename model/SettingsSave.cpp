#include "model/SettingsSave.h"

#include "model/AppModel.h"

namespace brx {

namespace {

// While a save is pending the model holds this marker; the wait for the
// save belongs to it, so a save written early ends its wait too.
const QString kPendingSave = QStringLiteral("brenvix-settings-save-pending");

QObject* pendingSave(AppModel& model) {
    return model.findChild<QObject*>(kPendingSave, Qt::FindDirectChildrenOnly);
}

} // namespace

void saveSettingsSoon(AppModel& model) {
    if (pendingSave(model))
        return;
    auto* pending = new QObject(&model);
    pending->setObjectName(kPendingSave);
    model.env().clock->callAfter(kSettingsSaveDelay, pending, [&model] { flushSettingsSave(model); });
}

void flushSettingsSave(AppModel& model) {
    QObject* pending = pendingSave(model);
    if (!pending)
        return;
    delete pending;
    model.savePrefs();
}

} // namespace brx
