#include "service/GraphDevice.h"

#include "foundation/Text.h"
#include "model/AppModel.h"
#include "platform/UserDefaults.h"

#include <QUuid>

namespace brx {

namespace {

QString newDeviceId() { return uppercased(QUuid::createUuid().toString(QUuid::WithoutBraces)); }

} // namespace

QString service::graphDevice(const AppModel& model) {
    const QString key = QStringLiteral("graphDevice");
    UserDefaults* defaults = model.env().defaults;
    if (!defaults) {
        static const QString forThisRun = newDeviceId();
        return forThisRun;
    }
    if (DefaultsRead<QString> stored = defaults->textValue(key); stored && !stored->isEmpty())
        return *stored;
    const QString id = newDeviceId();
    defaults->set(key, id);
    return id;
}

} // namespace brx
