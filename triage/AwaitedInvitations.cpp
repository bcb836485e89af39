/*
 * Turns one calendar read into follow-up cards. Each awaited meeting is reduced to the guests
 * other than the user, then matched by id to a stored card, which is updated if open or left as it
 * is if done; with no stored card a new one is added. The ids met on the way are collected, and
 * after a complete read they decide which of the account's cards are closed.
 */
#include "triage/AwaitedInvitations.h"
#include "model/OwnAddresses.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/records/Meeting.h"
#include "trackers/AwaitedCards.h"

#include <optional>
#include <set>
#include <vector>

namespace brx {

QString triage::awaitedRSVPWhenWords(Timestamp start, const QLocale& locale, const QTimeZone& zone) {
    return zonedSkeletonText(start, QStringLiteral("EEEjmm"), locale, zone);
}

void triage::updateAwaitedRSVPs(AppModel& model, const std::vector<AwaitedRSVP>& awaited, const QString& account,
                                bool complete, const QLocale& locale, const QTimeZone& zone) {
    const QString prefix = QLatin1String(LoopIdPrefix::rsvpWait) + account.toLower() + u':';
    // Own aliases may be stored in any case; pending addresses are compared
    // in lower case all the same.
    std::set<QString> own;
    for (const QString& address : allOwnAddresses(model))
        own.insert(address.toLower());

    std::set<QString> current;
    bool added = false;
    for (const AwaitedRSVP& record : awaited) {
        TextList who;
        std::optional<QString> single;
        for (const Meeting::Attendee& guest : record.pending) {
            if (own.contains(guest.email.toLower()))
                continue;
            who.push_back(guest.name.isEmpty() ? guest.email : guest.name);
            // Holds an address only while exactly one guest is named: the first guest sets it, a
            // second clears it again.
            single = who.size() == 1 ? std::optional<QString>(guest.email) : std::nullopt;
        }
        // The id is not noted as current here, so a complete read closes a card this meeting
        // already had.
        if (who.empty())
            continue;

        const QString id = prefix + record.id;
        const QString words = awaitedNames(who);
        const QString title = record.title + QStringLiteral(", ") + awaitedRSVPWhenWords(record.start, locale, zone);
        // Noted before the stored card's status is looked at, so a done card of a meeting still
        // awaited is not treated as missing.
        current.insert(id);

        if (const Loop* stored = findLoop(model, id)) {
            if (stored->status != Loop::Status::open)
                continue;
            if (stored->counterpart == words && stored->title == title)
                continue;
            changeLoop(model, id, [&](Loop& l) {
                l.counterpart = words;
                l.counterpartEmail = single;
                l.title = title;
            });
            continue;
        }
        Loop card;
        card.id = id;
        card.source = Loop::Source::calendar;
        card.kind = Loop::Kind::followUp;
        card.status = Loop::Status::open;
        card.title = title;
        card.counterpart = words;
        card.counterpartEmail = single;
        card.why = QStringLiteral("Hasn't answered your invitation");
        card.rank = 1;
        card.receivedAt = record.sentAt;
        card.link = httpsPage(record.link);
        card.isDemo = false;
        addLoop(model, std::move(card));
        added = true;
    }
    if (added) scheduleSave(model);
    // After a partial read, a meeting that was not found may simply not have been read, so no card
    // may be closed for it.
    if (!complete)
        return;

    closeAndPruneMissing(
        model, [&](const Loop& card) { return card.id.startsWith(prefix); }, current,
        QLatin1String(kAwaitedRSVPResolution));
}

} // namespace brx
