/*
 * Picks the one notice the strip shows, words it, and carries out its buttons. listNotices gives
 * the candidates, stripNotice takes the first one that noticeRow can word, and refresh stores that
 * notice together with its row. Signals from the model ask for a refresh through refreshSoon_. A
 * press on either button is answered by the notice's kind and refreshes directly, so that the next
 * notice can take over.
 */
#include "windows/NoticeStrip.h"

#include "data/DataSharing.h"
#include "day/HoldClashes.h"
#include "foundation/APIError.h"
#include "foundation/OfflineText.h"
#include "model/ActionsInFlight.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/LocalData.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/SourcesState.h"
#include "panel/PolicyNotice.h"
#include "triage/GmailClosers.h"
#include <functional>
#include <optional>

namespace brx::windows {

using NoticeKind = list::ListNotice::Kind;

// Tells one notice from another. Problems and updates carry their text, so another failure or
// version is another notice: version 1.2 gives "update:1.2". The remaining kinds use a fixed word
// and keep their id when their wording changes.
QString noticeID(const list::ListNotice& notice) {
    switch (notice.kind) {
    // Both kinds share a prefix, so a failure with the same text keeps its id when it turns from
    // one kind into the other.
    case NoticeKind::problem:
    case NoticeKind::passing:
        return QStringLiteral("problem:") + notice.text;
    case NoticeKind::update:
        return QStringLiteral("update:") + notice.text;
    case NoticeKind::holdClash:
        return QStringLiteral("hold");
    case NoticeKind::policy:
        return QStringLiteral("policy");
    case NoticeKind::archived:
        return QStringLiteral("archived");
    case NoticeKind::keyring:
        return QStringLiteral("keyring");
    }
    return {};
}

// Gives nullopt when the model has no question to ask for a hold clash or for archived email.
// Callers must expect that even for a notice that was just listed.
std::optional<NoticeRow> noticeRow(const AppModel& model, const list::ListNotice& notice) {
    NoticeRow row;
    row.id = noticeID(notice);
    switch (notice.kind) {
    case NoticeKind::update:
        row.symbol = QStringLiteral("arrow.down.circle");
        row.line = QStringLiteral("Brenvix ") + notice.text + QStringLiteral(" is ready");
        row.help = row.line;
        row.action = QStringLiteral("Update");
        row.actionHelp = QStringLiteral("See what's new in Brenvix ") + notice.text + QStringLiteral(", and install it");
        row.closeHelp = QStringLiteral("Not now: Brenvix asks again next time it opens");
        return row;
    case NoticeKind::holdClash: {
        const std::optional<list::HoldClashAsk> ask = list::holdClashAsk(model);
        if (!ask)
            return std::nullopt;
        row.symbol = QStringLiteral("calendar.badge.clock");
        row.line = list::holdClashQuestion(*ask);
        row.help = row.line;
        row.action = QStringLiteral("Move it");
        row.actionHelp = QStringLiteral("Move it there this time");
        row.closeHelp = QStringLiteral("Leave it where it is");
        return row;
    }
    case NoticeKind::policy:
        row.symbol = QStringLiteral("arrow.triangle.2.circlepath");
        row.line = PolicyNoticeModel::title();
        row.help = PolicyNoticeModel::searchOffLine();
        row.action = QStringLiteral("Review");
        row.actionHelp = QStringLiteral("Read what changed, and agree or not, in Settings");
        row.closeHelp = QStringLiteral("Not now: Brenvix asks again in a week");
        return row;
    case NoticeKind::archived: {
        const std::optional<QString> line = triage::archivedAskText(model);
        if (!line)
            return std::nullopt;
        row.symbol = QStringLiteral("archivebox");
        row.line = *line;
        row.help = row.line;
        row.action = QStringLiteral("Close them");
        row.actionHelp = QStringLiteral(
            "Close this card, and from now on close a card when you archive its email (change it in Settings)");
        row.closeHelp = QStringLiteral("Keep them: archiving won\u2019t close cards (change it in Settings)");
        return row;
    }
    case NoticeKind::keyring:
        row.symbol = QStringLiteral("exclamationmark.circle");
        row.line = list::problemHeadline(notice.text);
        row.help = notice.text;
        row.action = QStringLiteral("Try again");
        row.actionHelp = QStringLiteral("Ask the keyring for Brenvix's key again");
        row.closeHelp = QStringLiteral("Hide this until Brenvix starts again");
        row.failure = true;
        return row;
    case NoticeKind::problem:
    // Both kinds show the full text as help and can be dismissed. Only a problem gets a button; a
    // passing failure leaves the action unset, and its line takes the time of the last sync into
    // account.
    case NoticeKind::passing: {
        row.help = notice.text;
        row.failure = true;
        if (notice.kind == NoticeKind::problem) {
            row.symbol = QStringLiteral("exclamationmark.circle.fill");
            row.line = list::problemHeadline(notice.text);
            // When no fix is known for this text, the button reads "Settings".
            row.action = list::problemFix(notice.text).value_or(QStringLiteral("Settings"));
            row.actionHelp = QStringLiteral("Fix this");
            // One sign-in at a time: the button waits for the one under way.
            if (list::fixUnderWay(model, notice.text)) {
                row.actionEnabled = false;
                row.actionHelp = list::fixUnderWayHelp();
            }
        } else {
            row.symbol = isOfflineProblem(notice.text) ? QStringLiteral("wifi.slash")
                                                       : QStringLiteral("exclamationmark.circle");
            row.line = list::problemStatusLine(notice.text, sourcesState(model).lastSync());
        }
        row.closeHelp = QStringLiteral("Dismiss");
        return row;
    }
    }
    return std::nullopt;
}

// The order of listNotices is the order of preference. If a hold clash comes first but its
// question is gone, and an archived ask comes second, the archived ask is returned. The row made
// here only serves as a test; refresh makes the one that is kept.
std::optional<list::ListNotice> stripNotice(const AppModel& model, const std::optional<QString>& readyVersion) {
    for (const list::ListNotice& notice : list::listNotices(model, readyVersion))
        if (noticeRow(model, notice))
            return notice;
    return std::nullopt;
}

QVariantMap NoticeStripModel::layout() {
    return {{QStringLiteral("minHeight"), 44},  {QStringLiteral("padLeading"), 16}, {QStringLiteral("padTrailing"), 8},
            {QStringLiteral("padY"), 8},        {QStringLiteral("spacing"), 8},     {QStringLiteral("symbolWidth"), 16},
            {QStringLiteral("textSize"), 13},   {QStringLiteral("washOpacity"), 0.08},
            {QStringLiteral("motionMs"), 300},  {QStringLiteral("reducedMs"), 150}};
}

// The signals below cover the state that the notices and their rows are read from. When noticeRow
// comes to depend on something new, connect its signal here too, or the strip keeps an old row
// until another signal happens to arrive.
NoticeStripModel::NoticeStripModel(AppModel& model, QObject* parent) : QObject(parent), model_(model) {
    const auto again = [this] { refreshSoon_.ask(); };
    ListState& list = listState(model_);
    connect(&list, &ListState::lastErrorChanged, this, again);
    connect(&list, &ListState::dismissedProblemChanged, this, again);
    connect(&list, &ListState::updateNoticeHiddenChanged, this, again);
    connect(&dayState(model_), &DayState::heldTimesChanged, this, again);
    connect(&dayState(model_), &DayState::holdClashChanged, this, again);
    connect(&sourcesState(model_), &SourcesState::archivedAskingChanged, this, again);
    connect(&sourcesState(model_), &SourcesState::lastSyncChanged, this, again);
    connect(&coreState(model_), &CoreState::prefsChanged, this, again);
    connect(&coreState(model_), &CoreState::dataAccessChanged, this, again);
    connect(&list, &ListState::keyringNoticeHiddenChanged, this, again);
    // A failure goes a quarter of an hour after it was last reported, a
    // dismissed one comes back after a day, a postponed policy notice after
    // a week: all by the model's clock.
    connect(&coreState(model_), &CoreState::shownNowChanged, this, again);
    connect(&ActionsInFlight::of(model_), &ActionsInFlight::changed, this, again);
    // Called directly, so the strip already has its row when the constructor returns.
    refresh();
}

void NoticeStripModel::refresh() {
    // A hook that is not set counts as no version being ready.
    const std::optional<QString> ready = readyVersion ? readyVersion() : std::nullopt;
    std::optional<list::ListNotice> notice = stripNotice(model_, ready);
    std::optional<NoticeRow> row = notice ? noticeRow(model_, *notice) : std::nullopt;
    // Compares rows, not notices, because a row can change while its notice stays the same:
    // actionEnabled turns false once a fix is under way.
    if (row == row_)
        return;
    // Stored as a pair, so act and close answer the notice whose words are showing.
    notice_ = std::move(notice);
    row_ = std::move(row);
    emit changed();
}

// Does nothing for the other kinds. refresh leaves this call to others, since a notice can be
// picked before a window shows it.
void NoticeStripModel::markShownOnScreen(QWindow* window) {
    if (notice_ && notice_->kind == NoticeKind::policy)
        markPolicyNoticeShownIn(model_, window);
}

// Stores the tab and the sheet before asking for the window, so Settings can find them as it
// opens. An absent sheet is passed on as well, in place of one still pending.
void NoticeStripModel::openSettingsAt(const QString& tab, std::optional<SetupSheet> sheet) {
    listState(model_).setSettingsTab(tab);
    listState(model_).setPendingSetup(sheet);
    if (openSettings)
        openSettings();
}

void NoticeStripModel::act() {
    // Tested here as well as in the view, so a press cannot start a second fix while one is under
    // way.
    if (!notice_ || !row_ || !row_->actionEnabled)
        return;
    // A copy, because the answer changes the model, and a refresh could replace notice_ while its
    // text is still in use.
    const list::ListNotice notice = *notice_;
    switch (notice.kind) {
    case NoticeKind::update:
        if (checkForUpdates)
            checkForUpdates();
        break;
    case NoticeKind::holdClash:
        // The first flag is the answer: true moves the hold, and close passes false to leave it.
        day::answerHoldClash(model_, true, false);
        break;
    case NoticeKind::policy:
        openSettingsAt(QStringLiteral("accounts"), SetupSheet::sharing);
        break;
    case NoticeKind::archived:
        triage::answerArchivedAsk(model_, true);
        break;
    case NoticeKind::problem:
        // An empty hook is replaced by a function that does nothing, so the one passed on can be
        // called without a test.
        list::fixProblem(model_, notice.text, openSettings ? openSettings : std::function<void()>([] {}));
        break;
    case NoticeKind::keyring:
        askKeyringAgain(model_);
        break;
    // Its row offers no action, so there is nothing to carry out.
    case NoticeKind::passing:
        break;
    }
    refresh();
}

// Does not look at actionEnabled, unlike act: a problem can be dismissed while its fix is under
// way.
void NoticeStripModel::close() {
    if (!notice_)
        return;
    const list::ListNotice notice = *notice_;
    switch (notice.kind) {
    case NoticeKind::update:
        // Stores the version instead of a plain flag, so a later version can be told from the one
        // that was closed.
        listState(model_).setUpdateNoticeHidden(notice.text);
        break;
    case NoticeKind::holdClash:
        day::answerHoldClash(model_, false, false);
        break;
    case NoticeKind::policy:
        data::askAgainInAWeek(model_);
        break;
    case NoticeKind::archived:
        triage::answerArchivedAsk(model_, false);
        break;
    case NoticeKind::keyring:
        listState(model_).setKeyringNoticeHidden(true);
        break;
    case NoticeKind::problem:
    case NoticeKind::passing:
        dismissProblem(model_);
        break;
    }
    refresh();
}

} // namespace brx::windows
