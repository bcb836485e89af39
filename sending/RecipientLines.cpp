/*
 * Writes the texts that say who a mail goes to: the line on the card, its tooltip, the rows of a
 * follow-up with copies, and the confirmation after sending. They draw on the same recipient lists
 * but differ in detail: the line and the confirmation prefer short names, while the tooltip gives
 * addresses. When a reply's destination leaves the counterpart's domain, the line changes to
 * addresses, so that a familiar name can't hide where the mail goes. The order of the early
 * returns matters throughout, since each special case has to be caught before the general wording.
 */
#include "sending/RecipientLines.h"

#include "ai/DraftingBlocks.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "model/CardNames.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/LoopProperties.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/records/AddressList.h"
#include "model/records/FirstName.h"
#include "model/records/RecipientName.h"
#include "triage/Intros.h"
#include "triage/ReplyRecipients.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace brx {

namespace {

// Leaves nothing out and adds no "and"; an empty list gives an empty string.
QString commaJoined(const TextList& items) {
    QString out;
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i ? QStringLiteral(", ") : QString()) + items[i];
    return out;
}

QString localeAndList(const TextList& items) { return drafting::andList(items, QLocale()); }

// True for a name that names a person rather than repeating the address.
bool isPersonName(const QString& name, const QString& address) {
    // Any "@" rules a name out, so an address other than the person's own, put in the name field,
    // isn't taken for a name either.
    return !name.isEmpty() && !name.contains(QLatin1Char('@')) && !equalsIgnoringCase(name, address);
}

// "A, B and <n> <others>" for four or more items.
QString firstTwoAndCount(const TextList& items, const QString& others) {
    // Reads items[0] and items[1] unchecked, so callers test the size first. Five items, Ann, Bo,
    // Cy, Di and Ed, give "Ann, Bo and 3 more", with the number written in the default locale.
    return items[0] + QStringLiteral(", ") + items[1] + QStringLiteral(" and ") +
           QLocale().toString(qlonglong(items.size() - 2)) + u' ' + others;
}

// Wraps the text in the Unicode left-to-right isolate and its closing mark, so right-to-left
// characters inside it can't reorder the text around it.
QString isolated(const QString& text) { return QChar(0x2066) + text + QChar(0x2069); }

bool isCounterpartAddress(const Loop& loop, const QString& address) {
    return equalsIgnoringCase(address, loop.counterpartEmail.value_or(QString()));
}

// The people of a reply as the texts arrange them (replyPeople): for an
// introduction with nobody left on To, the Cc people lead and nobody is on
// Cc.
struct ReplyGroups {
    // The people in first follow the sender, or open the line for an introduction; those in second
    // come after "cc". The set lists is searched by lowercased address.
    std::vector<EmailAddress> first, second;
    TextSet lists;
    bool intro = false;
    bool anyone() const { return !first.empty() || !second.empty(); }
};

ReplyGroups replyGroups(const Loop& loop, const AppModel& model) {
    ReplyRecipients r = replyPeople(loop, model);
    return {std::move(r.to), std::move(r.cc), std::move(r.lists), isIntroReply(loop, model)};
}

TextList emailsOf(const std::vector<EmailAddress>& people) {
    TextList out;
    out.reserve(people.size());
    for (const EmailAddress& p : people)
        out.push_back(p.email);
    return out;
}

// The line of a follow-up whose own message had Cc or Bcc.
QString followUpLine(const Loop& loop) {
    // Unchecked: the only call comes after replyRecipientsLine has tested loop.gmail.
    const GmailRef& gmail = *loop.gmail;
    const SendRecipients s = sendRecipients(gmail, true, {});
    // The To addresses are one part, however many there are, and each further part brings its own
    // "cc" or "bcc" in front.
    TextList parts{commaJoined(s.to)};
    if (!s.cc.empty())
        parts.push_back(QStringLiteral("cc ") + commaJoined(s.cc));
    TextList blind;
    // The names are in blindCopied while s.bcc decides who really gets a copy, so a person is
    // named only if the address is in both. The comparison is exact, including case.
    for (const EmailAddress& person : gmail.blindCopied.value_or(EmailAddressList{}))
        if (std::ranges::find(s.bcc, person.email) != s.bcc.end())
            blind.push_back(isPersonName(person.name, person.email) ? firstName(person.name, person.email)
                                                                     : person.email);
    if (!blind.empty())
        parts.push_back(QStringLiteral("bcc ") + localeAndList(blind));
    return commaJoined(parts);
}

} // namespace

// A mailing list keeps its address even when it has a name, since a first name would make it look
// like one person.
QString sending::shortLabel(const QString& name, const QString& address, const TextSet& lists) {
    if (isPersonName(name, address) && !lists.contains(lowercased(address)))
        return firstName(name, address);
    return address;
}

// Gives nothing for a single address or a value that can't be split, which lets sentConfirmation
// go on to name the counterpart instead.
std::optional<TextList> sending::shownReplyTo(const QString& replyTo) {
    const auto entries = splitAddressList(replyTo);
    if (!entries || entries->size() < 2)
        return std::nullopt;
    TextList out;
    for (const QString& e : *entries)
        out.push_back(displayAddress(e));
    return out;
}

// Holds the To people, then the Cc people, without the reply-to address itself; callers put that
// in front. People taken off are left out.
TextList sending::replyAllShownAddresses(const Loop& loop, const AppModel& model) {
    TextList out;
    if (loop.kind != Loop::Kind::reply)
        return out;
    const ReplyRecipients r = replyRecipients(loop, false, model);
    for (const auto* line : {&r.to, &r.cc})
        for (const EmailAddress& person : *line)
            out.push_back(displayAddress(person.email));
    return out;
}

// With addressesOnly the list is written in full whatever its length, so no address disappears
// behind a count.
QString sending::recipientPhrase(const TextList& items, bool addressesOnly) {
    if (addressesOnly)
        return commaJoined(items);
    if (items.size() >= 4)
        return firstTwoAndCount(items, QStringLiteral("more"));
    return localeAndList(items);
}

// Decides by the items themselves: if all contain "@" they are listed in full, otherwise four or
// more are cut to two and a count. An empty list passes the first test and gives an empty string.
QString sending::peoplePhrase(const TextList& items) {
    if (std::ranges::all_of(items, [](const QString& i) { return i.contains(QLatin1Char('@')); }))
        return commaJoined(items);
    if (items.size() >= 4)
        return firstTwoAndCount(items, QStringLiteral("others"));
    return localeAndList(items);
}

// Tries the cases from the most special to the plainest: nowhere to send, a follow-up with copies,
// an unreadable reply-to on another domain, then the usual line of sender, people, cc and bcc.
std::optional<QString> sending::replyRecipientsLine(const Loop& loop, const AppModel& model) {
    if (!loop.gmail)
        return std::nullopt;
    const QString& replyTo = loop.gmail->replyTo;
    const bool reply = loop.kind == Loop::Kind::reply;
    if (reply && trimmedText(replyTo).isEmpty())
        return QStringLiteral("A reply would only go to you, so nothing is sent.");
    if (followUpHasCopies(loop))
        return followUpLine(loop);

    const auto entries = splitAddressList(replyTo);
    const bool elsewhere = replyToLeavesDomain(replyTo, loop.counterpartEmail);
    // A value that can't be split into plain addresses and leads away from the counterpart's
    // domain is shown raw and alone, without names beside it.
    if (reply && !entries && elsewhere)
        return isolated(replyTo);
    std::optional<TextList> shown;
    // Filled when the reply goes to several addresses or leaves the domain. A single address on
    // the counterpart's domain leaves it unset, and the line may then use names.
    if (reply && entries && (entries->size() >= 2 || elsewhere)) {
        shown.emplace();
        for (const QString& e : *entries)
            shown->push_back(displayAddress(e));
    }
    const ReplyGroups g = replyGroups(loop, model);
    // With no other people the sender is shown by address, not by name.
    if (!g.anyone())
        return shown ? peoplePhrase(*shown) : replyTo;

    // The counterpart's name is used only when the reply-to really is the counterpart's address;
    // otherwise the name would stand for a different destination.
    const QString sender = isCounterpartAddress(loop, replyTo) ? shortLabel(loop.counterpart, replyTo, g.lists)
                                                               : replyTo;
    // Once the sender has to be shown by address, the other people are too, so the line doesn't
    // mix the two forms.
    const bool addressesOnly = shown && !shown->empty();
    const auto label = [&](const EmailAddress& person) {
        if (addressesOnly)
            return displayAddress(person.email);
        return isPersonName(person.name, person.email) && !g.lists.contains(lowercased(person.email))
                   ? firstName(person.name, person.email)
                   : person.email;
    };
    TextList lead;
    // An introduction leaves the sender out here because the sender is added at the end as bcc.
    if (!g.intro)
        lead = addressesOnly ? *shown : TextList{sender};
    for (const EmailAddress& person : g.first)
        lead.push_back(label(person));
    // The sender counts toward the limit of four: Ann as sender with Bo, Cy and Di on To reads
    // "Ann, Bo and 2 more". The Cc people are shortened on their own, so their number doesn't
    // affect this part.
    QString line = recipientPhrase(lead, addressesOnly);
    if (!g.second.empty()) {
        TextList copies;
        for (const EmailAddress& person : g.second)
            copies.push_back(label(person));
        line += QStringLiteral(", cc ") + recipientPhrase(copies, addressesOnly);
    }
    if (g.intro)
        line += QStringLiteral(", bcc ") + sender;
    return line;
}

// Gives the full addresses behind the names and counts of the line, one row for each kind of
// recipient, or nothing when there is no more to tell.
std::optional<QString> sending::replyRecipientsHelp(const Loop& loop, const AppModel& model) {
    if (!loop.gmail)
        return std::nullopt;
    if (followUpHasCopies(loop)) {
        const auto rows = followUpRecipientRows(loop, model);
        // followUpRecipientRows makes its own checks and may still give nothing, so its result is
        // tested before use.
        if (!rows || rows->empty())
            return std::nullopt;
        QStringList lines;
        for (const RecipientRow& row : *rows)
            lines.push_back(row.role + u' ' + row.address);
        return lines.join(u'\n');
    }
    const QString& replyTo = loop.gmail->replyTo;
    const ReplyGroups g = replyGroups(loop, model);
    const auto split = splitAddressList(replyTo);
    TextList senders;
    if (!g.intro)
        senders = split ? *split : TextList{replyTo};
    // With nobody else on the reply, only a reply-to of two or more addresses gets a tooltip.
    if (!g.anyone()) {
        if (split && split->size() >= 2)
            return QStringLiteral("To ") + commaJoined(senders);
        return std::nullopt;
    }
    TextList to = senders;
    for (const QString& e : emailsOf(g.first))
        to.push_back(e);
    QString help = QStringLiteral("To ") + commaJoined(to);
    if (!g.second.empty())
        help += QStringLiteral("\nCc ") + commaJoined(emailsOf(g.second));
    // The raw reply-to value, so an introduction's Bcc row keeps all its entries.
    if (g.intro)
        help += QStringLiteral("\nBcc ") + replyTo;
    return help;
}

std::optional<std::vector<sending::RecipientRow>> sending::followUpRecipientRows(const Loop& loop,
                                                                                 const AppModel& model) {
    // Tests loop.gmail itself, which makes the dereference below sound for a caller that hasn't.
    if (loop.kind != Loop::Kind::followUp || !loop.gmail || !followUpHasCopies(loop))
        return std::nullopt;
    const GmailRef& gmail = *loop.gmail;
    const SendRecipients s = sendRecipients(gmail, true, {});
    // Holding the shared pointer keeps the table alive for as long as names refers into it.
    const std::shared_ptr<const TextMap<QString>> namesHeld = displayNamesByAddressTable(model);
    const TextMap<QString>& names = *namesHeld;
    // The card's own counterpart name goes before the shared table. The table is searched by
    // folded key, so the address has to pass through keyFold first. No name at all is a valid
    // answer.
    const auto knownName = [&](const QString& address) -> std::optional<QString> {
        if (isCounterpartAddress(loop, address))
            return loop.counterpart;
        if (const auto found = names.find(keyFold(address)); found != names.end())
            return found->second;
        return std::nullopt;
    };
    std::vector<RecipientRow> rows;
    for (const QString& a : s.to)
        rows.push_back({QStringLiteral("To"), knownName(a), a});
    for (const QString& a : s.cc)
        rows.push_back({QStringLiteral("Cc"), knownName(a), a});
    for (const EmailAddress& person : gmail.blindCopied.value_or(EmailAddressList{})) {
        // Someone blind copied on the earlier message but no longer in s.bcc won't get this one,
        // so no row is made.
        if (std::ranges::find(s.bcc, person.email) == s.bcc.end())
            continue;
        // A name stored with the blind copy wins over the card's and the table's. Here only an
        // empty name or one that repeats the address is refused, which is looser than
        // isPersonName.
        const bool ownName = !person.name.isEmpty() && !equalsIgnoringCase(person.name, person.email);
        rows.push_back({QStringLiteral("Bcc"), ownName ? std::optional<QString>(person.name) : knownName(person.email),
                        person.email});
    }
    return rows;
}

// Picks the first wording that fits: addresses when the reply goes elsewhere, the first name for a
// nudge, the introduced people, several reply-to addresses, everyone on the reply, and last the
// counterpart alone.
QString sending::sentConfirmation(const Loop& loop, const AppModel& model) {
    const bool followUp = loop.kind == Loop::Kind::followUp;
    const QString lead = followUp ? QStringLiteral("Nudged ") : QStringLiteral("Sent to ");
    if (loop.replyGoesElsewhere()) {
        const QString& replyTo = loop.gmail->replyTo;
        if (followUp)
            return lead + replyTo;
        // The real destination comes first, followed by the others in their shown form, with none
        // cut to a count.
        TextList all{replyTo};
        for (QString& a : replyAllShownAddresses(loop, model))
            all.push_back(std::move(a));
        return lead + commaJoined(all);
    }
    // The counterpart is shown by the stored names of the people known.
    const std::shared_ptr<const TextMap<QString>> namesHeld = namesByAddressTable(model);
    const TextMap<QString>& names = *namesHeld;
    if (followUp)
        return lead + firstName(shownCounterpart(loop, names), loop.counterpartEmail.value_or(QString()));
    // Comes before the general cases, which would lead with the sender, although an introduction
    // reply is addressed to the people introduced.
    if (const auto introduced = introducedNames(loop, model))
        return lead + *introduced;
    if (loop.gmail) {
        // Reached only with two or more reply-to addresses. The rest of the reply's people are
        // added before the phrase is made, so its count covers them too.
        if (auto shown = shownReplyTo(loop.gmail->replyTo)) {
            for (QString& a : replyAllShownAddresses(loop, model))
                shown->push_back(std::move(a));
            return lead + peoplePhrase(*shown);
        }
    }
    if (loop.kind == Loop::Kind::reply) {
        const ReplyRecipients r = replyRecipients(loop, false, model);
        // With nobody else left on the reply, this falls through to the counterpart's shown name
        // below, which isn't shortened to a first name.
        if (!r.to.empty() || !r.cc.empty())
            return lead + replyRecipientsPhrase(loop, model);
    }
    return lead + shownCounterpart(loop, names);
}

// Names up to three people, or gives a count. Ann as sender with Bo and Cy gives "Ann, Bo and Cy";
// if Cy's name isn't known it gives "all 3", and a fourth person makes it "all 4".
QString replyRecipientsPhrase(const Loop& loop, const AppModel& model) {
    const std::shared_ptr<const TextMap<QString>> namesHeld = displayNamesByAddressTable(model);
    const TextMap<QString>& names = *namesHeld;
    TextList shown{firstName(shownCounterpart(loop, *namesByAddressTable(model)),
                             loop.counterpartEmail.value_or(QString()))};
    // A blank sender name counts as unknown, so with others on the reply the result is a count
    // instead of a phrase with a gap.
    bool allKnown = !shown.front().isEmpty();
    qsizetype people = 1;
    if (loop.kind == Loop::Kind::reply) {
        const ReplyRecipients r = replyRecipients(loop, false, model);
        for (const auto* line : {&r.to, &r.cc})
            for (const EmailAddress& person : *line) {
                // Counts people even without a name, so the total stays right where shown is
                // shorter.
                ++people;
                const auto name = recipientName(person.name, person.email, {}, names);
                if (name)
                    shown.push_back(*name);
                else
                    allKnown = false;
            }
    }
    // With nobody on To or Cc the lead name stands alone, even when blank.
    if (people == 1)
        return shown.front();
    // Past this test everyone has a name and shown holds two or three entries, which is what the
    // joining below needs to put "and" before the last one.
    if (!allKnown || people >= 4)
        return QStringLiteral("all ") + QString::number(people);
    QString out = shown.front();
    for (std::size_t i = 1; i < shown.size(); ++i)
        out += (i + 1 == shown.size() ? QStringLiteral(" and ") : QStringLiteral(", ")) + shown[i];
    return out;
}

} // namespace brx
