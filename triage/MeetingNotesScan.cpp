#include "triage/MeetingNotesScan.h"

#include "data/DataSharing.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "triage/SettledInMeetings.h"

#include <QPointer>
#include <QSet>
#include <memory>

namespace brx {

namespace {

// How far back the calendars are read: 74 hours.
constexpr double kLookBack = 266'400;
// How old a check may grow before it is forgotten: 98 hours.
constexpr double kForgetAfter = 352'800;
// A pass that has run this long takes no further meeting, so the sync
// cycle it runs in goes on; the meetings left wait for the next pass.
constexpr double kPassDeadline = 120;

template <class Map, class DateOf> void dropOlderThan(Map& map, Timestamp oldest, DateOf dateOf) {
    std::erase_if(map, [&](const auto& entry) { return dateOf(entry.second) <= oldest; });
}

// Marks the pass as running until it ends, while the model is there.
class Running {
  public:
    explicit Running(AppModel& model) : model_(&model) { model.day().findingPromises = true; }
    ~Running() {
        if (model_)
            model_->day().findingPromises = false;
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

  private:
    QPointer<AppModel> model_;
};

} // namespace

void triage::pruneMeetingChecks(AppModel& model) {
    const Timestamp oldest = model.core().exactNow - kForgetAfter;
    dropOlderThan(model.day().promiseChecks, oldest, [](const PromiseCheck& c) { return c.checkedAt; });
    dropOlderThan(model.sync().settledChecks, oldest, [](Timestamp t) { return t; });
    dropOlderThan(model.sync().meetingFindings, oldest, [](const MeetingFindings& f) { return f.end; });
}

QCoro::Task<void> triage::scanMeetingNotes(AppModel& model) {
    // The pass calls the read only while the model is there.
    return scanMeetingNotes(
        model,
        [&model](const GoogleAccount& account, Timestamp after, Timestamp until) {
            return meetingsEnded(model, account, after, until);
        });
}

// Still missing: the pacing of the promise finder (how often a pass may read
// the calendars); until it exists every sync cycle that may read the notes
// runs a pass.
QCoro::Task<void> triage::scanMeetingNotes(AppModel& model, EndedMeetingsRead readEnded) {
    if (!model.day().granolaConnected() || !data::dataSharingAgreed(model) || model.core().prefs().demoMode ||
        model.day().findingPromises)
        co_return;
    QPointer<AppModel> self(&model);
    const Running running(model);
    const Timestamp deadline = model.core().exactNow + kPassDeadline;

    std::vector<Meeting> meetings;
    QSet<QString> seen;
    const std::vector<GoogleAccount> accounts = model.sources().googleAccounts();
    for (const GoogleAccount& account : accounts) {
        if (!account.email)
            continue;
        const Timestamp now = model.core().exactNow;
        std::optional<std::vector<Meeting>> ended = co_await readEnded(account, now - kLookBack, now);
        if (!self)
            co_return;
        if (!ended)
            continue;
        for (Meeting& meeting : *ended)
            if (const QString key = meetingCheckKey(meeting); !seen.contains(key)) {
                seen.insert(key);
                meetings.push_back(std::move(meeting));
            }
    }

    // Still missing: each meeting's own promise checks (the promises the
    // notes say the user made, and those made to the user) come before its
    // settled check.
    for (const Meeting& meeting : meetings) {
        const QString key = meetingCheckKey(meeting);
        if (model.core().exactNow >= deadline)
            break;
        if (!shouldAskSettled(model, meeting, key))
            continue;
        const std::shared_ptr<GranolaNotes> notes = model.day().granola;
        if (!notes)
            break;
        auto answer = co_await notes->ask(GranolaNotes::settledQuestion(meeting.title, meeting.start, meeting.attendees));
        if (!self)
            co_return;
        if (!answer) {
            if (model.day().granolaConnected())
                model.recordProblem(describe(answer.error()), ErrorSource{ErrorSource::Kind::granola, {}});
            break;
        }
        SettledList outcomes = answer->has_value() ? GranolaNotes::parseSettled(**answer) : SettledList{};
        if (!model.day().granolaConnected())
            continue;
        co_await applySettled(model, std::move(outcomes), meeting, key);
        if (!self)
            co_return;
    }
    pruneMeetingChecks(model);
    model.scheduleSave();
}

} // namespace brx
