#include "model/SettingsSave.h"

#include "model/AppModel.h"
#include "model/CoreState.h"

#include <QPointer>

namespace brx {

void saveSettingsSoon(AppModel& model) {
    if (model.core().settingsSaveScheduled)
        return;
    model.core().settingsSaveScheduled = true;
    const QPointer<AppModel> self(&model);
    model.env().clock->callAfter(kSettingsSaveDelay, &model, [self] {
        if (self)
            flushSettingsSave(*self);
    });
}

void flushSettingsSave(AppModel& model) {
    if (!model.core().settingsSaveScheduled)
        return;
    model.core().settingsSaveScheduled = false;
    model.savePrefs();
}

} // namespace brx
