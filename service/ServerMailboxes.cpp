/*
 * Takes the mailboxes the service reads from a loaded account into the settings and, if the
 * service isn't reading them yet, asks it to start. The settings are updated before the first
 * suspension; the request comes after a session renewal, during which the model or the account may
 * change.
 */
#include "service/ServerMailboxes.h"

#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"
#include "model/records/BrenvixAccount.h"
#include "service/BrenvixServer.h"
#include "service/ServiceSession.h"

#include <QPointer>
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

TextList service::serverGmailToKeep(const TextList& accountList, const TextList& googleAccounts,
                                    const TextList& serverGmail) {
    // Only a computer with its own Google accounts and nothing stored yet is held back. Once a
    // list is stored, later calls follow the account.
    if (serverGmail.empty() && !googleAccounts.empty())
        return {};
    TextList list;
    list.reserve(accountList.size());
    for (const QString& address : accountList)
        list.push_back(address.toLower());
    // Sorting must come first, since `std::unique` drops only neighbouring repeats: "B", "a", "b"
    // become "a", "b". It also lets the caller compare lists without a mere change of order
    // counting as a change.
    std::ranges::sort(list);
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

QCoro::Task<void> service::takeServerGmail(AppModel& model, BrenvixAccount account) {
    const Preferences& prefs = coreState(model).prefs();
    const TextList list =
        serverGmailToKeep(account.serverGmail.value_or(TextList()), prefs.googleAccounts, prefs.serverGmail);
    // Must be worked out before the new list is stored, because it depends on the stored one still
    // being empty.
    const bool firstTime = prefs.serverGmail.empty() && !list.empty();
    if (list != prefs.serverGmail) {
        coreState(model).mutatePrefs([&](Preferences& p) { p.serverGmail = list; });
        savePrefs(model);
    }
    if (list.empty())
        co_return;

    if (firstTime) {
        // A first name that is already set is kept. Empty parts are skipped, so leading spaces in
        // the account's name don't yield an empty word.
        if (coreState(model).prefs().firstName.trimmed().isEmpty() && account.name) {
            const QStringList words = account.name->split(u' ', Qt::SkipEmptyParts);
            if (!words.isEmpty()) {
                coreState(model).mutatePrefs([&](Preferences& p) { p.firstName = words.first(); });
                // Leaving demo mode saves the settings; without it the name
                // would wait for some later save.
                if (!coreState(model).prefs().demoMode) savePrefs(model);
            }
        }
        if (coreState(model).prefs().demoMode && appWiring().setDemoMode)
            appWiring().setDemoMode(model, false);
    }

    if (account.serverReads.value_or(false))
        co_return;
    // The renewal suspends this coroutine and the model may be gone when it resumes, so `self` is
    // checked before `model` is used again.
    ModelPointer self(&model);
    co_await renewBrenvixSession(model);
    if (!self)
        co_return;
    // `account` is the copy from before the renewal. If the user has signed out or switched since,
    // the request would go out for the wrong account.
    const std::optional<BrenvixAccount>& now = sourcesState(model).brenvixAccount();
    if (!now || now->id != account.id || now->email != account.email)
        co_return;
    const QString token = secret(model, QString(Keychain::brenvixSession)).value_or(QString());
    const BrenvixServer server = sourcesState(model).brenvixServer;
    QCoro::Task<BrenvixServer::Result<TextList>> asking = server.serverGmail(serviceHttp(model), token);
    co_await std::move(asking);
}

QString service::welcomeBackLine(const std::optional<QString>& name) {
    // A name made only of spaces is treated like no name.
    const QString trimmed = name.value_or(QString()).trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Welcome back. Your list is here.");
    return QStringLiteral("Welcome back, ") + trimmed + QStringLiteral(". Your list is here.");
}

} // namespace brx
