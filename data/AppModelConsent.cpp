#include "data/DataSharingConsent.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/SourcesState.h"

#include "foundation/Keychain.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"

namespace brx {

void data::settleDataSharingConsent(AppModel& model) {
    const Preferences& p = model.core().prefs();
    if (!p.hasOnboarded || p.lastVersionRun || p.dataSharingAgreedAt || p.dataSharingWithdrawnAt) return;
    const TextMap<QString>& stored = model.sources().secrets();
    bool agreed = stored.contains(QString(Keychain::openaiApiKey)) ||
                  stored.contains(QString(Keychain::anthropicApiKey)) || !p.googleAccounts.empty();
    if (!agreed && model.env().secrets) {
        const SecretRead tokens = model.env().secrets->read(QString(Keychain::googleTokens));
        agreed = tokens.outcome == SecretRead::Outcome::found && !tokens.value.isEmpty();
    }
    if (!agreed) return;
    model.core().mutatePrefs([&](Preferences& q) { q.dataSharingAgreedAt = model.core().exactNow; });
    model.savePrefs();
}

} // namespace brx
