#include "google/SourceProblemFix.h"

#include "data/DataSharing.h"
#include "foundation/APIError.h"
#include "google/GoogleConnect.h"
#include "model/ActionsInFlight.h"
#include "model/ListState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ProblemTexts.h"
#include "model/Problems.h"
#include "model/TickGate.h"
#include "model/records/PeopleBook.h"
#include "service/CrossMacSync.h"

#include <QLoggingCategory>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcSignInFix, "brenvix.google")

// The key of a sign-in in the model's actions in flight: one per account.
QString signInKey(const std::optional<QString>& loginHint) {
    return QStringLiteral("google-sign-in:") + loginHint.value_or(QString()).trimmed().toLower();
}

// The sign-in, holding its account in flight until it ends, whichever way.
QCoro::Task<> signInHoldingAccount(AppModel& model, std::optional<QString> loginHint, ActionsInFlight::Entry inFlight) {
    // Held in the body, so that the account leaves the set as the task ends.
    const ActionsInFlight::Entry held = std::move(inFlight);
    QCoro::Task<void> signingIn = google::connectGoogle(model, std::move(loginHint), false);
    co_await std::move(signingIn);
}

} // namespace

void ui::fixSourceProblem(const ErrorSource& source, AppModel& model, const std::function<void()>& openSettings) {
    if (source.kind == ErrorSource::Kind::cloudSync) {
        service::syncNow(model);
        return;
    }
    QString text;
    const auto& health = listState(model).health();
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
    std::optional<ActionsInFlight::Entry> inFlight = ActionsInFlight::of(model).enter(signInKey(loginHint));
    if (!inFlight) {
        qCInfo(lcSignInFix) << "left a second press while the account's sign-in is under way";
        return true;
    }
    handOff(signInHoldingAccount(model, std::move(loginHint), std::move(*inFlight)), "Google sign-in");
    return true;
}

bool ui::signingInAgain(const AppModel& model, const std::optional<QString>& loginHint) {
    return ActionsInFlight::holds(model, signInKey(loginHint));
}

void ui::openSettingsForProblem(const QString& text, AppModel& model, const std::function<void()>& openSettings) {
    listState(model).setSettingsTab(settingsTabForProblem(text));
    listState(model).setPendingSetup(problemSource(text));
    // On this desktop the settings window raises and activates itself when
    // it opens; there is no separate step that brings the whole app forward.
    if (openSettings)
        openSettings();
}

} // namespace brx
