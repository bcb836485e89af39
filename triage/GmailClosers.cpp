/*
 * Turns what is found in Gmail into changes on cards: archived mail, snoozed threads, bounces and
 * automatic replies. The archive part hangs on the archiveClosesCards setting, which has three
 * states: unset queues the card in archivedAsking, yes closes it, no leaves it alone.
 * archivedAskLoops filters that queue afresh at each call, archivedAskText words the question from
 * it, and answerArchivedAsk settles queue and setting together. bouncedAddress, waitedOnAddresses
 * and awayUntil only read, while noteBounce and noteAutoReply write to the card and skip what is
 * noted already.
 */
#include "triage/GmailClosers.h"

#include "data/ActivityLog.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "google/MailReads.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/ArchivedAsk.h"
#include "model/records/DeadlinePhrases.h"
#include "model/records/DueDates.h"
#include "model/records/EmailMessage.h"
#include "platform/DateDetector.h"
#include "state/Preferences.h"
#include "triage/Answers.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// In seconds: 86,400 for a day, 1,209,600 for the fortnight that caps a snooze and 5,184,000 for
// the 60 days within which a return date counts.
constexpr double kDay = 86400;
constexpr double kFortnight = 14 * kDay;
constexpr double kAwayHorizon = 60 * kDay;
// The dismissal reason "sweep" of the usage report (triage/Answers.h).
constexpr qint64 kSweep = 4;
// A bounce names the address near its top; the rest is the returned mail.
constexpr qsizetype kBounceScanLength = 20000;

const QString& archivedText() {
    static const QString text = QStringLiteral("Archived in Gmail");
    return text;
}

// A snooze that ends exactly at `now` counts as over.
bool snoozedAhead(const Loop& card, Timestamp now) { return card.snoozedUntil && *card.snoozedUntil > now; }

// Spaces and tabs off both ends.
QString trimmedOfBlanks(QStringView s) {
    // A string of nothing but blanks ends with `from` equal to `to` and gives an empty string.
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && (s[from] == u' ' || s[from] == u'\t'))
        ++from;
    while (to > from && (s[to - 1] == u' ' || s[to - 1] == u'\t'))
        --to;
    return s.sliced(from, to - from).toString();
}

// The local day's first moment of `t` in the calendar's zone.
Timestamp startOfDay(Timestamp t, const Calendar& calendar) {
    // Goes through the calendar date instead of subtracting hours: where a clock change skips
    // midnight, Qt's startOfDay gives the first moment that exists.
    const QDateTime local =
        QDateTime::fromMSecsSinceEpoch(qint64(t.unixSeconds() * 1000.0), calendar.timeZone);
    return Timestamp::fromUnixSeconds(double(local.date().startOfDay(calendar.timeZone).toSecsSinceEpoch()));
}

} // namespace

void triage::noteArchivedInGmail(AppModel& model, const QString& id) {
    const Loop* card = findLoop(model, id);
    if (!card || !card->gmail || snoozedAhead(*card, coreState(model).exactNow)) return;
    const std::optional<bool> closes = coreState(model).prefs().archiveClosesCards;
    if (!closes) {
        const QString messageId = card->gmail->messageId;
        const std::vector<ArchivedAsk>& asking = sourcesState(model).archivedAsking();
        // The same archived message may be reported more than once; one entry per card keeps the
        // count in the question right.
        if (std::ranges::none_of(asking, [&](const ArchivedAsk& a) { return a.id == id; }))
            sourcesState(model).mutateArchivedAsking([&](std::vector<ArchivedAsk>& all) {
                all.push_back(ArchivedAsk{id, messageId});
            });
        return;
    }
    if (*closes)
        google::closeOnItsOwn(model, id, archivedText(), google::kDistantPast, std::nullopt);
}

// Filtering on reading lets a queued card that was since closed, snoozed or moved to another
// message drop out without its entry being removed. The result holds copies, which
// answerArchivedAsk needs for Undo.
std::vector<Loop> triage::archivedAskLoops(const AppModel& model) {
    std::vector<Loop> cards;
    const Timestamp now = coreState(model).exactNow;
    for (const ArchivedAsk& ask : sourcesState(model).archivedAsking()) {
        const auto& loops = coreState(model).loops();
        const auto it = std::ranges::find_if(loops, [&](const Loop& l) {
            return l.id == ask.id && l.status == Loop::Status::open && !snoozedAhead(l, now) && l.gmail &&
                   l.gmail->messageId == ask.messageId;
        });
        if (it != loops.end())
            cards.push_back(*it);
    }
    return cards;
}

std::optional<QString> triage::archivedAskText(const AppModel& model) {
    const std::vector<Loop> cards = archivedAskLoops(model);
    if (cards.empty())
        return std::nullopt;
    // Leading spaces do no harm: " Ann Lee" gives "Ann". A counterpart of only spaces has no parts
    // and is used as it is. Three cards make `more` " and 2 more".
    const QString& counterpart = cards.front().counterpart;
    const QStringList parts = counterpart.split(u' ', Qt::SkipEmptyParts);
    const QString name = parts.isEmpty() ? counterpart : parts.front();
    const QString more =
        cards.size() >= 2 ? QStringLiteral(" and %1 more").arg(qsizetype(cards.size()) - 1) : QString();
    return QStringLiteral("You archived ") + name + QStringLiteral("\u2019s email") + more +
           QStringLiteral(" in Gmail. Close cards for emails you archive?");
}

// The order matters: the cards are gathered before the queue they are read from is emptied, and
// before they are closed, so the copies keep their open state for Undo. A no gathers none and ends
// after storing the setting and clearing the queue.
void triage::answerArchivedAsk(AppModel& model, bool closes) {
    const std::vector<Loop> cards = closes ? archivedAskLoops(model) : std::vector<Loop>{};
    coreState(model).mutatePrefs([&](Preferences& p) { p.archiveClosesCards = closes; });
    savePrefs(model);
    sourcesState(model).setArchivedAsking({});
    if (cards.empty())
        return;
    // Closed without an undo or a toast of their own, since the single toast below carries them
    // all in `undoAlso`.
    for (const Loop& card : cards)
        closeLoop(model, card.id, archivedText(), /*undoable=*/false, /*toast=*/false);
    const QString text = cards.size() == 1
                             ? QStringLiteral("Closed: archived in Gmail")
                             : QStringLiteral("Closed ") + QString::number(cards.size()) + QStringLiteral(" archived in Gmail");
    Toast toast = Toast::plain(text, coreState(model).exactNow);
    toast.undoAlso = cards;
    showToast(model, std::move(toast));
    list::logOnShownToast(model, data::recordGroupActivity(model, Activity::Kind::dismissed, cards,
                                                           QStringLiteral("Emails archived in Gmail"), std::nullopt,
                                                           kSweep));
}

// With entries queued the switch counts as the answer. Storing the setting alone would leave the
// queue filled, and archivedAskText, which does not look at the setting, would go on asking.
void triage::setArchiveClosesCards(AppModel& model, bool closes) {
    if (!sourcesState(model).archivedAsking().empty()) {
        answerArchivedAsk(model, closes);
        return;
    }
    coreState(model).mutatePrefs([&](Preferences& p) { p.archiveClosesCards = closes; });
    savePrefs(model);
}

// An empty set means nothing is snoozed, none means the read failed; taking the second for the
// first would make snoozed threads look unsnoozed. Several messages of one thread give one entry.
QCoro::Task<std::optional<TextSet>> triage::snoozedInGmail(GmailClient client) {
    const QString query = QStringLiteral("is:snoozed");
    GmailClient::Result<std::vector<GmailClient::MessageRef>> refs = co_await client.listMessages(query, 500);
    if (!refs)
        co_return std::nullopt;
    TextSet threads;
    for (const GmailClient::MessageRef& ref : *refs)
        threads.insert(ref.threadId);
    co_return threads;
}

std::optional<QString> triage::bouncedAddress(const EmailMessage& failure) {
    // A match never starts inside a run of address characters unless the
    // search starts there: every start within one run reaches the same "@"
    // and fares the same, so trying each of them again only costs time
    // (quadratic on a long run). Each search below starts where the last
    // match ended, where the look-behind sees nothing.
    static const IcuRegex address(
        QStringLiteral("(?<![A-Za-z0-9._%+\\-])[A-Za-z0-9._%+\\-]++@[A-Za-z0-9.\\-]+\\.[A-Za-z]{2,}"));
    const QString& whole = failure.body.isEmpty() ? failure.snippet : failure.body;
    QStringView text = QStringView(whole).left(kBounceScanLength);
    // The cut counts UTF-16 units and can split a surrogate pair, so a lone first half at the end
    // is dropped.
    if (text.size() == kBounceScanLength && text.back().isHighSurrogate())
        text.chop(1);
    qsizetype from = 0;
    while (from < text.size()) {
        const std::optional<IcuRegex::Match> match = address.firstMatch(text.sliced(from));
        if (!match)
            return std::nullopt;
        // The match counts from the slice, so `from` is added back. Lowercasing first lets the
        // prefix tests below catch "MAILER-DAEMON@" too.
        const QString found =
            lowercased(text.sliced(from + match->range.start, match->range.end - match->range.start).toString());
        if (!found.startsWith(u"mailer-daemon") && !found.startsWith(u"postmaster"))
            return found;
        from += match->range.end;
    }
    return std::nullopt;
}

TextSet triage::waitedOnAddresses(const Loop& card) {
    TextSet addresses;
    if (card.counterpartEmail)
        addresses.insert(lowercased(*card.counterpartEmail));
    if (card.gmail)
        for (const QString& piece : card.gmail->replyTo.split(u',', Qt::SkipEmptyParts))
            addresses.insert(lowercased(trimmedOfBlanks(piece)));
    addresses.erase(QString());
    return addresses;
}

std::optional<Timestamp> triage::awayUntil(const EmailMessage& reply, const Calendar& calendar) {
    // Longer forms stand before shorter ones: with "back" first, "back on monday" would lose only
    // "back " and keep "on monday".
    static const IcuRegex lead(QStringLiteral(
        "^(until|till|til|through|thru|back on|back|returning on|returning|return on|return|on)\\s+"));
    const QString text =
        reply.subject + u'\n' + (reply.body.isEmpty() ? reply.snippet : reply.body);
    const Timestamp dayStart = startOfDay(reply.date, calendar);
    const Timestamp horizon = reply.date + kAwayHorizon;
    std::optional<Timestamp> earliest;
    // detectDates finds where a date stands and parseDueDate reads it once the lead word is off.
    // Both count from the reply's date, so "tomorrow" keeps its meaning when the mail is read days
    // later.
    for (const DetectedDate& found : detectDates(text, reply.date, calendar.timeZone, QLocale())) {
        QString words = lowercased(text.mid(found.start, found.length));
        if (const std::optional<IcuRegex::Match> m = lead.firstMatch(words))
            words.remove(m->range.start, m->range.end - m->range.start);
        const std::optional<Timestamp> date = parseDueDate(QStringView(words), reply.date, calendar);
        // Both ends of the window are exclusive. Of several dates inside it the earliest wins,
        // whatever their order in the text.
        if (date && *date > dayStart && *date < horizon && (!earliest || *date < *earliest))
            earliest = date;
    }
    return earliest;
}

void triage::noteBounce(AppModel& model, const QString& id, const QString& address) {
    const Loop* card = findLoop(model, id);
    if (!card || card->bouncedFrom)
        return;
    list::markBounced(model, id, address);
}

void triage::noteAutoReply(AppModel& model, const QString& id, const EmailMessage& reply) {
    const Loop* card = findLoop(model, id);
    // Going on for a reply already noted would snooze again a card the user has since brought
    // back.
    if (!card || card->autoReplyAt == reply.date)
        return;
    const Calendar calendar = Calendar::current();
    const std::optional<Timestamp> back = awayUntil(reply, calendar);
    // With no date, a reply on the 3rd gives 9:00 on the 5th. A return stated 30 days out is kept
    // whole in `awayUntil`, but the snooze ends 14 days after the reply, at the reply's own time
    // of day.
    const Timestamp followUp = back ? std::min(nextMorningAtNine(*back, calendar), reply.date + kFortnight)
                                    : nextMorningAtNine(reply.date + kDay, calendar);
    const Timestamp at = reply.date;
    changeLoop(model, id, [&](Loop& l) {
        l.autoReplyAt = at;
        l.awayUntil = back;
        // A card without a snooze counts as snoozed to the distant past, so it takes any follow-up
        // time, while a later snooze stays.
        if (followUp >= l.snoozedUntil.value_or(google::kDistantPast))
            l.snoozedUntil = followUp;
        l.setAsideForThem.reset();
    });
}

} // namespace brx
