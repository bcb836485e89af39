#include "google/SourceProblemFix.h"

#include "data/DataSharing.h"
#include "google/GoogleConnect.h"
#include "model/AppModel.h"
#include "model/ListState.h"
#include "model/ProblemTexts.h"
#include "model/TickGate.h"
#include "service/CrossMacSync.h"

namespace brx {

void ui::fixSourceProblem(const ErrorSource& source, AppModel& model, const std::function<void()>& openSettings) {
    if (source.kind == ErrorSource::Kind::cloudSync) {
        service::syncNow(model);
        return;
    }
    QString text;
    const auto& health = model.list().health();
    if (const auto it = health.find(source); it != health.end() && it->second.reason)
        text = *it->second.reason;

    if (source.kind == ErrorSource::Kind::google && !source.detail.isEmpty() &&
        signInToGoogleAgain(text, source.detail, model))
        return;
    openSettingsForProblem(text, model, openSettings);
}

bool ui::signInToGoogleAgain(const QString& text, std::optional<QString> loginHint, AppModel& model) {
    if (!isGoogleSignInProblem(text) || !google::googleOAuthClient(model) || !data::dataSharingAgreed(model))
        return false;
    handOff(google::connectGoogle(model, std::move(loginHint), false), "Google sign-in");
    return true;
}

void ui::openSettingsForProblem(const QString& text, AppModel& model, const std::function<void()>& openSettings) {
    model.list().setSettingsTab(settingsTabForProblem(text));
    model.list().setPendingSetup(problemSource(text));
    // On this desktop the settings window raises and activates itself when
    // it opens; there is no separate step that brings the whole app forward.
    if (openSettings)
        openSettings();
}

} // namespace brx
