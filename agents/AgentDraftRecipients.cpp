/*
 * Turns what an agent writes for a recipient into something a draft can hold: a checked e-mail
 * recipient, the Google account to send from, or a Slack conversation. E-mail entries go through
 * emailRecipient, which checks an address or hands a bare name to byName; both search a
 * RecipientBook, whose index() is meant to run once its people are set. Slack entries go through
 * slackDestination, which works on the pairs slackLookup gathered and asks for the user's channel
 * list only when those don't settle the entry. A failure comes back as a sentence for the agent.
 */
#include "agents/AgentDraftRecipients.h"

#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "model/Activity.h"
#include "model/DayTextFormat.h"
#include "model/Loop.h"
#include "model/records/FirstName.h"
#include "model/records/GoogleAccount.h"

#include <QStringList>
#include <algorithm>

namespace brx {

namespace {

const QString kOpen = QStringLiteral("\u201c");
const QString kClose = QStringLiteral("\u201d");

QString notAnAddress(const QString& address) {
    return kOpen + address + kClose + QStringLiteral(" isn't an email address.");
}

const IcuRegex& nameWithAddress() {
    static const IcuRegex re(QStringLiteral(R"re(^\s*"?([^"<]*?)"?\s*<([^<>\s]+)>\s*$)re"));
    return re;
}

// Has the shape of an address; CR, LF, "<", ">", ",", ";" and quotes never
// pass, so an address is safe in a mail header.
const IcuRegex& addressShape() {
    static const IcuRegex re(QStringLiteral(R"re(^[^\s@<>,;"]+@[^\s@<>,;"]+\.[^\s@<>,;".]+$)re"));
    return re;
}

// The text split at white space, empty pieces dropped.
QStringList words(const QString& text) {
    QStringList out;
    qsizetype start = -1;
    // Runs one step past the end so that a word touching the end is closed too; the size test
    // comes first, so text[i] isn't read there. " ann  lee" yields mid(1, 3) and mid(6, 3).
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool space = i == text.size() || text[i].isSpace();
        if (space && start >= 0) {
            out << text.mid(start, i - start);
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return out;
}

// The lower-cased name of the book's person at `i`.
QString lowerName(const agents::RecipientBook& book, std::size_t i) {
    // Falls back to lower-casing on the spot when index() hasn't covered this person, for example
    // one added after it ran.
    return i < book.lowerNames.size() ? book.lowerNames[i] : lowercased(book.people[i].name);
}

// Tries three ever looser passes, each only when the one before found nobody, so a full name beats
// a first name and a first name beats word beginnings. Only a single hit succeeds.
std::expected<AgentDraft::Recipient, QString> byName(const QString& entry, const agents::RecipientBook& book) {
    const QString query = lowercased(entry);
    std::vector<const Person*> pool;
    std::vector<std::size_t> places;
    // Only people with an address and no domain set can be named. `places` runs parallel to `pool`
    // and keeps each one's index in the book, which lowerName needs.
    for (std::size_t i = 0; i < book.people.size(); ++i)
        if (book.people[i].email && !book.people[i].domain) {
            pool.push_back(&book.people[i]);
            places.push_back(i);
        }
    std::vector<const Person*> found;
    for (std::size_t k = 0; k < pool.size(); ++k)
        if (lowerName(book, places[k]) == query) found.push_back(pool[k]);
    if (found.empty())
        for (const Person* p : pool)
            if (lowercased(firstName(p->name, *p->email)) == query) found.push_back(p);
    // Queries under three characters skip this pass, since a fragment like "an" would fit too many
    // names. Each query word must begin some word of the name, in any order: "lee an" finds "Ann
    // Lee".
    if (found.empty() && characterCount(query) >= 3) {
        const QStringList queryWords = words(query);
        for (std::size_t k = 0; k < pool.size(); ++k) {
            const Person* p = pool[k];
            const QStringList nameWords = words(lowerName(book, places[k]));
            // all_of is true for an empty list, so without this test a query with no words would
            // match everyone.
            if (nameWords.isEmpty() || queryWords.isEmpty()) continue;
            const bool all = std::all_of(queryWords.begin(), queryWords.end(), [&](const QString& q) {
                return std::any_of(nameWords.begin(), nameWords.end(),
                                   [&](const QString& w) { return w.startsWith(q); });
            });
            if (all) found.push_back(p);
        }
    }
    if (found.empty())
        return std::unexpected(QStringLiteral("Brenvix doesn't know an email address for ") + kOpen + entry + kClose +
                               QStringLiteral(". Send their address, and Brenvix will ask the user to check it."));
    // Hits are counted per entry of the book, so one name held twice with two addresses is refused
    // as ambiguous.
    if (found.size() == 1)
        return AgentDraft::Recipient{found.front()->name, lowercased(*found.front()->email), std::nullopt,
                                     std::nullopt};
    QStringList names;
    // At most four names are listed, even if more people matched.
    for (std::size_t i = 0; i < found.size() && i < 4; ++i)
        names << found[i]->name;
    return std::unexpected(QStringLiteral("More than one person Brenvix knows could be ") + kOpen + entry + kClose +
                           QStringLiteral(": ") + localeOrList(names) +
                           QStringLiteral(". Send the full name or their address."));
}

// Drops every "#" and "@" from both ends.
QString withoutMarks(const QString& text) {
    // The start < end tests end both loops on a text made only of marks: "##" becomes empty. Marks
    // inside stay, so "#a#b" becomes "a#b".
    qsizetype start = 0, end = text.size();
    auto mark = [](QChar c) { return c == u'#' || c == u'@'; };
    while (start < end && mark(text[start]))
        ++start;
    while (end > start && mark(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

SlackRef placeRef(const QString& channel, const QString& place) {
    SlackRef ref;
    ref.channel = channel;
    ref.place = place;
    return ref;
}

} // namespace

// Has to run again after `people` changes: the lookups trust a lower-cased entry wherever one
// exists at that index.
void agents::RecipientBook::index() {
    lowerNames.clear();
    lowerEmails.clear();
    lowerNames.reserve(people.size());
    lowerEmails.reserve(people.size());
    for (const Person& p : people) {
        lowerNames.push_back(lowercased(p.name));
        // A person without an address still takes a slot, so that index i means the same person in
        // all three lists.
        lowerEmails.push_back(p.email ? lowercased(*p.email) : QString());
    }
}

// A text in the "Name <address>" form is judged as an address even when the part in brackets has
// no "@"; it isn't tried as a name.
std::expected<AgentDraft::Recipient, QString> agents::emailRecipient(const QString& entry, const RecipientBook& book) {
    const QString text = entry.trimmed();
    if (text.size() > kMaxRecipientEntry) return std::unexpected(notAnAddress(text));
    QString display;
    QString address;
    // This form is tested before the plain "@" test because it contains an "@" too and would fail
    // the address shape if taken whole.
    if (const std::optional<IcuRegex::Match> m = nameWithAddress().firstMatch(text)) {
        const TextRange name = m->groups[0].value_or(TextRange{});
        const TextRange addr = m->groups[1].value_or(TextRange{});
        display = text.mid(name.start, name.end - name.start).trimmed();
        address = text.mid(addr.start, addr.end - addr.start);
    } else if (text.contains(u'@')) {
        address = text;
    } else {
        return byName(text, book);
    }
    const QString lower = lowercased(address);
    if (!addressShape().matchesWhole(lower)) return std::unexpected(notAnAddress(address));
    // The first person with this address wins, and the book's name replaces whatever name the
    // agent wrote.
    for (std::size_t i = 0; i < book.people.size(); ++i) {
        const Person& p = book.people[i];
        if (!p.email) continue;
        const QString email = i < book.lowerEmails.size() ? book.lowerEmails[i] : lowercased(*p.email);
        if (email == lower) return AgentDraft::Recipient{p.name, lower, std::nullopt, std::nullopt};
    }
    // The user's own address counts as known, so it isn't marked new and keeps the name the agent
    // gave, which may be empty.
    for (const QString& own : book.ownAddresses)
        if (lowercased(own) == lower) return AgentDraft::Recipient{display, lower, std::nullopt, std::nullopt};
    // The agent's name for an unseen address is dropped, so recipientText shows the bare address.
    // The `true` is the new mark that newAddresses collects.
    return AgentDraft::Recipient{QString(), lower, true, std::nullopt};
}

std::optional<QString> agents::draftAccount(const AgentDraft::RecipientList& to, const std::vector<Loop>& loops,
                                            const std::vector<GoogleAccount>& accounts) {
    TextSet addresses;
    for (const AgentDraft::Recipient& r : to)
        addresses.insert(r.email);
    // emailRecipient stores addresses lower-cased, so only the card's side needs it here. The
    // order of the cards decides between several matches.
    for (const Loop& loop : loops)
        if (loop.counterpartEmail && addresses.contains(lowercased(*loop.counterpartEmail)) && loop.gmail &&
            loop.gmail->account)
            return loop.gmail->account;
    if (accounts.empty()) return std::nullopt;
    return accounts.front().email;
}

// Expects the query lower-cased and without marks, and names that start with "#", because mid(1)
// drops the first character unseen: "eng" finds "#Eng". The first match wins.
std::optional<SlackRef> agents::slackChannelRef(const QString& query, const SlackPlaces& places) {
    for (const auto& [id, name] : places)
        if (lowercased(name.mid(1)) == query) return placeRef(id, name);
    return std::nullopt;
}

agents::SlackLookup agents::slackLookup(const std::vector<Loop>& loops, const std::vector<Activity>& activity) {
    SlackLookup out;
    const QString dm = QStringLiteral("Direct message");
    // Repeated pairs are kept: slackChannelRef stops at the first, and slackDestination counts
    // distinct conversations.
    for (const Loop& loop : loops)
        if (loop.slack && loop.slack->place.startsWith(u'#')) out.channels.emplace_back(loop.slack->channel, loop.slack->place);
    for (const Activity& a : activity)
        if (a.slack && a.slack->place.startsWith(u'#')) out.channels.emplace_back(a.slack->channel, a.slack->place);
    // A card made for a coding agent has the agent's display name as its counterpart (see
    // placeOnOwnCard), which is nobody to message.
    for (const Loop& loop : loops)
        if (loop.slack && loop.slack->place == dm && loop.source != LoopSource::claudeCode &&
            loop.source != LoopSource::codex && loop.source != LoopSource::cursor)
            out.directMessages.emplace_back(loop.slack->channel, loop.counterpart);
    for (const Activity& a : activity)
        if (a.slack && a.slack->place == dm && !a.count && a.source == LoopSource::slack)
            out.directMessages.emplace_back(a.slack->channel, a.counterpart);
    return out;
}

// The arguments are taken by value, so the coroutine owns them across its waits and the pointers
// in `found` stay valid. A bare name is tried as a known channel, then as a person, then in the
// user's full channel list.
QCoro::Task<std::expected<agents::SlackDestination, QString>>
agents::slackDestination(QString entry, SlackLookup lookup, SlackChannelList channels) {
    const QString text = entry.trimmed();
    const QString query = lowercased(withoutMarks(text));
    const bool person = text.startsWith(u'@');
    if (!person)
        if (std::optional<SlackRef> ref = slackChannelRef(query, lookup.channels))
            co_return SlackDestination{*ref, std::nullopt};
    // An entry with "#" ends here, found or not, so it can't turn into a direct message to a
    // person of that name.
    if (text.startsWith(u'#')) {
        SlackPlaces list;
        if (channels) list = co_await channels();
        if (std::optional<SlackRef> ref = slackChannelRef(query, list)) co_return SlackDestination{*ref, std::nullopt};
        co_return std::unexpected(QStringLiteral("The user isn't in a Slack channel called ") + text +
                                  QStringLiteral(" that Brenvix can see. Name another channel, or someone they "
                                                 "message."));
    }
    std::vector<const std::pair<QString, QString>*> found;
    for (const auto& pair : lookup.directMessages)
        if (lowercased(pair.second) == query) found.push_back(&pair);
    if (found.empty())
        for (const auto& pair : lookup.directMessages)
            if (lowercased(firstName(pair.second, QString())) == query) found.push_back(&pair);
    // One person often appears on several cards, so conversations are counted, not hits: three
    // hits that share one id are a single destination.
    TextSet conversations;
    for (const auto* pair : found)
        conversations.insert(pair->first);
    if (conversations.size() == 1)
        co_return SlackDestination{placeRef(found.front()->first, QStringLiteral("Direct message")),
                                   found.front()->second};
    if (conversations.size() > 1) {
        QStringList names;
        for (const auto* pair : found)
            if (!names.contains(pair->second)) names << pair->second;
        // Sorted so that the sentence doesn't depend on the order of the cards.
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return QString::compare(a, b) < 0; });
        co_return std::unexpected(QStringLiteral("More than one person the user messages on Slack could be ") + kOpen +
                                  text + kClose + QStringLiteral(": ") + localeOrList(names) +
                                  QStringLiteral(". Send the full name."));
    }
    // Reached only when no person matched, so the channel list isn't loaded for names that direct
    // messages already answer.
    if (!person && channels) {
        const SlackPlaces list = co_await channels();
        if (std::optional<SlackRef> ref = slackChannelRef(query, list)) co_return SlackDestination{*ref, std::nullopt};
    }
    co_return std::unexpected(QStringLiteral("Brenvix doesn't have a direct message with ") + kOpen + text + kClose +
                              QStringLiteral(" on Slack. Name a channel, or propose an email."));
}

} // namespace brx
