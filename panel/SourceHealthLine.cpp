/*
 * Feeds two lines, one for failing sources and one for the phone sync. Each model routes its state
 * signals through refreshSoon_, which runs refresh; that reads the model again and emits changed
 * only when a stored value differs. The buttons run a replaceable function, fixSource or syncNow,
 * which the constructor fills with its default.
 */
#include "panel/SourceHealthLine.h"

#include "foundation/APIError.h"
#include "google/SourceProblemFix.h"
#include "list/ListNotices.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "panel/PanelTerms.h"
#include "service/CrossMacSync.h"
#include <optional>

namespace brx {

list::SourceHealthLineTexts list::sourceHealthLineTexts(const std::optional<SourceProblemSummary>& summary) {
    SourceHealthLineTexts texts;
    if (!summary)
        return texts;
    texts.shown = true;
    texts.text = summary->text;
    texts.source = summary->source;
    texts.spoken = summary->text;
    // Without an action the button's title and help both stay empty, and the spoken line is the
    // text alone. A text "Mail failed" with the action "Retry" is spoken as "Mail failed, Retry".
    if (summary->action) {
        texts.action = *summary->action;
        texts.actionHelp = summary->source.kind == ErrorSource::Kind::cloudSync
                               ? QStringLiteral("Sync with your iPhone again now")
                               : QStringLiteral("Fix it, or see what went wrong in Settings → Accounts");
        texts.spoken += QStringLiteral(", ") + texts.action;
    }
    return texts;
}

std::optional<SourceProblemSummary> list::sourceProblemSummary(const AppModel& model) {
    // The function of the same name in the outer namespace makes the summary; this one only hands
    // it problemFix for the labels.
    return brx::sourceProblemSummary(model, [](const QString& reason) { return list::problemFix(reason); });
}

list::SourceHealthLineModel::SourceHealthLineModel(AppModel& model, QObject* parent)
    : QObject(parent), model_(model) {
    fixSource = [this](const ErrorSource& source) { ui::fixSourceProblem(source, model_, &list::openSettingsWindow); };
    const auto again = [this] { refreshSoon_.ask(); };
    CoreState& core = coreState(model_);
    SourcesState& sources = sourcesState(model_);
    connect(&core, &CoreState::prefsChanged, this, again);
    connect(&core, &CoreState::nowMinuteChanged, this, again);
    connect(&sources, &SourcesState::googleAccountsChanged, this, again);
    connect(&sources, &SourcesState::secretsChanged, this, again);
    connect(&sources, &SourcesState::signingInToGoogleChanged, this, again);
    connect(&listState(model_), &ListState::healthChanged, this, again);
    connect(&dayState(model_), &DayState::granolaConnectedChanged, this, again);
    connect(&syncState(model_), &SyncState::syncProblemChanged, this, again);
    // Called directly, not through refreshSoon_, so the line has its texts as soon as it is made.
    refresh();
}

bool list::SourceHealthLineModel::busy() const { return busy_; }

void list::SourceHealthLineModel::refresh() {
    SourceHealthLineTexts texts = sourceHealthLineTexts(list::sourceProblemSummary(model_));
    // A sign-in blocks the button only when the line's own source is a Google one; for another
    // kind the button stays usable.
    const bool busy =
        texts.source.kind == ErrorSource::Kind::google && sourcesState(model_).signingInToGoogle();
    // The compare includes the source, so a new failing source with the same words is still stored
    // and fix acts on the right one.
    if (texts == texts_ && busy == busy_)
        return;
    texts_ = std::move(texts);
    busy_ = busy;
    emit changed();
}

void list::SourceHealthLineModel::fix() {
    // A refresh may still be pending, so read the state now: the checks below must judge the
    // current problem, not the last one drawn.
    refresh();
    if (!texts_.shown || texts_.action.isEmpty() || busy_ || !fixSource)
        return;
    fixSource(texts_.source);
    // Picks up at once what the call changed, such as a sign-in that now runs.
    refresh();
}

list::SyncProblemLineModel::SyncProblemLineModel(AppModel& model, QObject* parent)
    : QObject(parent), model_(model) {
    syncNow = [this] { service::syncNow(model_); };
    const auto again = [this] { refreshSoon_.ask(); };
    connect(&coreState(model_), &CoreState::nowMinuteChanged, this, again);
    connect(&syncState(model_), &SyncState::syncProblemChanged, this, again);
    connect(&syncState(model_), &SyncState::macClockAheadChanged, this, again);
    refresh();
}

void list::SyncProblemLineModel::refresh() {
    const std::optional<QString> text = service::syncStatusLine(model_);
    const std::optional<SyncProblem>& problem = syncState(model_).syncProblem();
    const QString newText = text.value_or(QString());
    const QString newHelp = problem ? problem->reason : newText;
    // Both are compared because a problem's reason can change while the line's text stays the
    // same.
    if (newText == text_ && newHelp == help_)
        return;
    text_ = newText;
    help_ = newHelp;
    emit changed();
}

// An empty syncNow makes this do nothing. No refresh follows; a changed problem arrives through
// the connected signals.
void list::SyncProblemLineModel::retry() {
    if (syncNow)
        syncNow();
}

} // namespace brx
