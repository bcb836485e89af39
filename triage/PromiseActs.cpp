#include "triage/PromiseActs.h"

#include "model/AppModel.h"
#include "model/StandInCalls.h"
#include "triage/CheckPromise.h"

namespace brx {

QCoro::Task<std::optional<QUrl>> triage::writePromiseNote(QPointer<AppModel> model, QString id) {
    if (!model)
        co_return std::nullopt;
    recordStandInCall(*model, QStringLiteral("writePromiseNote"), {id});
    const bool askedByUser = true;
    std::optional<QUrl> address = co_await checkPromise(*model, id, askedByUser);
    co_return address;
}

} // namespace brx
