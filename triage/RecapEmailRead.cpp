/*
 * Turns the recap e-mails in one Gmail account into promise cards, owed cards and a meeting recap
 * card. A run lists the recent recaps, passes over those already dealt with, fetches the others,
 * ties each to a meeting and has the AI read it. What became of an e-mail is kept in the sync
 * state under its Gmail id and under a key made from its content, and this decides what later runs
 * skip. The model can go away or change during a wait, so the run tests it again before going on.
 */
#include "triage/RecapEmailRead.h"

#include "ai/AIClients.h"
#include "ai/AIPause.h"
#include "ai/Drafter.h"
#include "connectors/GranolaNotes.h"
#include "data/DataSharing.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/HttpClient.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "google/GoogleAccounts.h"
#include "meetings/MeetingInstructions.h"
#include "meetings/MeetingRecap.h"
#include "meetings/RecapEmail.h"
#include "meetings/RecapMail.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/SyncState.h"
#include "model/records/EmailMessage.h"
#include "model/records/Meeting.h"
#include "triage/MeetingNotesScan.h"
#include "triage/RecapPromiseCards.h"
#include "triage/TheyPromised.h"
#include "triage/Triage.h"

#include <QPointer>
#include <algorithm>
#include <limits>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// Runs for one account are at least this far apart.
constexpr double kReadEvery = 900;
// After this many failed reads a recap asks the user instead.
constexpr qint64 kFailedReads = 3;

// Marks a recap read: its Gmail id, then its key.
void markRead(AppModel& model, const QString& gmailId, const QString& key) {
    // The id lets a later run skip the e-mail without fetching it. The key is known only after a
    // fetch and catches the same recap arriving under another id.
    syncState(model).recapsRead.insert(gmailId);
    syncState(model).recapsRead.insert(key);
    scheduleSave(model);
}

// The addresses a recap already reached: its sender's and its recipients'.
TextSet reachedAddresses(const EmailMessage& mail) {
    // Lowercased and without empty entries, so that one address written in two ways is held once.
    TextSet reached;
    if (!mail.from.email.isEmpty())
        reached.insert(lowercased(mail.from.email));
    for (const EmailAddresses* list : {&mail.to, &mail.cc})
        for (const EmailAddress& address : *list)
            if (!address.email.isEmpty())
                reached.insert(lowercased(address.email));
    return reached;
}

// The recent meetings a run ties its recaps to, loaded at most once, and
// the latest end among them (the lowest time when there are none).
struct RunMeetings {
    std::optional<std::vector<Meeting>> meetings;
    // The lowest time makes the first meeting to appear count as newer, for recaps that were
    // remembered while there were no meetings at all.
    Timestamp newestEnd{std::numeric_limits<double>::lowest()};
};

// False means only that the model went away during the wait. A read that finds no meetings still
// fills the list with nothing, so the run does not load it again.
QCoro::Task<bool> loadMeetings(AppModel& model, RunMeetings& run) {
    if (run.meetings)
        co_return true;
    ModelPointer self(&model);
    triage::MeetingCandidates read = co_await triage::recentMeetingsForPromiseChecks(model);
    if (!self)
        co_return false;
    run.meetings.emplace();
    for (triage::MeetingCandidate& candidate : read) {
        run.newestEnd = std::max(run.newestEnd, candidate.meeting.end);
        run.meetings->push_back(std::move(candidate.meeting));
    }
    co_return true;
}

} // namespace

void triage::addUnreadRecapCard(AppModel& model, const EmailMessage& mail, const QString& key,
                                const QString& account) {
    // The id is built from the key alone, so a second call for the same recap finds the first card
    // and adds nothing.
    const QString id = QStringLiteral("nonotes:recap:") + key;
    if (findLoop(model, id)) return;
    const QString title = meetings::cleanRecapSubject(mail.subject);
    Loop card;
    card.id = id;
    card.source = Loop::Source::gmail;
    card.kind = Loop::Kind::promise;
    card.status = Loop::Status::open;
    card.title = QStringLiteral("Note what you promised in ") + title;
    card.counterpart = QString();
    card.why = QStringLiteral("Brenvix couldn't read its recap email");
    card.rank = 1.5;
    card.receivedAt = mail.date;
    card.isDemo = false;
    GmailRef gmail;
    gmail.threadId = mail.threadId;
    gmail.messageId = mail.id;
    gmail.subject = mail.subject;
    gmail.replyTo = mail.from.email;
    gmail.account = account;
    card.gmail = std::move(gmail);
    PromiseRef promise;
    promise.meeting = title;
    // No meeting is passed in here, so the e-mail's date stands in for the meeting's end.
    promise.meetingEnd = mail.date;
    promise.account = account;
    promise.forMe = true;
    card.promise = std::move(promise);
    addLoop(model, std::move(card));
    scheduleSave(model);
}

// The client and the account are taken by value because the coroutine still uses them after its
// waits, when the caller's own may be gone. The model is a reference, which is why self is tested
// after waits.
QCoro::Task<> triage::nextStepsFromRecapEmails(AppModel& model, GmailClient gmail, QString account) {
    ModelPointer self(&model);
    if (dayState(model).granolaConnected() || !data::dataSharingAgreed(model) || ai::isAIPaused(model))
        co_return;
    const std::optional<Drafter> drafter = ai::drafter(model);
    if (!drafter)
        co_return;

    const Timestamp now = coreState(model).exactNow;
    TextMap<Timestamp>& checkedAt = syncState(model).recapsCheckedAt;
    if (const auto it = checkedAt.find(account); it != checkedAt.end() && now - it->second < kReadEvery)
        co_return;
    // Noted before the search starts, so a failed search also holds the next run back for 900
    // seconds, and a second run begun during this one's waits returns above.
    checkedAt[account] = now;

    const auto lastRead = syncState(model).recapsReadAt.find(account);
    const qint64 days = meetings::recapSearchDays(lastRead == syncState(model).recapsReadAt.end()
                                                      ? std::nullopt
                                                      : std::optional<Timestamp>(lastRead->second),
                                                  now);
    auto listed = co_await gmail.listMessages(meetings::recapSearchQuery(days), meetings::recapSearchLimit(days));
    if (!self || !listed)
        co_return;
    // Set only once a listing has succeeded. After a failed search the next run still works out
    // its days from the older time.
    syncState(model).recapsReadAt[account] = coreState(model).exactNow;

    // The remembered recaps without a meeting that left the listing are
    // forgotten (one that comes back is fetched once more).
    TextSet listedIds;
    for (const GmailClient::MessageRef& ref : *listed)
        listedIds.insert(ref.id);
    std::erase_if(syncState(model).recapsUnmatched,
                  [&](const auto& e) { return !listedIds.contains(e.first); });

    HttpClient& http = envOf(model).http ? *envOf(model).http : HttpClient::shared();
    RunMeetings run;
    for (const GmailClient::MessageRef& ref : *listed) {
        if (syncState(model).recapsRead.contains(ref.id) || !meetings::isRecapMessageId(ref.id)) continue;
        if (const auto seen = syncState(model).recapsUnmatched.find(ref.id);
            seen != syncState(model).recapsUnmatched.end()) {
            // Copied out before the wait below, during which the map may change and leave the
            // iterator invalid.
            const Timestamp seenEnd = seen->second;
            if (!co_await loadMeetings(model, run))
                co_return;
            // A recap remembered when the newest meeting ended at 3:00 PM is skipped while that is
            // still the newest end, and fetched again once one that ended at 4:00 PM is there.
            if (run.newestEnd <= seenEnd)
                continue;
        }

        auto fetched = co_await gmail.message(ref.id);
        if (!self)
            co_return;
        if (!fetched)
            continue;
        // The account may have been removed during the fetch; nothing more is read or stored for
        // it then.
        if (!google::hasGoogleAccount(model, account))
            co_return;
        const EmailMessage& mail = *fetched;
        const QString key = meetings::recapMailKey(mail);
        // The same recap was dealt with under another id. Noting this id too spares the next run
        // the fetch.
        if (syncState(model).recapsRead.contains(key)) {
            syncState(model).recapsRead.insert(ref.id);
            scheduleSave(model);
            continue;
        }

        if (!co_await loadMeetings(model, run))
            co_return;
        const std::vector<Meeting> candidates = meetings::recapCandidates(mail, *run.meetings);
        // No meeting fits yet, so the AI is not asked and the e-mail is not marked read. Storing
        // the newest end lets a later meeting bring it back.
        if (candidates.empty()) {
            syncState(model).recapsUnmatched[ref.id] = run.newestEnd;
            continue;
        }
        syncState(model).recapsUnmatched.erase(ref.id);
        const std::optional<Meeting> chosen = meetings::meetingForRecapMail(mail, candidates);
        // Meetings came into question but none was chosen. This is final, unlike having no
        // candidates: the e-mail is marked read and no card is raised.
        if (!chosen) {
            markRead(model, ref.id, key);
            continue;
        }
        const Meeting meeting = *chosen;

        const Drafter::TextResult answer = co_await drafter->generate(
            http, meetings::recapEmailInstructions(),
            Drafter::recapEmailPrompt(mail, account, coreState(model).prefs().firstName),
            AIFeature::recapPromises);
        if (!self)
            co_return;
        if (!answer) {
            ai::aiErrorNote(model, answer.error());
            // Must come before the count below: an outage or a pause says nothing about this
            // e-mail and must not use up one of its three tries.
            if (Triage::isServiceUnavailable(answer.error()) || ai::isAIPaused(model))
                co_return;
            // Counted by key, so copies under different ids share the count. The first and second
            // failures leave the e-mail unread for a later run; the third marks it read and raises
            // the card.
            const qint64 failures = ++syncState(model).recapFailures[key];
            if (failures < kFailedReads)
                continue;
            markRead(model, ref.id, key);
            addUnreadRecapCard(model, mail, key, account);
            continue;
        }
        // Both were tested before the request but may have changed while it ran. The answer is
        // dropped and the e-mail stays unmarked.
        if (!google::hasGoogleAccount(model, account) || dayState(model).granolaConnected()) co_return;

        // Marked before the cards are made and before the waits below, so a run cut short there
        // does not lead to the e-mail being read a second time.
        markRead(model, ref.id, key);
        // The one answer is parsed twice, by label: what the user promised, then what others owe
        // the user.
        const std::vector<GranolaNotes::FoundPromise> mine =
            GranolaNotes::parseFoundPromises(*answer, QStringLiteral("PROMISE"));
        const std::vector<GranolaNotes::FoundPromise> theirs =
            GranolaNotes::parseFoundPromises(*answer, QStringLiteral("OWED"));
        addRecapPromiseCards(model, mine, meeting.title, meeting.end, key, meeting.attendees, account);
        std::vector<Loop> owed =
            owedLoopsFromMeeting(model, theirs, meeting.title, meeting.start, meeting.end, meeting.attendees,
                                 QStringLiteral("recap:") + key, LoopSource::gmail, account);
        // The owed cards are handed over here and are not added by this loop itself, while the
        // user's own promises became cards just above.
        co_await checkOwedDelivery(model, std::move(owed), gmail);
        if (!self)
            co_return;
        // An answer with neither kind of promise raises no recap card, though the e-mail stays
        // marked as read.
        if (!mine.empty() || !theirs.empty()) {
            co_await meetings::raiseMeetingRecap(model, meeting, meetingCheckKey(meeting), mine, theirs, account,
                                                 reachedAddresses(mail), LoopSource::gmail);
            if (!self)
                co_return;
        }
        scheduleSave(model);
    }
}

} // namespace brx
