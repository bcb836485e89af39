// The gallery's pictures of the simple window's compact settings: a day
// with Google, Slack (failing) and the meeting notes connected, a managed
// agents switch, and a login item the desktop refused.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/APIError.h"
#include "foundation/Keychain.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/records/GoogleAccount.h"
#include "state/Preferences.h"
#include "windows/SimpleSettings.h"
#include <functional>
#include <optional>
#include <vector>

namespace simplesettingsgallery {

std::function<QVariantMap(QObject&)> panel() {
    return [](QObject& owner) {
        auto* model = brx::newModel(&owner);
        coreState(*model).savingStopped = true;
        brx::GoogleAccount account;
        account.email = QStringLiteral("robin.vale@example.com");
        sourcesState(*model).setGoogleAccounts({account});
        sourcesState(*model).mutateSecrets([](brx::TextMap<QString>& s) {
            s[QString(brx::Keychain::slackUserToken)] = QStringLiteral("xoxp-gallery");
        });
        dayState(*model).setGranolaConnected(true);
        recordProblem(*model, QStringLiteral("Slack stopped answering."),
                      brx::ErrorSource{brx::ErrorSource::Kind::slack, {}});
        // Answers true for one key and nothing for the rest, so a single switch appears as managed
        // and the others stay the user's own.
        listState(*model).managed = [](const QString& key) -> std::optional<bool> {
            return key == u"AgentsReadList" ? std::optional<bool>(true) : std::nullopt;
        };
        coreState(*model).mutatePrefs([](brx::Preferences& p) {
            p.morningSummaryChoice = brx::MorningSummaryChannel::email;
            p.workDays = {2, 3, 4, 5};
        });
        auto* settings = new brx::windows::SimpleSettingsPanel(*model, &owner);
        // The first function reports the login item as off; the second ignores the wanted value
        // and fails with a text.
        settings->setLoginItem({[] { return false; },
                                [](bool) -> std::expected<void, QString> {
                                    return std::unexpected(QStringLiteral("read-only folder"));
                                }});
        settings->setShown(true);
        settings->setOpenAtLogin(true);
        return QVariantMap{{QStringLiteral("panel"), QVariant::fromValue(settings)},
                           {QStringLiteral("width"), 528},
                           {QStringLiteral("height"), 1008}};
    };
}

// The size leaves 32 beyond the panel each way: 528 + 32 = 560 and 1008 + 32 = 1040.
std::vector<ComponentCase> simpleSettingsGalleryCases() {
    return {
        {QStringLiteral("SimpleSettings"), QStringLiteral("panel"), QStringLiteral("SimpleSettings"), panel(),
         QSize(560, 1040)},
    };
}

const GalleryCases simpleSettingsCases{simpleSettingsGalleryCases};

} // namespace simplesettingsgallery
