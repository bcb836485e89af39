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
    if (!agreed && envOf(model).secrets) {
        const SecretRead tokens = envOf(model).secrets->read(QString(Keychain::googleTokens));
        agreed = tokens.outcome == SecretRead::Outcome::found && !tokens.value.isEmpty();
    }
    if (!agreed) return;
    coreState(model).mutatePrefs([&](Preferences& q) { q.dataSharingAgreedAt = coreState(model).exactNow; });
    savePrefs(model);
}

} // namespace brx
