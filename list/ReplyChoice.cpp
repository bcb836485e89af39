/*
 * Builds the two sides of the choice between replying to the sender alone and replying to
 * everyone: their labels, address lines, hover lines, and which side the reply stands on now.
 * replyChoice asks replyRecipients twice, once for everyone and once for the reply as it is, and
 * compares the two head counts. The people of the only side are gathered first and open both
 * lists, with the other To and Cc people following on the everyone side. fromAddress supplies the
 * sending address for the hover lines when more than one account has one.
 */
#include "list/ReplyChoice.h"
#include "model/OwnAddresses.h"

#include "ai/DraftingBlocks.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/CodecImpl.h"
#include "foundation/Text.h"
#include "google/PromiseAccount.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/AddressList.h"
#include "model/records/GoogleAccount.h"
#include "model/records/RecipientName.h"
#include "sending/RecipientLines.h"
#include "triage/Intros.h"
#include "triage/ReplyRecipients.h"

#include <QLocale>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace brx {

BRX_RECORD_IMPL(ReplyLine, BRX_REPLYLINE_FIELDS)
BRX_RECORD_IMPL(ReplyChoice, BRX_REPLYCHOICE_FIELDS)

namespace {

const QString kTo = QStringLiteral("To");
const QString kCc = QStringLiteral("Cc");

// A name that names a person rather than repeating the address.
bool usableName(const QString& name, const QString& address) {
    return !name.isEmpty() && !name.contains(u'@') && !equalsIgnoringCase(name, address);
}

// The hover list's name of a recipient: its own name when usable, else the
// display-name table's, else none.
std::optional<QString> lineName(const EmailAddress& person, const TextMap<QString>& names) {
    const QString own = trimmedText(person.name);
    if (usableName(own, person.email))
        return own;
    // The table is looked up by the folded address, so the key must go through keyFold here too.
    if (const auto known = names.find(keyFold(person.email)); known != names.end() && !known->second.isEmpty())
        return known->second;
    return std::nullopt;
}

// The names of several reply-to entries as one phrase (each entry's shown
// name, else its address): ", " and " and ", and from four on the first two
// and the rest counted as others.
QString replyToNamesPhrase(const std::vector<EmailAddress>& entries,
                           const std::vector<std::optional<QString>>& shown) {
    TextList items;
    // `shown` runs parallel to `entries`: it needs at least as many elements, in the same order.
    for (std::size_t i = 0; i < entries.size(); ++i)
        items.push_back(shown[i].value_or(entries[i].email));
    return sending::peoplePhrase(items);
}

} // namespace

std::optional<ReplyChoice> list::replyChoice(const Loop& loop, const AppModel& model) {
    if (loop.kind != Loop::Kind::reply && loop.kind != Loop::Kind::followUp)
        return std::nullopt;
    // Besides ruling out items without this choice, this makes sure `gmail` is set before it is
    // dereferenced below.
    if (!loop.gmail || loop.repliesToNoReply() || !offersReplyChoices(loop, model) || isIntroReply(loop, model))
        return std::nullopt;

    const GmailRef& gmail = *loop.gmail;
    // Holds the table for the whole function, because `names` is only a reference into it.
    const std::shared_ptr<const TextMap<QString>> namesHeld = displayNamesByAddressTable(model);
    const TextMap<QString>& names = *namesHeld;
    std::set<QString> own;
    for (const QString& address : allOwnAddresses(model))
        own.insert(lowercased(address));
    // Gives no name for the user's own addresses, which then appear as bare addresses in the lines
    // below.
    const auto shownName = [&](const EmailAddress& person) {
        return recipientName(person.name, person.email, own, names);
    };

    // Everyone of a reply to all (the people taken off counted), and of the
    // reply as it stands.
    const ReplyRecipients everyone = replyRecipients(loop, true, model);
    const ReplyRecipients plain = replyRecipients(loop, false, model);
    const std::vector<EmailAddress> onlySide =
        addressEntries(splitAddressList(gmail.replyTo), trimHeaderSpace(gmail.replyTo), loop.counterpart,
                       loop.counterpartEmail.value_or(QString()));

    ReplyChoice choice;
    std::vector<std::optional<QString>> allNames;
    // The only side goes in first, so index i in `allNames` still belongs to `onlySide[i]` when
    // the label and the lines are made.
    for (const EmailAddress& entry : onlySide)
        allNames.push_back(shownName(entry));

    // The only side's label.
    std::optional<QString> onlyName;
    // With a reply-to to show, all its entries make up the label, nameless ones by their address.
    // Otherwise only the first entry's name counts, and without one the label reads "Only the
    // sender".
    if (sending::shownReplyTo(gmail.replyTo))
        onlyName = replyToNamesPhrase(onlySide, allNames);
    else if (!allNames.empty())
        onlyName = allNames.front();
    choice.only = QStringLiteral("Only ") + onlyName.value_or(QStringLiteral("the sender"));

    // The lines of the only side, which both sides start with.
    QStringList onlyLines;
    for (std::size_t i = 0; i < onlySide.size(); ++i)
        onlyLines.push_back(addressLine(kTo, allNames[i].value_or(QString()), onlySide[i].email));
    // Copied before the others are added, so that `onlyLines` keeps just the only side.
    QStringList allLines = onlyLines;
    TextList leftOff;
    // To before Cc, as in the hover list further down, so both texts name people in the same
    // order.
    for (const auto& [label, people] : {std::pair{kTo, &everyone.to}, std::pair{kCc, &everyone.cc}})
        for (const EmailAddress& person : *people) {
            const std::optional<QString> name = shownName(person);
            allNames.push_back(name);
            allLines.push_back(addressLine(label, name.value_or(QString()), person.email));
            leftOff.push_back(name.value_or(person.email));
        }
    choice.all = namesPhrase(allNames);
    choice.allAddresses = allLines.join(u'\n');
    // The only side's text ends with who would be dropped, for example one person "is left off",
    // two or more "are left off".
    choice.onlyAddresses = onlyLines.join(u'\n') + u'\n' + drafting::andList(leftOff, QLocale()) +
                           (leftOff.size() == 1 ? QStringLiteral(" is") : QStringLiteral(" are")) +
                           QStringLiteral(" left off");

    // The hover list.
    ReplyChoice::Lines to;
    // The From line appears only when fromAddress has something to tell, and then heads both hover
    // lists.
    if (const std::optional<QString> from = fromAddress(loop, model))
        to.push_back({QStringLiteral("From"), std::nullopt, *from});
    // Hover lines use lineName rather than `shownName`: names are not shortened or guessed, and
    // the user's own addresses can have one.
    for (const EmailAddress& entry : onlySide)
        to.push_back({kTo, lineName(entry, names), entry.email});
    // A copy taken at this point, before the remaining people are appended for the other side.
    choice.onlyLines = to;
    for (const auto& [label, people] : {std::pair{kTo, &everyone.to}, std::pair{kCc, &everyone.cc}})
        for (const EmailAddress& person : *people)
            to.push_back({label, lineName(person, names), person.email});
    choice.allLines = std::move(to);

    const std::size_t everyoneCount = everyone.to.size() + everyone.cc.size();
    const std::size_t plainCount = plain.to.size() + plain.cc.size();
    // Only the counts are compared. If everyone is 3 people, a reply that now has 3 stands on all,
    // one with 0 on only, and one with 1 or 2 on neither.
    choice.allChosen = plainCount == everyoneCount;
    choice.onlyChosen = plainCount == 0;
    // The only side is counted on top, so 3 others and 1 sender make 4.
    choice.allCount = qint64(everyoneCount + onlySide.size());
    return choice;
}

// Names the sending address only where there is a choice of accounts, and returns none when the
// item's account can't be found or has no address.
std::optional<QString> list::fromAddress(const Loop& loop, const AppModel& model) {
    const std::vector<GoogleAccount>& accounts = sourcesState(model).googleAccounts();
    const auto withAddress = std::ranges::count_if(
        accounts, [](const GoogleAccount& a) { return a.email && !a.email->isEmpty(); });
    if (withAddress < 2)
        return std::nullopt;
    const bool promise = loop.kind == Loop::Kind::promise;
    // A promise can do without mail data, since its account is found another way; other kinds need
    // it.
    if (!loop.gmail && !promise)
        return std::nullopt;
    std::optional<GoogleAccount> account;
    if (promise)
        account = triage::googleAccountForPromise(model, loop);
    else if (const GoogleAccount* own = googleAccountOf(accounts, loop))
        account = *own;
    if (!account || !account->email || account->email->isEmpty())
        return std::nullopt;
    // The alias is matched in lower case against the account's list but returned as `writeAs`
    // spells it. One the account doesn't list is passed over for the account's own address.
    if (loop.gmail && loop.gmail->writeAs) {
        const QString alias = lowercased(*loop.gmail->writeAs);
        if (std::ranges::find(account->aliases, alias) != account->aliases.end())
            return *loop.gmail->writeAs;
    }
    return account->email;
}

} // namespace brx
