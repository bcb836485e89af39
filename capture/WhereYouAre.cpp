// The where-you-are panel's marks, what it follows and its meeting clock.

#include "capture/WhereYouAre.h"

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/records/Meeting.h"
#include "people/PersonLedger.h"
#include "state/Preferences.h"

namespace brx::windows {

namespace {

constexpr double kBriefLeadSeconds = 120;

QString reviewLabel(const Loop& loop) {
    switch (loop.source) {
    case Loop::Source::calendar:
        return QStringLiteral("Invitation");
    case Loop::Source::linear:
        return QStringLiteral("In Linear");
    default:
        return hasIdPrefix(loop.id, LoopIdPrefix::githubChanges) ? QStringLiteral("Changes requested")
                                                                  : QStringLiteral("You owe a review");
    }
}

} // namespace

std::vector<MeetingBrief::Item> MeetingBrief::ledgerItems(const people::PersonLedger& ledger) {
    std::vector<Item> items;
    items.reserve(ledger.owe.size() + ledger.promised.size() + ledger.waitingOn.size() + ledger.toRaise.size());
    for (const Loop& loop : ledger.owe)
        items.push_back({loop.kind == Loop::Kind::review ? std::optional(reviewLabel(loop)) : std::nullopt, loop});
    const auto labelled = [&items](const std::vector<Loop>& loops, const QString& label) {
        for (const Loop& loop : loops)
            items.push_back({label, loop});
    };
    labelled(ledger.promised, QStringLiteral("You promised"));
    labelled(ledger.waitingOn, QStringLiteral("Waiting on them"));
    labelled(ledger.toRaise, QStringLiteral("To raise"));
    return items;
}

std::vector<MeetingBrief::Item> meetingBriefItems(const AppModel& model, const Person& person) {
    std::vector<MeetingBrief::Item> items = MeetingBrief::ledgerItems(people::ledger(model, person));
    if (items.size() > 3) items.resize(3);
    return items;
}

WhereYouArePanel& WhereYouArePanel::shared() {
    static WhereYouArePanel panel;
    return panel;
}

bool WhereYouArePanel::tookMeeting(const QString& id) const { return takenMeetings_.contains(id); }

void WhereYouArePanel::takeMeeting(const QString& id) { takenMeetings_.insert(id); }

// Still missing: the panel window to take off the screen and its delayed
// work to cancel.
void WhereYouArePanel::hide() { marks_ = {}; }

// Still missing: the 2-second look at a browser's front tab (stopped here
// first), the applications the panel serves and what it shows for them.
// Until they exist it serves none, so each one counts as none.
void frontAppChanged(AppModel& model, const std::optional<QString>& appId) {
    WhereYouArePanel& panel = WhereYouArePanel::shared();
    panel.setFrontApp(model.core().prefs().showWhereYouAre ? appId : std::nullopt);
    if (!panel.marks().any()) panel.hide();
}

// Still missing: reading the notes of the earliest meeting with attendees
// that begins within the next 15 minutes, and the brief of the meeting taken
// (its people and their lines, shown under "Going into " and the title,
// reported as "meeting_brief_shown"). Until they exist a meeting is taken
// and no brief follows.
void checkMeetingBrief(AppModel& model) {
    const Preferences& prefs = model.core().prefs();
    if (!prefs.showWhereYouAre || prefs.headsUpOff) return;
    WhereYouArePanel& panel = WhereYouArePanel::shared();
    if (panel.marks().any()) return;
    const Timestamp now = model.core().exactNow;
    for (const Meeting& meeting : model.core().meetings()) {
        if (meeting.attendees.empty() || meeting.isTentative || panel.tookMeeting(meeting.id)) continue;
        if (meeting.start <= now || meeting.start - now > kBriefLeadSeconds) continue;
        panel.takeMeeting(meeting.id);
        return;
    }
}

} // namespace brx::windows
