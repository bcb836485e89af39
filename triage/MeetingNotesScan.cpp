#include "triage/MeetingNotesScan.h"
#include "model/OwnAddresses.h"

#include "data/DataSharing.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "google/CalendarClient.h"
#include "google/MergedMeetings.h"
#include "google/PromiseAccount.h"
#include "meetings/MeetingRecap.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/Meeting.h"
#include "service/GoogleAuth.h"
#include "triage/MeetingPromiseCards.h"
#include "triage/SettledInMeetings.h"
#include "triage/TheyPromised.h"

#include <QLoggingCategory>
#include <QPointer>
#include <exception>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcMeetingPromises, "brenvix.promises.meetings")

// How far back the calendars are read: 74 hours.
constexpr double kLookBack = 266'400;
// How long after its meeting's end a record is kept: 98 hours.
constexpr double kForgetAfter = 352'800;
// A pass that has run this long takes no further meeting, so the sync
// cycle it runs in goes on; the meetings left wait for the next pass.
constexpr double kPassDeadline = 120;
// From this long after its end a meeting without notes gets its card.
constexpr double kLateAfter = 7200;
// How often the promise step runs: every 55 seconds while a meeting just
// ended, else every 15 minutes.
constexpr double kScanSoon = 55;
constexpr double kScanLater = 900;

const ErrorSource& granolaSource() {
    static const ErrorSource source{ErrorSource::Kind::granola, {}};
    return source;
}

// Marks the pass as running until it ends, however it ends, while the model
// is there.
class FindingPromises {
  public:
    explicit FindingPromises(AppModel& model) : model_(&model) { dayState(model).findingPromises = true; }
    ~FindingPromises() {
        if (model_) dayState(*model_).findingPromises = false;
    }
    FindingPromises(const FindingPromises&) = delete;
    FindingPromises& operator=(const FindingPromises&) = delete;

  private:
    ModelPointer model_;
};

// How a meeting's turn in the pass ended.
enum class MeetingTurn { next, failed, gone };

} // namespace

void triage::pruneMeetingChecks(AppModel& model) {
    const Timestamp cutoff = coreState(model).exactNow - kForgetAfter;
    std::erase_if(dayState(model).promiseChecks,
                  [&](const auto& e) { return !keepsPromiseCheck(e.second, cutoff); });
    std::erase_if(syncState(model).settledChecks,
                  [&](const auto& e) { return !keepsSettledCheck(e.second, cutoff); });
    std::erase_if(syncState(model).meetingFindings,
                  [&](const auto& e) { return !keepsMeetingFindings(e.second, cutoff); });
}

QCoro::Task<triage::MeetingCandidates> triage::recentMeetingsForPromiseChecks(AppModel& model) {
    ModelPointer self(&model);
    MeetingCandidates candidates;
    // A copy: each account keeps its authorisation alive while it is read.
    const std::vector<GoogleAccount> accounts = sourcesState(model).googleAccounts();
    for (const GoogleAccount& account : accounts) {
        if (!account.email || !account.auth || !account.auth->tokens())
            continue;
        const Timestamp now = coreState(model).exactNow;
        const std::shared_ptr<CalendarClient> calendar = calendarClient(model, account);
        auto read = co_await calendar->meetingsEnded(now - kLookBack, now);
        if (!self)
            co_return MeetingCandidates{};
        if (!read)
            continue;
        // Every meeting the calendar gives, the user left out of its guests
        // (the questions about it name the others): a call with a link and
        // no one else invited has notes too, and two copies in one calendar
        // fold like copies in two (the first kept, either copy's yes or
        // maybe counted).
        google::leaveOutOwnGuests(*read, allOwnAddresses(model));
        mergeMeetings(*read, *account.email, candidates);
    }
    co_return candidates;
}

namespace {

// Fails the pass with the question's error, told only while the service is
// connected.
MeetingTurn questionFailed(AppModel& model, const RequestError& error) {
    if (dayState(model).granolaConnected()) recordProblem(model, describe(error), granolaSource());
    return MeetingTurn::failed;
}

// The promise look at one meeting that is due: the questions, then the
// cards, then the record. `answered` is set once a question came back.
QCoro::Task<MeetingTurn> lookForPromises(AppModel& model, triage::MeetingCandidate candidate, QString key,
                                          bool& answered) {
    ModelPointer self(&model);
    const Meeting& meeting = candidate.meeting;
    const std::shared_ptr<GranolaNotes> notes = dayState(model).granola;
    if (!notes)
        co_return MeetingTurn::gone;
    const bool late = coreState(model).exactNow >= meeting.end + kLateAfter;

    auto promises = co_await notes->promises(meeting);
    if (!self)
        co_return MeetingTurn::gone;
    if (!promises)
        co_return questionFailed(model, promises.error());
    answered = true;

    std::vector<GranolaNotes::FoundPromise> owed;
    if (data::dataSharingAgreed(model)) {
        auto answer = co_await notes->ask(GranolaNotes::owedQuestion(meeting.title, meeting.start, meeting.attendees));
        if (!self)
            co_return MeetingTurn::gone;
        if (!answer)
            co_return questionFailed(model, answer.error());
        if (*answer)
            owed = GranolaNotes::parseFoundPromises(**answer, QStringLiteral("OWED"));
    }
    if (!dayState(model).granolaConnected()) co_return MeetingTurn::gone;

    // The cards first: a look recorded before them would let a lost
    // connection or a quit drop what was found for good.
    co_await triage::addMeetingPromises(model, promises->found, meeting, key, candidate.account);
    if (!self || !dayState(model).granolaConnected()) co_return MeetingTurn::gone;
    std::vector<Loop> owedCards =
        triage::owedLoopsFromMeeting(model, owed, meeting.title, meeting.start, meeting.end, meeting.attendees, key,
                                     LoopSource::granola, candidate.account);
    if (std::optional<GmailClient> gmail = triage::gmailClient(model, candidate.account)) {
        co_await triage::checkOwedDelivery(model, std::move(owedCards), std::move(*gmail));
        if (!self)
            co_return MeetingTurn::gone;
    }
    co_await meetings::raiseMeetingRecap(model, meeting, key, promises->found, owed, candidate.account, {},
                                         LoopSource::granola);
    if (!self || !dayState(model).granolaConnected()) co_return MeetingTurn::gone;
    if (late && !promises->notesExist && owed.empty())
        triage::raiseNoNotesCard(model, meeting, key, candidate.account);

    dayState(model).promiseChecks[key] =
        PromiseCheck{coreState(model).exactNow, !promises->found.empty() || !owed.empty(), meeting.end};
    co_return MeetingTurn::next;
}

// The settled look at one meeting, when it is worth asking.
QCoro::Task<MeetingTurn> lookForSettled(AppModel& model, Meeting meeting, QString key, bool& answered) {
    if (!triage::shouldAskSettled(model, meeting, key))
        co_return MeetingTurn::next;
    ModelPointer self(&model);
    const std::shared_ptr<GranolaNotes> notes = dayState(model).granola;
    if (!notes)
        co_return MeetingTurn::gone;
    auto answer = co_await notes->ask(GranolaNotes::settledQuestion(meeting.title, meeting.start, meeting.attendees));
    if (!self)
        co_return MeetingTurn::gone;
    if (!answer)
        co_return questionFailed(model, answer.error());
    answered = true;
    triage::SettledList outcomes = *answer ? GranolaNotes::parseSettled(**answer) : triage::SettledList{};
    if (!dayState(model).granolaConnected()) co_return MeetingTurn::gone;
    co_await triage::applySettled(model, std::move(outcomes), std::move(meeting), std::move(key));
    co_return self ? MeetingTurn::next : MeetingTurn::gone;
}

} // namespace

QCoro::Task<void> triage::checkMeetingPromises(AppModel& model, MeetingCandidates candidates) {
    if (!data::dataSharingAgreed(model))
        co_return;
    ModelPointer self(&model);
    const Timestamp began = coreState(model).exactNow;
    const Timestamp deadline = began + kPassDeadline;

    for (MeetingCandidate& candidate : candidates) {
        if (coreState(model).exactNow >= deadline) break;
        const QString key = meetingCheckKey(candidate.meeting);
        const auto found = dayState(model).promiseChecks.find(key);
        const std::optional<PromiseCheck> record =
            found == dayState(model).promiseChecks.end() ? std::nullopt : std::optional(found->second);
        bool answered = false;
        MeetingTurn turn = MeetingTurn::next;
        if (promiseCheckDue(candidate.meeting, record, coreState(model).exactNow)) {
            if (hasRecapPromiseCard(model, candidate.meeting))
                dayState(model).promiseChecks[key] =
                    PromiseCheck{coreState(model).exactNow, true, candidate.meeting.end};
            else
                turn = co_await lookForPromises(model, candidate, key, answered);
        }
        if (!self)
            co_return;
        if (turn == MeetingTurn::next)
            turn = co_await lookForSettled(model, candidate.meeting, key, answered);
        if (!self || turn == MeetingTurn::gone)
            co_return;
        if (turn == MeetingTurn::failed)
            break;
        // Only a question that came back says the source works; a
        // failure reported before the pass began is over then.
        if (answered) recordHealth(model, granolaSource(), began);
    }
    pruneMeetingChecks(model);
    scheduleSave(model);
}

QCoro::Task<void> triage::findPromisesInMeetings(AppModel& model) {
    if (!dayState(model).granolaConnected() || !data::dataSharingAgreed(model) ||
        coreState(model).prefs().demoMode || dayState(model).findingPromises)
        co_return;
    const Timestamp now = coreState(model).exactNow;
    if (const std::optional<Timestamp>& last = dayState(model).lastPromiseScan) {
        const double every = meetingJustEnded(coreState(model).meetings(), now) ? kScanSoon : kScanLater;
        if (now - *last < every)
            co_return;
    }
    ModelPointer self(&model);
    const FindingPromises running(model);
    dayState(model).lastPromiseScan = now;
    try {
        MeetingCandidates candidates = co_await recentMeetingsForPromiseChecks(model);
        if (!self)
            co_return;
        co_await checkMeetingPromises(model, std::move(candidates));
    } catch (const std::exception& e) {
        qCWarning(lcMeetingPromises) << "the meeting promise checks stopped:" << e.what();
    }
}

} // namespace brx
