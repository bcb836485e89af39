// People gone quiet: the daily pass over the priority people, and the
// arithmetic of usual gaps and silences.

#include "people/GoneQuiet.h"
#include "model/OwnAddresses.h"

#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "google/GmailClient.h"
#include "google/GmailQuery.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/MomentDay.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/records/EmailMessage.h"
#include "model/records/FirstName.h"
#include "model/records/Person.h"
#include "people/WeekPeople.h"
#include "triage/Candidates.h"

#include <QPointer>
#include <QSet>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

constexpr std::size_t kMostPeople = 15;
constexpr qint64 kMessagesPerSearch = 8;
// Four distinct mail days leave three gaps, the fewest usualGap takes its middle from.
constexpr std::size_t kFewestMailDays = 4;
constexpr double kGapFactor = 2;
constexpr double kShortestSilence = 21 * Timestamp::kDaySeconds;
constexpr double kLongestSilence = 180 * Timestamp::kDaySeconds;
constexpr qsizetype kSubjectCharacters = 50;
constexpr double kCardRank = 1.5;
// The pass runs inside the sync cycle, which reads no new mail meanwhile:
// past this many seconds it makes no further request (the day stays done).
constexpr double kPassSeconds = 120;

const QString kDayMarker = QStringLiteral("quietcheck:");

// The headers the message reads ask for, no body.
const TextList& messageHeaderNames() {
    static const TextList names{QStringLiteral("Subject"), QStringLiteral("To"),         QStringLiteral("Cc"),
                                QStringLiteral("Bcc"),     QStringLiteral("Message-ID"), QStringLiteral("References")};
    return names;
}

// A message found with the person, and the address of the mailbox it is in.
struct Collected {
    EmailMessage message;
    QString account;
};

// The priority people worth a look: a person (no company domain) with an
// address that is plain enough to stand in a search as one term and is not
// the user's own; the first 15, with their addresses lowercased.
std::vector<std::pair<Person, QString>> goneQuietCandidates(const AppModel& model) {
    // Both sides of the comparison are lowercased, so an own address written in other letter case
    // is still left out.
    QSet<QString> own;
    for (const QString& address : allOwnAddresses(model))
        own.insert(lowercased(address));
    std::vector<std::pair<Person, QString>> out;
    for (const Person& person : people::priorityPersons(model)) {
        // The limit counts the people accepted, so those skipped below don't use up a place.
        if (out.size() == kMostPeople)
            break;
        if (person.domain || !person.email)
            continue;
        const QString address = lowercased(*person.email);
        if (!google::isPlainAddress(address) || own.contains(address))
            continue;
        out.emplace_back(person, address);
    }
    return out;
}

// Expects `address` already lowercased, as goneQuietCandidates gives it. A card without a
// counterpart address never matches.
bool hasOpenCardWith(const AppModel& model, const QString& address) {
    return std::ranges::any_of(coreState(model).loops(), [&](const Loop& card) {
        return card.status == Loop::Status::open && card.counterpartEmail &&
               lowercased(*card.counterpartEmail) == address;
    });
}

// The subject without one leading "Re:", "Fw:" or "Fwd:" (any case, with the
// spaces after it); not trimmed.
QString cleanedSubject(const QString& subject) {
    // Only one prefix goes: "Re: Fwd: Budget" becomes "Fwd: Budget", and a bare "Re: " becomes
    // empty, which goneQuietCard treats as having no subject.
    static const IcuRegex prefix(QStringLiteral("^(?i)(re|fwd?):\\s*"));
    const std::optional<IcuRegex::Match> match = prefix.firstMatch(subject);
    if (!match || match->range.start != 0)
        return subject;
    return subject.mid(match->range.end);
}

// Only builds the card; checkGoneQuiet adds it to the model and records its id. `silence` and
// `gap` are in seconds and appear only in the card's reason, while the choice whether to make a
// card is already taken.
Loop goneQuietCard(const AppModel& model, const Person& person, const QString& address, const QString& id,
                   const Collected& latest, double silence, double gap) {
    const Timestamp now = coreState(model).exactNow;
    const EmailMessage& message = latest.message;
    const QString subject = cleanedSubject(message.subject);
    Loop card;
    card.id = id;
    card.source = Loop::Source::gmail;
    card.kind = Loop::Kind::promise;
    card.status = Loop::Status::open;
    if (!subject.isEmpty()) {
        card.title = QStringLiteral("Check in about “") + cutText(subject, kSubjectCharacters) + QStringLiteral("”");
    } else {
        const QString first = firstName(person.name, person.email.value_or(QString()));
        card.title = QStringLiteral("Check in with ") + (first.isEmpty() ? address : first);
    }
    card.counterpart = person.name.isEmpty() ? address : person.name;
    card.counterpartEmail = address;
    card.why = QStringLiteral("Last email ") + triage::spanPhrase(silence) + QStringLiteral(" ago; usually every ") +
               triage::spanPhrase(gap);
    card.rank = kCardRank;
    card.receivedAt = now;
    card.isDemo = false;
    PromiseRef promise;
    promise.meetingEnd = now;
    promise.account = latest.account;
    // The thread, subject and reply headers are filled together or not at all, so a card that
    // names no subject carries no thread either.
    if (!subject.isEmpty()) {
        promise.threadId = message.threadId;
        promise.subject = subject;
        // A message without a Message-ID header falls back to its Gmail id, the same choice the
        // card's own id makes.
        promise.inReplyTo = message.rfcMessageId.value_or(message.id);
        promise.references = message.references;
    }
    card.promise = std::move(promise);
    return card;
}

} // namespace

// The braces are Gmail's "or": mail from the address or to it matches. The address stands unquoted
// in the search, which is why candidates must pass isPlainAddress first.
QString triage::goneQuietQuery(const QString& address) {
    return QStringLiteral("{from:") + address + QStringLiteral(" to:") + address +
           QStringLiteral("} -in:drafts -filename:ics newer_than:365d");
}

// The dates must be in ascending order, or gaps come out negative. No date or a single one gives
// an empty list.
std::vector<double> triage::dayGaps(const std::vector<Timestamp>& dates) {
    std::vector<double> gaps;
    for (std::size_t i = 1; i < dates.size(); ++i)
        gaps.push_back(dates[i] - dates[i - 1]);
    return gaps;
}

std::optional<double> triage::usualGap(const std::vector<Timestamp>& dates, const Calendar& calendar) {
    std::vector<Timestamp> days;
    // Each date is moved to the start of its day, so ten messages in one day count as one mail day
    // and a lively thread doesn't shrink the usual gap.
    for (Timestamp date : dates)
        days.push_back(todayAt(date, 0, 0, calendar));
    // Sorting comes first because unique drops only equal neighbours, and because dayGaps needs
    // ascending days.
    std::ranges::sort(days);
    days.erase(std::ranges::unique(days).begin(), days.end());
    if (days.size() < kFewestMailDays)
        return std::nullopt;
    std::vector<double> gaps = dayGaps(days);
    std::ranges::sort(gaps);
    // Mail on days 0, 7, 14 and 35 has gaps of 7, 7 and 21 days; index 3 / 2 = 1 gives 7. With an
    // even number such as 3, 5, 9 and 20, index 2 gives the upper middle, 9.
    return gaps[gaps.size() / 2];
}

QString triage::spanPhrase(double seconds) {
    // Days are rounded, but weeks and months are cut down to whole ones: 20 days read "2 weeks",
    // 62 days "8 weeks" and 63 days "2 months". The bare "day" is meant to follow "every".
    const double days = std::round(seconds / Timestamp::kDaySeconds);
    if (days < 2)
        return QStringLiteral("day");
    if (days <= 13)
        return QString::number(qint64(days)) + QStringLiteral(" days");
    if (days <= 62)
        return QString::number(qint64(days) / 7) + QStringLiteral(" weeks");
    return QString::number(qint64(days) / 30) + QStringLiteral(" months");
}

QCoro::Task<void> triage::checkGoneQuiet(AppModel& model) {
    const QString marker =
        kDayMarker + QString::number(Calendar::current().dayNumber(coreState(model).exactNow));
    // The order matters: without an account the pass leaves before marking the day, so it can
    // still run once one is connected. The marker goes in before the first co_await, so a second
    // call made while this one waits returns here.
    if (coreState(model).prefs().demoMode || sourcesState(model).processedIDs.contains(marker)) co_return;
    if (sourcesState(model).googleAccounts().empty()) co_return;
    sourcesState(model).processedIDs.insert(marker);
    scheduleSave(model);

    // The model may be gone after any co_await, so `self` is tested after each one before the
    // model or its clock is touched again.
    ModelPointer self(&model);
    Clock& clock = *envOf(model).clock;
    const double startedAt = clock.continuousNow();
    // Time is checked only before a request, so one already under way may run past the limit.
    const auto outOfTime = [&] { return clock.continuousNow() - startedAt >= kPassSeconds; };
    const QUrl base = envOf(model).endpoints.gmail;

    for (const auto& [person, address] : goneQuietCandidates(model)) {
        // Both tests need only the model, so people ruled out here cost no request.
        if (triage::hasMeetingAheadWith(model, address) || hasOpenCardWith(model, address))
            continue;
        std::vector<Collected> collected;
        // A local copy keeps the loop valid if the accounts change while a request is awaited.
        const std::vector<GoogleAccount> accounts = sourcesState(model).googleAccounts();
        for (const GoogleAccount& account : accounts) {
            if (!account.email)
                continue;
            // Leaving the whole pass drops what was collected for this person, so no card is drawn
            // from half-read mail.
            if (outOfTime())
                co_return;
            const GmailClient gmail(account.auth, base);
            auto listed = co_await gmail.listMessages(goneQuietQuery(address), kMessagesPerSearch);
            if (!self)
                co_return;
            // A failed search skips this account only; mail from the others still counts.
            if (!listed)
                continue;
            for (const GmailClient::MessageRef& ref : *listed) {
                if (outOfTime())
                    co_return;
                auto message = co_await gmail.messageHeaders(ref.id, messageHeaderNames());
                if (!self)
                    co_return;
                if (message)
                    collected.push_back(Collected{std::move(*message), *account.email});
            }
        }
        if (collected.empty())
            continue;

        // The first of the latest messages wins a tie.
        const Collected* latest = &collected.front();
        // `latest` points into `collected`, which must not grow from here on.
        std::vector<Timestamp> dates;
        for (const Collected& c : collected) {
            dates.push_back(c.message.date);
            if (c.message.date > latest->message.date)
                latest = &c;
        }
        const std::optional<double> gap = usualGap(dates, Calendar::current());
        if (!gap)
            continue;
        // The time is read again after the requests, so the silence is measured up to now and not
        // up to the start of the pass.
        const double silence = coreState(model).exactNow - latest->message.date;
        // A usual gap of 7 days doubles to 14, so the 21-day minimum applies; a gap of 30 days
        // asks for 60. A gap above 90 days asks for more than the 180-day maximum and so never
        // gives a card.
        const double threshold = std::max(kGapFactor * *gap, kShortestSilence);
        if (silence < threshold || silence > kLongestSilence)
            continue;

        // The id joins the address and the latest message, so one silence keeps the same id from
        // day to day, while newer mail followed by another silence makes a new one.
        const QString id = QLatin1String(LoopIdPrefix::quiet) + address + u':' +
                           latest->message.rfcMessageId.value_or(latest->message.id);
        RecentIDs& processed = sourcesState(model).processedIDs;
        // The handled ids are checked besides the cards, so a card that has left the list isn't
        // made again for the same message.
        if (findLoop(model, id) || processed.contains(id)) continue;
        processed.insert(id);
        addLoop(model, goneQuietCard(model, person, address, id, *latest, silence, *gap));
        scheduleSave(model);
    }
}

} // namespace brx
