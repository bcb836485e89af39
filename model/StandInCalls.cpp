#include "model/StandInCalls.h"

#include "model/AppModel.h"

namespace brx {

StandInCalls& StandInCalls::of(AppModel& model) {
    static const QString name = QStringLiteral("brenvix.standInCalls");
    if (auto* calls = model.findChild<StandInCalls*>(name, Qt::FindDirectChildrenOnly))
        return *calls;
    auto* calls = new StandInCalls(&model);
    calls->setObjectName(name);
    return *calls;
}

} // namespace brx
