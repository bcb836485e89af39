#include "sending/CardActions.h"

#include "model/AppModel.h"

#include <QLoggingCategory>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcCardActions, "brenvix.sending")

} // namespace

void sending::stopWaitingLike(AppModel&, const QString& pattern, const TextList& ids) {
    Q_UNUSED(pattern);
    Q_UNUSED(ids);
    // Still missing: stopping waiting on cards like one the user stopped
    // waiting on is not built yet; nothing changes.
    qCInfo(lcCardActions) << "Brenvix: stopping waiting on similar cards is not built yet";
}

void sending::showFewerFrom(AppModel&, const QString& person, const QString& name) {
    Q_UNUSED(person);
    Q_UNUSED(name);
    // Still missing: showing fewer cards from a person is not built yet;
    // nothing changes.
    qCInfo(lcCardActions) << "Brenvix: showing fewer from a person is not built yet";
}

} // namespace brx
