/*
 * Turns a loop's counterpart and a reply's recipients into the words a card shows. The phrase
 * starts from the first name of the shown counterpart, and a bare head count replaces the names
 * when one is missing or the list grows long.
 */
#include "list/CardNames.h"

#include "foundation/Text.h"
#include "google/FirstName.h"
#include "list/RecipientName.h"
#include "model/AppModel.h"
#include "model/Loop.h"
#include "sending/ReplyRecipients.h"

namespace brx {

QString shownCounterpart(const Loop& loop, const TextMap<QString>& namesByAddress) {
    if (loop.promiseForMe() || !loop.counterpart.contains(QLatin1Char('@')))
        return loop.counterpart;
    const QString address = trimmedText(loop.counterpart);
    // The map is keyed by lowercased address, hence the trim and the lowercasing before the
    // lookup. A stored name that is empty or itself holds an "@" is passed over, which leaves the
    // guess below its turn.
    if (const auto known = namesByAddress.find(lowercased(address));
        known != namesByAddress.end() && !known->second.isEmpty() && !known->second.contains(QLatin1Char('@')))
        return known->second;
    return nameFromAddress(address).value_or(loop.counterpart);
}

QString replyNamesPhrase(const Loop& loop, const AppModel& model) {
    const TextMap<QString> names = model.displayNamesByAddress();
    TextList shown{firstName(shownCounterpart(loop, names), loop.counterpartEmail.value_or(QString()))};
    bool allKnown = !shown.front().isEmpty();
    // Starts at one for the counterpart, who is not among the recipients counted below.
    qsizetype people = 1;
    if (loop.kind == Loop::Kind::reply) {
        const ReplyRecipients r = replyRecipients(loop, false, model);
        for (const auto* line : {&r.to, &r.cc})
            for (const EmailAddress& person : *line) {
                // Counted before the name is looked up, so a nameless person still adds to the
                // number in "all N".
                ++people;
                const auto name = recipientName(person.name, person.email, {}, names);
                if (name)
                    shown.push_back(*name);
                else
                    allKnown = false;
            }
    }
    // One missing name is enough to drop them all. A counterpart with three recipients makes four
    // people and gives "all 4"; with two named recipients it gives "Ana, Bo and Cy".
    if (!allKnown || people >= 4)
        return QStringLiteral("all ") + QString::number(people);
    QString out = shown.front();
    for (std::size_t i = 1; i < shown.size(); ++i)
        out += (i + 1 == shown.size() ? QStringLiteral(" and ") : QStringLiteral(", ")) + shown[i];
    return out;
}

} // namespace brx
