#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/SourcesState.h"

#include "foundation/Keychain.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"

namespace brx {

void AppModel::settleDataSharingConsent() {
    const Preferences& p = core().prefs();
    if (!p.hasOnboarded || p.lastVersionRun || p.dataSharingAgreedAt || p.dataSharingWithdrawnAt) return;
    const TextMap<QString>& stored = sources().secrets();
    bool agreed = stored.contains(QString(Keychain::openaiApiKey)) ||
                  stored.contains(QString(Keychain::anthropicApiKey)) || !p.googleAccounts.empty();
    if (!agreed && env().secrets) {
        const SecretRead tokens = env().secrets->read(QString(Keychain::googleTokens));
        agreed = tokens.outcome == SecretRead::Outcome::found && !tokens.value.isEmpty();
    }
    if (!agreed) return;
    core().mutatePrefs([&](Preferences& q) { q.dataSharingAgreedAt = core().exactNow; });
    savePrefs();
}

} // namespace brx
