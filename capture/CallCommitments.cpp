/*
 * Turns a recorded call into cards with at most two AI requests, one for the summary and one for
 * the commitments, and writes each answer to the record's file as it arrives. The catch-up pass
 * walks the stored records one at a time and hands each unread one to the same reading. The model
 * can be gone by the time a wait ends, so a guarded pointer is checked before the model is used
 * again. A record is marked read only at the very end; a reading that stops earlier is left for a
 * later pass, which starts from the answers already on disk.
 */
#include "capture/CallCommitments.h"
#include "capture/PendingNotes.h"

#include "ai/AIClients.h"
#include "ai/AIPause.h"
#include "connectors/GranolaNotes.h"
#include "foundation/Enum.h"
#include "foundation/HttpClient.h"
#include "foundation/Timestamp.h"
#include "google/PromiseAccount.h"
#include "meetings/MeetingFiles.h"
#include "meetings/MeetingInstructions.h"
#include "meetings/MeetingNotesFeature.h"
#include "meetings/MeetingRecap.h"
#include "meetings/MeetingRecorder.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/CardWork.h"
#include "model/records/Meeting.h"
#include "triage/RecapPromiseCards.h"
#include "triage/TheyPromised.h"

#include <QPointer>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// The catch-up pass runs at most this often, over the records that ended
// this recently.
constexpr double kPendingEvery = 900;
constexpr double kPendingWithin = 266400;

// The first Google account with a non-empty address stands for the user. Without one a reading
// ends before any request is made.
std::optional<QString> userAddress(const AppModel& model) {
    for (const GoogleAccount& account : sourcesState(model).googleAccounts())
        if (account.email && !account.email->isEmpty())
            return account.email;
    return std::nullopt;
}

} // namespace

// The drafter is looked up when the returned function is called, not here, so each reading gets
// the one the model has at that time. Once the model is gone the function gives none, and the
// reading stops.
capture::CallReading capture::appCallReading(const AppModel& model) {
    const ConstModelPointer self(&model);
    return CallReading{meetings::appMeetingFiles(), [self]() -> std::optional<Drafter> {
                           return self ? ai::drafter(*self) : std::nullopt;
                       }};
}

Meeting capture::meetingOfRecord(const MeetingRecord& record) {
    Meeting meeting;
    meeting.id = QStringLiteral("notes-") + record.id;
    meeting.title = record.title;
    meeting.start = record.start;
    meeting.end = record.end;
    for (const MeetingPerson& person : record.attendees) {
        Meeting::Attendee attendee;
        attendee.name = person.name;
        attendee.email = person.email;
        // Without an answer on the record, the attendee keeps the default one.
        if (person.answer)
            attendee.answer = enumFromText<Meeting::Answer>(*person.answer);
        attendee.organizes = person.organizes.value_or(false);
        meeting.attendees.push_back(std::move(attendee));
    }
    meeting.confirmedByMe = record.confirmedByMe.value_or(false);
    return meeting;
}

// The record and the reading are taken by value so that they live in the coroutine's frame across
// the waits. The model is only a reference, which is why self has to be checked after each wait.
QCoro::Task<> capture::readCallPromises(AppModel& model, MeetingRecord record, CallReading reading) {
    const ModelPointer self(&model);
    if (ai::isAIPaused(model))
        co_return;
    const std::optional<Drafter> drafter = reading.drafter ? reading.drafter() : std::nullopt;
    if (!drafter)
        co_return;
    const std::optional<QString> address = userAddress(model);
    // Checked ahead of the requests, so a record that can give no cards costs none. The address
    // goes into the prompts and is needed again to raise the cards.
    if (!address || record.turns.empty() || !reading.files)
        co_return;
    // The reference stays valid across the waits because the reading in this frame shares
    // ownership of the files.
    meetings::MeetingFiles& files = *reading.files;
    HttpClient& http = envOf(model).http ? *envOf(model).http : HttpClient::shared();

    if (!record.summary) {
        const Drafter::TextResult written = co_await drafter->generate(
            http, meetings::callSummaryInstructions(),
            Drafter::callPrompt(record, *address, coreState(model).prefs().firstName),
            AIFeature::meetingSummary);
        if (!self)
            co_return;
        if (!written) {
            ai::aiErrorNote(model, written.error());
            co_return;
        }
        record.summary = MeetingRecord::summarySections(*written);
        // The file is loaded afresh and only its summary replaced, so that changes saved while the
        // request ran are not overwritten with this older copy. A record that no longer loads ends
        // the reading without cards.
        std::optional<MeetingRecord> stored = files.load(record.id);
        if (!stored)
            co_return;
        stored->summary = record.summary;
        files.save(*stored);
    }

    QString answer;
    // What counts is that an answer is kept, not what it says: an empty one is also used as it is
    // and not asked for again.
    if (record.promisesAnswer) {
        answer = *record.promisesAnswer;
    } else {
        const Drafter::TextResult asked = co_await drafter->generate(
            http, meetings::callCommitmentsInstructions(),
            Drafter::callPrompt(record, *address, coreState(model).prefs().firstName),
            AIFeature::meetingPromises);
        if (!self)
            co_return;
        if (!asked) {
            ai::aiErrorNote(model, asked.error());
            co_return;
        }
        // Kept before any card is raised: without it on disk no card is.
        std::optional<MeetingRecord> stored = files.load(record.id);
        if (!stored)
            co_return;
        stored->promisesAnswer = *asked;
        if (!files.save(*stored))
            co_return;
        answer = *asked;
    }

    // The ids build on each other: a record "abc" becomes the meeting "notes-abc" and the recap
    // "recap:notes-abc". They come from the record's id alone, so a repeated reading arrives at
    // the same ones.
    const Meeting meeting = meetingOfRecord(record);
    const QString notesID = meeting.id;
    const QString recapID = QStringLiteral("recap:") + notesID;
    // One answer holds both kinds of commitment, so it is parsed twice: PROMISE marks the user's
    // own, OWED what others promised.
    const std::vector<GranolaNotes::FoundPromise> mine =
        GranolaNotes::parseFoundPromises(answer, QStringLiteral("PROMISE"));
    const std::vector<GranolaNotes::FoundPromise> theirs =
        GranolaNotes::parseFoundPromises(answer, QStringLiteral("OWED"));
    triage::addRecapPromiseCards(model, mine, record.title, record.end, notesID, meeting.attendees, *address);
    std::vector<Loop> owed = triage::owedLoopsFromMeeting(model, theirs, record.title, record.start, record.end,
                                                          meeting.attendees, recapID, LoopSource::gmail, *address);
    // The owed loops go on only through the delivery check, which needs a Gmail client for the
    // address. Without one this list is not used further, while the recap below still gets the
    // parsed commitments.
    if (std::optional<GmailClient> gmail = triage::gmailClient(model, *address)) {
        co_await triage::checkOwedDelivery(model, std::move(owed), std::move(*gmail));
        if (!self)
            co_return;
    }
    co_await meetings::raiseMeetingRecap(model, meeting, notesID, mine, theirs, *address, {}, LoopSource::gmail);
    if (!self)
        co_return;
    scheduleSave(model);

    // Loaded once more so that only the flag changes on the newest version of the file. A record
    // deleted during the reading does not load and so is not written back.
    if (std::optional<MeetingRecord> stored = files.load(record.id)) {
        stored->promisesRead = true;
        files.save(*stored);
    }
}

QCoro::Task<> capture::readPendingNotes(AppModel& model, CallReading reading, bool recorderIdle) {
    const ModelPointer self(&model);
    // These checks come before the time of the pass is noted, so a pass turned away here does not
    // use up the 15 minutes.
    if (!meetings::meetingNotesOn(model) || !recorderIdle || ai::isAIPaused(model) || !reading.files)
        co_return;
    const Timestamp now = coreState(model).exactNow;
    std::optional<Timestamp>& last = dayState(model).lastPendingNotesRead;
    if (last && now - *last < kPendingEvery)
        co_return;
    // Noted before the first wait, so a second call during a long pass is held to the same
    // interval. After a pass at 10:00, a call at 10:14 returns at once and one at 10:15 runs.
    last = now;
    const Timestamp cutOff = now - kPendingWithin;
    for (MeetingRecord& record : reading.files->loadAll()) {
        // A missing flag counts as unread. A record that ended exactly at the cut-off is already
        // too old.
        if (record.promisesRead.value_or(false) || !(record.end > cutOff))
            continue;
        // The record is moved, as the loop is done with it, but the reading is copied because the
        // next records need it too. A record whose reading stops early does not end the pass; only
        // the loss of the model does.
        co_await readCallPromises(model, std::move(record), reading);
        if (!self)
            co_return;
    }
}

QCoro::Task<void> capture::readPendingMeetingNotes(AppModel& model) {
    // The recorder's state is taken once, at the start; a recording that begins during the pass
    // does not stop it.
    const bool idle = meetings::MeetingRecorder::shared().state().which == meetings::MeetingRecorder::State::Case::idle;
    co_await readPendingNotes(model, appCallReading(model), idle);
}

} // namespace brx
