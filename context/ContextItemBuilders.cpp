/*
 * Turns mail messages, calendar events, meeting records, meeting notes and cards into context
 * items. Each builder forms a key from a source prefix and the source's own ids, fills the fields
 * its input can supply and leaves the rest at their defaults. A card yields several items: itself,
 * then the mail thread, Slack thread or meeting notes it came from. Those are keyed exactly as the
 * direct builders key them, so both descriptions of one thing meet under one key. The functions
 * keep no state between calls, and the caller does the writing.
 */
#include "context/ContextItemBuilders.h"

#include "model/Loop.h"
#include "model/records/EmailMessage.h"
#include "model/records/Meeting.h"
#include "model/records/MeetingFindings.h"
#include "model/records/MeetingRecord.h"

#include <QSet>
#include <cmath>

namespace brx::context {

namespace {

// Makes an empty name or address count as absent, so that consumers have one case to test instead
// of two.
std::optional<QString> unlessEmpty(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

// An item of `source` under `key`, found again by the ref of `ref`.
ContextItem itemOf(ContextItem::Source source, QString key, const TextMap<std::optional<QString>>& ref) {
    ContextItem item;
    item.key = std::move(key);
    item.source = source;
    item.ref = contextRefText(ref);
    return item;
}

// Links a meeting to its related keys as their recap. Order and duplicates are kept. The card in
// cardItems links the same keys as sameThread instead.
std::vector<ContextItem::Relation> recapsOf(const TextList& related) {
    std::vector<ContextItem::Relation> relations;
    for (const QString& key : related)
        relations.push_back({ContextItem::Relation::Kind::recapOf, key});
    return relations;
}

} // namespace

// An entry without an address is dropped even when it has a name. Nothing is deduplicated here:
// someone in both To and Cc comes out twice.
std::vector<ContextParticipant> participantsFromAddresses(const std::vector<EmailAddress>& addresses) {
    std::vector<ContextParticipant> out;
    for (const EmailAddress& address : addresses)
        if (!address.email.isEmpty()) out.push_back({unlessEmpty(address.name), address.email, {}, false});
    return out;
}

// Gives one item per thread, not per message: the key holds the thread id, so account "Work" and
// thread "t1" give "gmail:work:t1" for each message of that thread. The account is lowercased
// because cardItems builds the same key from the card's own spelling.
std::optional<ContextItem> mailItem(const EmailMessage& message, const QString& account) {
    static const QSet<QString> skipped = {QStringLiteral("DRAFT"),
                                          QStringLiteral("SPAM"),
                                          QStringLiteral("TRASH"),
                                          QStringLiteral("CHAT"),
                                          QStringLiteral("CATEGORY_PROMOTIONS"),
                                          QStringLiteral("CATEGORY_SOCIAL")};
    // Without a thread id, unrelated messages of an account would all share the key
    // "gmail:<account>:". Calendar events get their items from calendarItem.
    if (message.threadId.isEmpty() || message.isCalendarInvite) return std::nullopt;
    // One skipped label is enough to drop the message, whatever other labels it has. The match is
    // exact, including case.
    for (const QString& label : message.labelIds)
        if (skipped.contains(label)) return std::nullopt;
    const QString lower = account.toLower();
    ContextItem item = itemOf(
        ContextItem::Source::gmail, QStringLiteral("gmail:") + lower + QLatin1Char(':') + message.threadId,
        {{QStringLiteral("account"), lower}, {QStringLiteral("thread"), message.threadId}});
    item.at = message.date;
    item.title = message.subject;
    item.gist = message.snippet;
    std::vector<EmailAddress> people{message.from};
    people.insert(people.end(), message.to.begin(), message.to.end());
    people.insert(people.end(), message.cc.begin(), message.cc.end());
    item.participants = participantsFromAddresses(people);
    item.keepsLatest = true;
    return item;
}

ContextItem calendarItem(const Meeting& meeting, const QString& account) {
    const QString lower = account.toLower();
    TextMap<std::optional<QString>> ref{{QStringLiteral("account"), lower},
                                        {QStringLiteral("event"), meeting.id}};
    // The link goes into the ref when the event has one, but never into the key, so a link that
    // appears later leaves the event under its old key.
    if (meeting.htmlLink) ref.emplace(QStringLiteral("link"), meeting.htmlLink->text);
    ContextItem item = itemOf(ContextItem::Source::calendar,
                              QStringLiteral("cal:") + lower + QLatin1Char(':') + meeting.id, ref);
    item.at = meeting.start;
    item.end = meeting.end;
    item.title = meeting.title;
    // Unlike mail, an attendee with a name and no address is kept; one with neither is dropped.
    for (const auto& attendee : meeting.attendees)
        if (!attendee.email.isEmpty() || !attendee.name.isEmpty())
            item.participants.push_back({unlessEmpty(attendee.name), unlessEmpty(attendee.email), {}, false});
    // The list comes from the event's whole attendee field, whereas a single message may name just
    // some of a thread's people, which is why mailItem does not set this.
    item.replacesParticipants = true;
    item.series = meeting.recurringEventId;
    return item;
}

ContextItem meetingRecordItem(const MeetingRecord& record, const TextList& related) {
    // Each summary section becomes one line: heading "Next" with points "a" and "b" gives "Next: a
    // b". A record without a summary ends up with an empty gist.
    QStringList lines;
    if (record.summary)
        for (const MeetingSummarySection& section : *record.summary)
            lines << section.heading + QStringLiteral(": ") +
                         QStringList(section.points.begin(), section.points.end()).join(QLatin1Char(' '));
    ContextItem item = itemOf(ContextItem::Source::meeting, QStringLiteral("meeting:") + record.id,
                              {{QStringLiteral("record"), record.id}});
    item.at = record.start;
    item.end = record.end;
    item.title = record.title;
    item.gist = lines.join(QLatin1Char('\n'));
    for (const MeetingPerson& person : record.attendees)
        item.participants.push_back({unlessEmpty(person.name), unlessEmpty(person.email), {}, false});
    item.replacesParticipants = true;
    // The mark is set when there is a summary text to credit; an empty gist stays unmarked.
    if (!item.gist.isEmpty()) item.brenvixWrote.rawValue = ContextItem::Texts::gist;
    item.relations = recapsOf(related);
    return item;
}

// The key arrives without its prefix and must have the form cardMeetingNotesKey returns, or the
// card's relation would point at another item. The findings supply no title here, so it stays
// unset.
ContextItem meetingNotesItem(const QString& key, const MeetingFindings& findings, const TextList& related) {
    ContextItem item = itemOf(ContextItem::Source::granola, QStringLiteral("granola:") + key,
                              {{QStringLiteral("meeting"), key}});
    item.at = findings.start;
    item.end = findings.end;
    for (const QString& attendee : findings.attendees)
        item.participants.push_back({std::nullopt, attendee, {}, false});
    item.relations = recapsOf(related);
    return item;
}

std::optional<double> strictDecimal(QStringView text) {
    qsizetype i = 0;
    if (i < text.size() && text[i] == QLatin1Char('-')) ++i;
    const qsizetype digitsFrom = i;
    while (i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'))
        ++i;
    if (i == digitsFrom) return std::nullopt;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        const qsizetype fractionFrom = ++i;
        while (i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'))
            ++i;
        if (i == fractionFrom) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    bool ok = false;
    const double value = text.toString().toDouble(&ok);
    // A long enough run of digits passes the scan and still overflows a double, so the result is
    // checked as well.
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

// A Slack card is titled by its trimmed gist, or else by a built phrase: counterpart "Ana" and
// place "#ops" give "A Slack message from Ana in #ops". With neither counterpart nor Slack record
// it reads "A Slack message in Slack".
QString cardContextTitle(const Loop& card) {
    if (card.source != Loop::Source::slack) return card.displayTitle();
    if (card.gist && !card.gist->trimmed().isEmpty()) return card.gist->trimmed();
    QString title = QStringLiteral("A Slack message");
    if (!card.counterpart.trimmed().isEmpty()) title += QStringLiteral(" from ") + card.counterpart;
    return title + QStringLiteral(" in ") + (card.slack ? card.slack->place : QStringLiteral("Slack"));
}

// Recovers the meeting notes key from a card id by removing the prefix and, for promises and owed
// items, a trailing number. "promise:standup@1700:2" gives "standup@1700".
std::optional<QString> cardMeetingNotesKey(const Loop& card) {
    if (card.source != Loop::Source::granola) return std::nullopt;
    for (const QString& prefix :
         {QStringLiteral("promise:"), QStringLiteral("owed:"), QStringLiteral("recap:")}) {
        if (!card.id.startsWith(prefix)) continue;
        QString rest = card.id.mid(prefix.size());
        // A recap id is taken whole, so digits after a last colon remain part of its key.
        if (prefix != QStringLiteral("recap:")) {
            const qsizetype colon = rest.lastIndexOf(QLatin1Char(':'));
            if (colon >= 0) {
                const QStringView tail = QStringView(rest).mid(colon + 1);
                // The tail is cut only when it is all digits: in "a:b@5" the tail "b@5" stays. An
                // empty tail passes the test too, so a closing colon is removed.
                if (std::all_of(tail.begin(), tail.end(), [](QChar c) { return c.isDigit(); }))
                    rest.truncate(colon);
            }
        }
        // The "@" separates the meeting from its time, which cardItems reads back; an id without
        // it yields no key.
        if (rest.contains(QLatin1Char('@'))) return rest;
        return std::nullopt;
    }
    return std::nullopt;
}

// The card's own item comes first in the result, followed by the items of its sources. Each source
// block below adds a relation to the card's item and may add an item to the list.
std::vector<ContextItem> cardItems(const Loop& card, const std::optional<QString>& line,
                                   const TextList& related, const CardAccounts& accounts) {
    using Texts = ContextItem::Texts;
    using Relation = ContextItem::Relation;
    std::optional<QString> slackIdentity;
    if (card.slack && card.slack->sender && accounts.slackTeam)
        slackIdentity =
            QStringLiteral("slack:") + *accounts.slackTeam + QLatin1Char(':') + *card.slack->sender;

    std::vector<ContextParticipant> people;
    // For a promise made to the user the counterpart is left out, though recap recipients are
    // still added. A Slack identity alone adds nobody: a name or an address is needed.
    if (!card.promiseForMe()) {
        const bool named = !card.counterpart.trimmed().isEmpty();
        if (named || card.counterpartEmail)
            people.push_back({named ? std::optional(card.counterpart) : std::nullopt, card.counterpartEmail,
                              slackIdentity ? TextList{*slackIdentity} : TextList{}, false});
    }
    if (card.recap)
        for (const RecapRef::Recipient& to : card.recap->to)
            people.push_back({unlessEmpty(to.name), to.email, {}, false});

    // Indexed by the numeric value of card.kind, so the words must stay in the order of that enum,
    // and a new kind needs a word here or the lookup reads past the end.
    static const char* const kindWords[] = {"reply",   "waiting", "review",  "approval", "question",
                                            "waiting", "promise", "handoff", "recap",    "reminder"};
    TextList keywords{QString::fromLatin1(kindWords[int(card.kind)]),
                      card.status == Loop::Status::done ? QStringLiteral("done") : QStringLiteral("open"),
                      card.sourceLabel()};
    if (card.resolution && !card.resolution->isEmpty()) keywords.push_back(*card.resolution);
    if (line && !line->isEmpty()) keywords.push_back(*line);
    // The resolution and the line were checked before being added; this pass catches an empty
    // source label.
    std::erase_if(keywords, [](const QString& k) { return k.isEmpty(); });

    ContextItem item = itemOf(ContextItem::Source::card, QStringLiteral("card:") + card.id,
                              {{QStringLiteral("loop"), card.id}});
    item.at = card.receivedAt;
    item.end = card.closedAt;
    item.title = cardContextTitle(card);
    item.gist = card.gist && !card.gist->trimmed().isEmpty() ? card.gist->trimmed() : card.why.trimmed();
    item.keywords = keywords;
    item.participants = people;
    // A card that names nobody leaves the flag off, so its empty list makes no claim to be the
    // full set of people.
    item.replacesParticipants = !people.empty();
    item.brenvixWrote.rawValue = card.source == Loop::Source::gmail
                                     ? Texts::gist | Texts::keywords
                                     : Texts::title | Texts::gist | Texts::keywords;
    std::vector<ContextItem> more;

    if (card.gmail) {
        // A card without an account of its own falls back to the first one. With neither, it gets
        // no mail relation and no thread item.
        const std::optional<QString> account =
            card.gmail->account ? card.gmail->account : accounts.firstAccount;
        if (account) {
            const QString lower = account->toLower();
            const QString key = QStringLiteral("gmail:") + lower + QLatin1Char(':') + card.gmail->threadId;
            item.relations.push_back({Relation::Kind::sameThread, key});
            // The relation above is kept even for an account that is not listed; only the thread
            // item is withheld, so an old card cannot bring back mail of a removed account. Having
            // no list at all lets any account through. The list must hold lowercase names.
            if (!accounts.accounts || accounts.accounts->contains(lower)) {
                ContextItem thread = itemOf(
                    ContextItem::Source::gmail, key,
                    {{QStringLiteral("account"), lower}, {QStringLiteral("thread"), card.gmail->threadId}});
                thread.at = card.receivedAt;
                thread.title = card.gmail->subject;
                // A card from another source can also carry a mail record; its preview is then not
                // used as the thread's gist.
                if (card.source == Loop::Source::gmail && card.preview) thread.gist = *card.preview;
                for (const ContextParticipant& p : people)
                    if (p.email) thread.participants.push_back({p.name, p.email, {}, false});
                std::vector<EmailAddress> copied = card.gmail->alsoTo.value_or(std::vector<EmailAddress>{});
                const std::vector<EmailAddress> cc = card.gmail->cc.value_or(std::vector<EmailAddress>{});
                copied.insert(copied.end(), cc.begin(), cc.end());
                for (ContextParticipant& p : participantsFromAddresses(copied))
                    thread.participants.push_back(std::move(p));
                thread.keepsLatest = true;
                more.push_back(std::move(thread));
            }
        }
    }

    if (card.slack && accounts.slackTeam) {
        const QString& team = *accounts.slackTeam;
        // A reply is filed under the thread it belongs to: message "20" in thread "10" uses "10",
        // so cards from one thread share a key. A message outside a thread uses its own ts.
        const QString ts = card.slack->replyThread.value_or(card.slack->ts);
        const QString key =
            QStringLiteral("slack:") + team + QLatin1Char(':') + card.slack->channel + QLatin1Char(':') + ts;
        item.relations.push_back({Relation::Kind::sameThread, key});
        ContextItem thread = itemOf(ContextItem::Source::slack, key,
                                    {{QStringLiteral("team"), team},
                                     {QStringLiteral("channel"), card.slack->channel},
                                     {QStringLiteral("ts"), ts}});
        thread.at = card.receivedAt;
        // The thread gets no fallback to the card's reason text, unlike the card's own gist, and
        // may stay empty.
        thread.gist = card.gist ? card.gist->trimmed() : QString();
        // A bare name is not enough here; the person needs an address or a Slack identity.
        for (const ContextParticipant& p : people)
            if (p.email || !p.identities.empty()) thread.participants.push_back(p);
        if (!thread.gist.isEmpty()) thread.brenvixWrote.rawValue = Texts::gist;
        thread.keepsLatest = true;
        more.push_back(std::move(thread));
    }

    // With meeting notes off, neither the relation nor the item is made, whereas the mail block
    // keeps its relation for an unlisted account.
    if (const std::optional<QString> note = accounts.meetingNotes ? cardMeetingNotesKey(card) : std::nullopt) {
        item.relations.push_back({Relation::Kind::sameThread, QStringLiteral("granola:") + *note});
        std::optional<Timestamp> time;
        // The start time is the part after the last "@", in Unix seconds: "standup@1700" gives
        // 1700. Text that is not a plain decimal leaves the time unset.
        const QStringList parts = note->split(QLatin1Char('@'), Qt::SkipEmptyParts);
        if (!parts.isEmpty())
            if (const std::optional<double> seconds = strictDecimal(parts.last()))
                time = Timestamp::fromUnixSeconds(*seconds);
        std::optional<Timestamp> end;
        if (card.recap)
            end = card.recap->meetingEnd;
        else if (card.promise && card.promise->meeting)
            end = card.promise->meetingEnd;
        ContextItem notes = itemOf(ContextItem::Source::granola, QStringLiteral("granola:") + *note,
                                   {{QStringLiteral("meeting"), *note}});
        // Prefers the start read from the key, then the meeting's end, and last the time the card
        // was received.
        notes.at = time ? *time : end ? *end : card.receivedAt;
        notes.end = end;
        notes.participants = people;
        notes.relations = recapsOf(related);
        more.push_back(std::move(notes));
    }

    for (const QString& key : related)
        item.relations.push_back({Relation::Kind::sameThread, key});
    // The card's item is handed over only now because the blocks above were still adding relations
    // to it.
    std::vector<ContextItem> out{std::move(item)};
    for (ContextItem& i : more)
        out.push_back(std::move(i));
    return out;
}

} // namespace brx::context
