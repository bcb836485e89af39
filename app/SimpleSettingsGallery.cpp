// The gallery's pictures of the simple window's compact settings: a day
// with Google, Slack (failing) and the meeting notes connected, a managed
// agents switch, and a login item the desktop refused.

#include "app/KitGallery.h"

#include "foundation/Keychain.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "model/records/GoogleAccount.h"
#include "state/Preferences.h"
#include "windows/SimpleSettings.h"

namespace simplesettingsgallery {

std::function<QVariantMap(QObject&)> panel() {
    return [](QObject& owner) {
        auto* model = new brx::AppModel(&owner);
        model->core().savingStopped = true;
        brx::GoogleAccount account;
        account.email = QStringLiteral("robin.vale@example.com");
        model->sources().setGoogleAccounts({account});
        model->sources().mutateSecrets([](brx::TextMap<QString>& s) {
            s[QString(brx::Keychain::slackUserToken)] = QStringLiteral("xoxp-gallery");
        });
        model->day().setGranolaConnected(true);
        model->recordProblem(QStringLiteral("Slack stopped answering."),
                             brx::ErrorSource{brx::ErrorSource::Kind::slack, {}});
        model->list().managed = [](const QString& key) -> std::optional<bool> {
            return key == u"AgentsReadList" ? std::optional<bool>(true) : std::nullopt;
        };
        model->core().mutatePrefs([](brx::Preferences& p) {
            p.morningSummaryChoice = brx::MorningSummaryChannel::email;
            p.workDays = {2, 3, 4, 5};
        });
        auto* settings = new brx::windows::SimpleSettingsPanel(*model, &owner);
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

std::vector<ComponentCase> simpleSettingsGalleryCases() {
    return {
        {QStringLiteral("SimpleSettings"), QStringLiteral("panel"), QStringLiteral("SimpleSettings"), panel(),
         QSize(560, 1040)},
    };
}

const GalleryCases simpleSettingsCases{simpleSettingsGalleryCases};

} // namespace simplesettingsgallery
