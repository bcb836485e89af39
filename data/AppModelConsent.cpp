/*
 * Gives an onboarded user with no recorded run version an agreement time when there is a stored
 * model key, a listed Google account or a non-empty older Google item, and otherwise leaves the
 * settings as they are.
 */
#include "data/DataSharingConsent.h"
#include "model/CoreState.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/Interaction.h"

#include "foundation/Keychain.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"

namespace brx {

void data::settleDataSharingConsent(AppModel& model) {
    const Preferences& p = coreState(model).prefs();
    if (!p.hasOnboarded || p.lastVersionRun || p.dataSharingAgreedAt || p.dataSharingWithdrawnAt) return;
    const TextMap<QString>& stored = sourcesState(model).secrets();
    bool agreed = stored.contains(QString(Keychain::openaiApiKey)) ||
                  stored.contains(QString(Keychain::anthropicApiKey)) || !p.googleAccounts.empty();
    // The older Google item as the model's start read it.
    if (!agreed) {
        const std::map<QString, SecretRead>& read = sourcesState(model).googleTokensRead;
        const auto tokens = read.find(QString(Keychain::googleTokens));
        agreed = tokens != read.end() && tokens->second.outcome == SecretRead::Outcome::found &&
                 !tokens->second.value.isEmpty();
    }
    if (!agreed) return;
    // Only the time is set. With no version stored, agreedDataSharingVersion gives 1, so the
    // notice of the updated policy still falls due.
    coreState(model).mutatePrefs([&](Preferences& q) { q.dataSharingAgreedAt = coreState(model).exactNow; });
    savePrefs(model);
}

} // namespace brx
