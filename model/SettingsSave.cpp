#include "model/SettingsSave.h"

#include "model/ModelLoops.h"
#include "model/ModelParts.h"

namespace brx {

namespace {

// While a save is pending the model holds this marker; the wait for the
// save belongs to it, so a save written early ends its wait too.
const QString kPendingSave = QStringLiteral("brenvix-settings-save-pending");

QObject* pendingSave(AppModel& model) {
    return modelObject(model)->findChild<QObject*>(kPendingSave, Qt::FindDirectChildrenOnly);
}

} // namespace

void saveSettingsSoon(AppModel& model) {
    if (pendingSave(model))
        return;
    auto* pending = new QObject(modelObject(model));
    pending->setObjectName(kPendingSave);
    envOf(model).clock->callAfter(kSettingsSaveDelay, pending, [&model] { flushSettingsSave(model); });
}

void flushSettingsSave(AppModel& model) {
    QObject* pending = pendingSave(model);
    if (!pending)
        return;
    delete pending;
    savePrefs(model);
}

} // namespace brx
