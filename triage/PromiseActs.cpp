#include "triage/PromiseActs.h"

#include "model/AppModel.h"
#include "model/StandInCalls.h"
#include "triage/CheckPromise.h"

#include <QLoggingCategory>

namespace brx {

namespace {
Q_LOGGING_CATEGORY(lcPromiseSteps, "brenvix.promises")
} // namespace

QCoro::Task<std::optional<QUrl>> triage::writePromiseNote(QPointer<AppModel> model, QString id) {
    if (!model)
        co_return std::nullopt;
    recordStandInCall(*model, QStringLiteral("writePromiseNote"), {id});
    const bool askedByUser = true;
    std::optional<QUrl> address = co_await checkPromise(*model, id, askedByUser);
    co_return address;
}

QCoro::Task<> triage::draftUpdate(QPointer<AppModel> model, QString id) {
    if (!model)
        co_return;
    recordStandInCall(*model, QStringLiteral("draftUpdate"), {id});
    qCInfo(lcPromiseSteps) << "Brenvix: drafting a recurring update is not built yet:" << id;
    co_return;
}

} // namespace brx
