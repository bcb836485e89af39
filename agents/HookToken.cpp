#include "agents/HookToken.h"

#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "platform/SecretStore.h"

#include <QLoggingCategory>
#include <QUuid>

namespace brx {

namespace {
Q_LOGGING_CATEGORY(lcHooks, "brenvix.hooks")
const QString kHookTokenItem = QStringLiteral("hook_token");
} // namespace

void agents::loadHookToken(AppModel& model) {
    SecretStore* store = model.env().secrets;
    const SecretRead read = store ? store->read(kHookTokenItem) : SecretRead::missing();
    if (read.outcome == SecretRead::Outcome::found && !read.value.isEmpty()) {
        model.agents().hookToken = QString::fromUtf8(read.value);
        return;
    }
    model.agents().hookToken = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    if (!store)
        return;
    if (read.outcome == SecretRead::Outcome::unavailable) {
        // A locked or absent keyring is not a missing token: writing a new
        // one would lock out every hook already installed. This run uses a
        // token of its own and the stored one stays.
        qCWarning(lcHooks) << "Brenvix: the keyring is unavailable; hooks use a token for this run only";
        return;
    }
    QString error;
    if (!store->write(kHookTokenItem, model.agents().hookToken.toUtf8(), &error))
        qCWarning(lcHooks) << "Brenvix: couldn't store the hook token:" << error;
}

} // namespace brx
