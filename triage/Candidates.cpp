/*
 * Finds hiring interviews that have ended and keeps one open card per candidate, reminding the
 * user to tell them the outcome. checkCandidates drives it in two halves: a calendar scan every
 * few hours that raises or moves cards, then a check once a day that closes cards whose candidate
 * has a further meeting or has been written to. Cards start snoozed until a few working days after
 * the interview. The processed ids are shared by both halves: they keep a meeting from being
 * raised twice and mark the day's check as done. Every wait is followed by a test that the model
 * still exists.
 */
#include "triage/Candidates.h"
#include "model/OwnAddresses.h"

#include "foundation/APIError.h"
#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "google/CalendarClient.h"
#include "google/GmailClient.h"
#include "google/GmailQuery.h"
#include "google/MailReads.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/MomentDay.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/DueDates.h"
#include "model/records/FirstName.h"
#include "model/records/Meeting.h"
#include "slack/SlackColleagues.h"
#include "triage/AnsweredElsewhere.h"

#include <QCryptographicHash>
#include <QLocale>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <string_view>
#include <vector>

namespace brx {

namespace {

constexpr double kCandidateScanEvery = 4 * 3600;
// Far longer than the time between scans, so a meeting missed by one failed read is still in range
// of the next ones; the overlap does no harm because handled meetings are remembered by id.
constexpr double kCandidateLookBack = 4 * Timestamp::kDaySeconds;
constexpr int kWorkingDaysUntilCheck = 3;
constexpr double kCandidateRank = 1.5;

// The sending domains of applicant-tracking and interview-scheduling tools:
// an attendee at one of them marks the meeting as a hiring interview and is
// never the candidate. Kept sorted (searched by halves); Lever sends from two.
constexpr std::array<std::string_view, 7> kRecruitingDomains{
    "ashbyhq.com", "gem.com", "goodtime.io", "greenhouse.io", "hire.lever.co", "lever.co", "workablemail.com",
};
static_assert(std::ranges::is_sorted(kRecruitingDomains));

// The whole domain has to match, so a subdomain needs its own entry, as hire.lever.co has beside
// lever.co. The search by halves relies on the sorted order asserted above.
bool isRecruitingAddress(QStringView address) {
    const QByteArray domain = addressDomain(address).toUtf8();
    return std::ranges::binary_search(kRecruitingDomains, std::string_view(domain.constData(), size_t(domain.size())));
}

// Matches whole words anywhere in the title: "Phone screen: Ann" counts, "Interviewer training"
// does not.
const IcuRegex& interviewTitle() {
    static const IcuRegex re(QStringLiteral(
        "(?i)\\b(interview|interviews|phone screen|screening call|tech(nical)? screen|final round|hiring manager)\\b"));
    return re;
}

// Overrules the pattern above: "Customer interview with Ann" matches both and is therefore not
// hiring. The two words must be next to each other, so "Customer success interview" is not
// excluded.
const IcuRegex& notHiringTitle() {
    static const IcuRegex re(
        QStringLiteral("(?i)\\b(customer|user|users|discovery|feedback|usability|research|press|media|investor|"
                       "founder)\\s+(interview|interviews|call|session)\\b|\\bpodcast\\b"));
    return re;
}

QSet<QString> candidateOwnAddresses(const AppModel& model) {
    QSet<QString> own;
    for (const QString& address : allOwnAddresses(model))
        own.insert(lowercased(address));
    return own;
}

QString interviewedWhy(Timestamp end) {
    return QStringLiteral("Interviewed ") +
           zonedSkeletonText(end, QStringLiteral("EEEMMMd"), QLocale(), Calendar::current().timeZone) +
           QStringLiteral(" · no email since");
}

// The meeting's end is kept in the promise because the daily check searches for mail sent after
// that moment; a card without a promise is skipped there. A candidate without a name is "them" in
// the title and appears under their address.
Loop newCandidateCard(const AppModel& model, const Meeting& meeting, const Meeting::Attendee& candidate,
                      const QString& id, const QString& account, const QString& why) {
    const QString address = lowercased(candidate.email);
    Loop card;
    card.id = id;
    card.source = Loop::Source::gmail;
    card.kind = Loop::Kind::promise;
    card.status = Loop::Status::open;
    const QString first = candidate.name.isEmpty() ? QStringLiteral("them") : firstName(candidate.name, candidate.email);
    card.title = QStringLiteral("Let ") + first + QStringLiteral(" know where things stand");
    card.counterpart = candidate.name.isEmpty() ? address : candidate.name;
    card.counterpartEmail = address;
    card.why = why;
    card.rank = kCandidateRank;
    card.receivedAt = coreState(model).exactNow;
    card.snoozedUntil = triage::candidateCheckDate(model, meeting.end);
    PromiseRef promise;
    promise.meeting = meeting.title;
    promise.meetingEnd = meeting.end;
    promise.account = account;
    card.promise = std::move(promise);
    return card;
}

// Whether the user wrote to `address` after `since` from any account, by a
// search of each account's sent mail in turn; a failed search finds nothing.
QCoro::Task<bool> wroteToCandidateSince(AppModel& model, QString address, Timestamp since) {
    ModelPointer self(&model);
    // A copy, since the account list may change while a search is awaited.
    const std::vector<GoogleAccount> accounts = sourcesState(model).googleAccounts();
    const QUrl base = envOf(model).endpoints.gmail;
    const QString query = QStringLiteral("in:sent to:") + address + QStringLiteral(" after:") +
                          QString::number(google::wholeUnixSeconds(since));
    for (const GoogleAccount& account : accounts) {
        const GmailClient gmail(account.auth, base);
        // One hit settles the question, so no more than one message is asked for.
        auto found = co_await gmail.listMessages(query, 1);
        if (!self)
            co_return false;
        if (found && !found->empty())
            co_return true;
    }
    co_return false;
}

bool isOpenCandidateCard(const Loop& card) {
    return hasIdPrefix(card.id, LoopIdPrefix::candidate) && card.status == Loop::Status::open;
}

} // namespace

// The address must already be in lower case. Any meeting with that person counts, not just
// interviews, but only one in the loaded lists that has yet to start; one under way does not.
bool triage::hasMeetingAheadWith(const AppModel& model, const QString& address) {
    const Timestamp now = coreState(model).exactNow;
    for (const std::vector<Meeting>* list : {&dayState(model).weekMeetings(), &coreState(model).meetings()})
        for (const Meeting& meeting : *list)
            if (meeting.start > now && std::ranges::any_of(meeting.attendees, [&](const Meeting::Attendee& a) {
                    return lowercased(a.email) == address;
                }))
                return true;
    return false;
}

// No value means the read failed, while an empty list means that no meeting ended in the span. The
// model is used only before the wait, so the task does not need it afterwards.
QCoro::Task<std::optional<std::vector<Meeting>>> triage::meetingsEnded(AppModel& model, GoogleAccount account,
                                                                       Timestamp after, Timestamp until) {
    const std::shared_ptr<CalendarClient> client = calendarClient(model, account);
    std::expected<std::vector<Meeting>, RequestError> ended = co_await client->meetingsEnded(after, until);
    if (!ended)
        co_return std::nullopt;
    co_return std::move(*ended);
}

// The same address and meeting give the same id on every scan and from every account, which is
// what stops duplicates. The address must come in lower case, or the id would differ. The first 8
// bytes of the digest give 16 hex digits.
QString triage::candidateCardID(const QString& address, const QString& meetingID) {
    const QByteArray digest =
        QCryptographicHash::hash((address + u'|' + meetingID).toUtf8(), QCryptographicHash::Sha256);
    return QLatin1String(LoopIdPrefix::candidate) + QString::fromLatin1(digest.first(8).toHex());
}

// Returns the one outside person in a hiring interview, or nothing when that is in doubt. The
// meeting must look like hiring by its title or by a recruiting tool's address, and must not carry
// a title of the other kind, which wins even when such an address is present.
std::optional<Meeting::Attendee> triage::candidateAttendee(const AppModel& model, const Meeting& meeting) {
    if (meeting.isTentative)
        return std::nullopt;
    const bool hiring = interviewTitle().search(meeting.title) ||
                        std::ranges::any_of(meeting.attendees, [](const Meeting::Attendee& a) {
                            return isRecruitingAddress(a.email);
                        });
    if (!hiring || notHiringTitle().search(meeting.title))
        return std::nullopt;
    const QSet<QString> own = candidateOwnAddresses(model);
    // A meeting someone else organized needs a colleague besides the user. Without this, the
    // user's own job interview at another company would make the interviewer a candidate.
    if (!meeting.organizedByMe && std::ranges::none_of(meeting.attendees, [&](const Meeting::Attendee& a) {
            const QString address = lowercased(a.email);
            return !own.contains(address) && slack::isColleagueAddress(model, address);
        }))
        return std::nullopt;
    std::optional<Meeting::Attendee> candidate;
    for (const Meeting::Attendee& a : meeting.attendees) {
        const QString address = lowercased(a.email);
        if (own.contains(address) || slack::isColleagueAddress(model, address) || isRecruitingAddress(address) ||
            isResourceAddress(address) || isNoReplyAddress(address))
            continue;
        // A second outsider makes the choice ambiguous, so there is no card at all. With the user,
        // a colleague, a meeting room and Ann invited, Ann is returned; add Bob and nobody is.
        if (candidate)
            return std::nullopt;
        candidate = a;
    }
    return candidate;
}

// Steps one working day at a time from the interview's end, then takes the user's morning time on
// that day. With a Monday to Friday week, a Tuesday interview gives Friday, and a Thursday one
// gives the next Tuesday.
Timestamp triage::candidateCheckDate(const AppModel& model, Timestamp end) {
    const Calendar calendar = Calendar::current();
    Timestamp day = end;
    for (int counted = 0; counted < kWorkingDaysUntilCheck; ++counted)
        day = nextWorkDay(day, calendar);
    const Preferences& prefs = coreState(model).prefs();
    return todayAt(day, prefs.morningHour, prefs.morningMinute, calendar);
}

// Moves an open card on to a later interview with the same person. Its id stays that of the first
// meeting, and the new check date snoozes it again even if it was already showing.
void triage::updateCandidateCard(const AppModel& model, Loop& card, const Meeting& meeting, const QString& account,
                                 const QString& why) {
    card.why = why;
    if (card.promise) {
        card.promise->meeting = meeting.title;
        card.promise->meetingEnd = meeting.end;
        card.promise->account = account;
    }
    card.snoozedUntil = triage::candidateCheckDate(model, meeting.end);
    card.setAsideForThem = std::nullopt;
}

void triage::raiseCandidateCard(AppModel& model, const Meeting& meeting, const QString& account) {
    if (meeting.id.startsWith(QLatin1String("demo-")))
        return;
    const std::optional<Meeting::Attendee> candidate = candidateAttendee(model, meeting);
    if (!candidate)
        return;
    const QString address = lowercased(candidate->email);
    const QString id = candidateCardID(address, meeting.id);
    // A card in any state ends it here, so a closed card is not raised again for the same meeting.
    if (findLoop(model, id)) return;
    RecentIDs& processed = sourcesState(model).processedIDs;
    if (processed.contains(id))
        return;
    // Marked before the remaining tests, so the decision for this meeting is final: if it is
    // passed over because another meeting is ahead, it raises no card later, even when that other
    // meeting is cancelled.
    processed.insert(id);
    scheduleSave(model);
    if (triage::hasMeetingAheadWith(model, address))
        return;
    const QString why = interviewedWhy(meeting.end);
    for (const Loop& card : coreState(model).loops()) {
        if (!isOpenCandidateCard(card) || !card.counterpartEmail || lowercased(*card.counterpartEmail) != address)
            continue;
        // With rounds on Monday and Wednesday, Monday's card moves to Wednesday; if Wednesday's
        // was raised first, Monday changes nothing. A card without a promise counts as older than
        // any meeting.
        const Timestamp shownEnd = card.promise ? card.promise->meetingEnd : google::kDistantPast;
        if (shownEnd < meeting.end)
            changeLoop(model, card.id,
                       [&](Loop& l) { updateCandidateCard(model, l, meeting, account, why); });
        // Leaves in both cases: the candidate already has an open card, and the list being walked
        // may just have changed.
        return;
    }
    addLoop(model, newCandidateCard(model, meeting, *candidate, id, account, why));
}

// Not a coroutine itself: it passes on the other overload's task, which holds the reader by value
// for as long as it runs.
QCoro::Task<void> triage::checkCandidates(AppModel& model) {
    // The check calls the read only while the model is there.
    return checkCandidates(model, [&model](const GoogleAccount& account, Timestamp after, Timestamp until) {
        return meetingsEnded(model, account, after, until);
    });
}

QCoro::Task<void> triage::checkCandidates(AppModel& model, EndedMeetingsRead readEnded) {
    if (coreState(model).prefs().demoMode || sourcesState(model).googleAccounts().empty()) co_return;
    ModelPointer self(&model);

    const Timestamp scanAt = coreState(model).exactNow;
    const Timestamp lookedAt = dayState(model).candidatesLookedAt.value_or(google::kDistantPast);
    if (scanAt - lookedAt >= kCandidateScanEvery) {
        // Set before the first wait, so a call that comes in meanwhile does not scan as well. It
        // stands even when reads fail, which leaves the retry to the next scan.
        dayState(model).candidatesLookedAt = scanAt;
        const std::vector<GoogleAccount> accounts = sourcesState(model).googleAccounts();
        for (const GoogleAccount& account : accounts) {
            if (!account.email)
                continue;
            // Read again for each account, as time has passed while the previous one was awaited.
            const Timestamp now = coreState(model).exactNow;
            std::optional<std::vector<Meeting>> ended = co_await readEnded(account, now - kCandidateLookBack, now);
            if (!self)
                co_return;
            // One account's failure does not keep the others from being read.
            if (!ended)
                continue;
            for (const Meeting& meeting : *ended)
                raiseCandidateCard(model, meeting, *account.email);
        }
    }

    const QString marker = QStringLiteral("candidatecheck:") +
                           QString::number(Calendar::current().dayNumber(coreState(model).exactNow));
    if (sourcesState(model).processedIDs.contains(marker)) co_return;
    // Also set before any wait, so overlapping calls do not check twice. A search that fails today
    // is not repeated until another day's check, and its card stays open until then.
    sourcesState(model).processedIDs.insert(marker);
    scheduleSave(model);

    // A copy, because cards are closed and other code may run during the waits in this loop.
    // Snoozed cards are included, so one can close before it has ever been shown.
    const std::vector<Loop> cards = coreState(model).loops();
    for (const Loop& card : cards) {
        if (!isOpenCandidateCard(card) || !card.counterpartEmail || !card.promise)
            continue;
        // The copy may be out of date by now: a card closed during an earlier wait must not be
        // closed a second time.
        const Loop* current = findLoop(model, card.id);
        if (!current || current->status != Loop::Status::open)
            continue;
        const QString address = lowercased(*card.counterpartEmail);
        const QString first = firstName(card.counterpart, QString());
        // Tested before the mail search because it needs only what is already loaded.
        if (triage::hasMeetingAheadWith(model, address)) {
            google::closeOnItsOwn(model, card.id, first + QStringLiteral("'s next round is booked"), std::nullopt,
                                  std::nullopt);
            continue;
        }
        // An address that is not one search term could widen the search and
        // close the card over mail to someone else: such a card stays open.
        if (!google::isPlainAddress(address))
            continue;
        const bool wrote = co_await wroteToCandidateSince(model, address, card.promise->meetingEnd);
        if (!self)
            co_return;
        if (wrote)
            google::closeOnItsOwn(model, card.id, QStringLiteral("You wrote to ") + first, std::nullopt,
                                  std::nullopt);
    }
}

} // namespace brx
