// Storing a secret, and what a change of one sets off; forgetting Slack and
// telling the connection sync about a connection removed here.

#include "foundation/Keychain.h"
#include "model/AppModel.h"
#include "model/LocalData.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "platform/SecretStore.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcSecrets, "brenvix.secrets")

const QLatin1StringView kSlackKeyPrefix{"slack|"};

} // namespace

std::optional<QString> AppModel::secret(const QString& name) const {
    const TextMap<QString>& stored = sources().secrets();
    const auto it = stored.find(name);
    // Stored secrets are never empty; should one slip through, it is no
    // secret, and it is never sent blank.
    if (it == stored.end() || it->second.isEmpty())
        return std::nullopt;
    return it->second;
}

bool AppModel::hasSecret(const QString& name) const {
    return secret(name).has_value();
}

bool AppModel::secretUnavailable(const QString& name) const {
    return unavailableSecrets.contains(name);
}

QCoro::Task<bool> AppModel::saveSecret(QString value, QString name) {
    const QString trimmed = value.trimmed();
    const auto current = sources().secrets().find(name);
    const bool had = current != sources().secrets().end();
    // The user's own write settles a secret whose read could not answer: a
    // removal then counts as a change too, as the secret may well have been
    // stored.
    const bool wasUnavailable = unavailableSecrets.erase(name) > 0;
    // Written every time, so every call overtakes a read under way.
    ++secretChangeCounts[name];
    const bool changed = trimmed.isEmpty() ? had || wasUnavailable : !(had && current->second == trimmed);

    // The keychain is written every time, also when nothing changed; the item
    // is replaced in one step, so a failed write keeps the old one. Handed to
    // the store's worker first, so that writes this change sets off land
    // after it.
    std::optional<QCoro::Task<SecretChange>> writing;
    if (SecretStore* store = env().secrets)
        writing = trimmed.isEmpty() ? store->removeLater(name) : store->writeLater(name, trimmed.toUtf8());

    sources().mutateSecrets([&](TextMap<QString>& all) {
        if (trimmed.isEmpty())
            all.erase(name);
        else
            all[name] = trimmed;
    });
    if (changed)
        followSecretChange(name, trimmed);

    if (!writing)
        co_return true;
    // From here on the model may be gone.
    const SecretChange written = co_await std::move(*writing);
    if (!written)
        qCWarning(lcSecrets).noquote() << "Couldn't write the keychain item" << name << "-" << written.error();
    co_return written.has_value();
}

// The areas' part of what follows is the composition root's
// (model/AppWiring.h).
void AppModel::followSecretChange(const QString& name, const QString& trimmed) {
    AppModel& model = *this;
    // What follows (a connection that reads and makes cards, a forget that
    // saves) waits for the saved files.
    if (!dataOpen(model)) {
        whenDataOpen(model, [self = ModelPointer(this), name, trimmed] {
            if (self) self->followSecretChange(name, trimmed);
        });
        return;
    }
    const AppWiring& wiring = appWiring();
    if (name == Keychain::slackUserToken) {
        runStep(wiring.restartSlack, model);
        if (trimmed.isEmpty()) {
            model.forgetSlack();
            model.forgetOtherSlackWorkspaces(std::nullopt);
        }
    } else if (name == Keychain::slackAppToken) {
        runStep(wiring.restartSlack, model);
    } else if (name == Keychain::githubToken) {
        // Read at once, as its own task once this call has returned.
        QMetaObject::invokeMethod(
            &model, [&model] { runStep(appWiring().readGitHub, model); }, Qt::QueuedConnection);
    } else if (name == Keychain::linearApiKey) {
        QMetaObject::invokeMethod(
            &model, [&model] { runStep(appWiring().readLinear, model); }, Qt::QueuedConnection);
    } else if (name == Keychain::cursorApiKey) {
        if (trimmed.isEmpty())
            model.noteConnectionRemoved(QStringLiteral("cursor"), QStringLiteral("cursor"));
        else
            // The next pass of the connection sync runs in full and reports it.
            model.sync().connectionsSyncedAt = std::nullopt;
    }
}

void AppModel::noteConnectionRemoved(const QString& kind, const QString& id) {
    // Slack team ids are case-sensitive; the other ids are addresses or fixed.
    const QString key = kind + u'|' + (kind == u"slack" ? id : id.toLower());
    sync().connectionSync.kept.erase(key);
    // No version: the vault never held it, and there is nothing to delete.
    if (sync().connectionSync.versions.erase(key) == 0)
        return;
    if (std::ranges::find(sync().connectionSync.removals, key) == sync().connectionSync.removals.end())
        sync().connectionSync.removals.push_back(key);
    sync().connectionsSyncedAt = std::nullopt;
    scheduleSave();
}

void AppModel::forgetOtherSlackWorkspaces(const std::optional<QString>& keeping) {
    QStringList others;
    for (const auto& [key, _] : sync().connectionSync.kept)
        if (key.startsWith(kSlackKeyPrefix) && !(keeping && key == kSlackKeyPrefix + *keeping))
            others.append(key.mid(kSlackKeyPrefix.size()));
    for (const QString& other : others)
        noteConnectionRemoved(QStringLiteral("slack"), other);
}

void AppModel::forgetSlack() {
    // The areas' own records first: interactions, writing edits, history
    // and the context index's Slack items.
    runStep(appWiring().forgetSlackLearned, *this);
    sources().slackQuestions.clear();
    sources().slackDMPartners.clear();
    sync().slackThreadsJoined = RecentIDs(1000);
    sources().slackHeard.clear();
    sources().slackCatchUp.clear();
    sources().slackCatchUpRetryAt = std::nullopt;
    sources().slackCatchUpTries = 0;
    sources().ownDMChannel = std::nullopt;
    core().agentRelays.clear();
    day().slackPlan = std::nullopt;
    recordHealth(ErrorSource{ErrorSource::Kind::slack, {}}, kDistantFuture);
    // The settings' change runs their follow-ups (afterPrefsChange).
    core().mutatePrefs([](Preferences& p) { p.slackWorkspace = std::nullopt; });
    savePrefs();
    scheduleSave();
}

} // namespace brx
