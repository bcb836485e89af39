/*
 * Builds the words at the top of a card: who the other side is, the line that says what the card
 * is about, and the title beneath it. The stored counterpart is first turned into a shown name,
 * which callers pass on to the name line. The title is compared with a recap's name line and
 * dropped when it would say the same thing twice. Everything is computed from the card, with the
 * model read only for the table of names by address.
 */
#include "model/CardNames.h"

#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/records/FirstName.h"
#include "model/records/Person.h"
#include "model/records/RecipientName.h"

namespace brx {

QString shownCounterpart(const Loop& loop, const TextMap<QString>& namesByAddress) {
    // Only a counterpart that looks like an address is looked up; one that is already a name stays
    // as stored.
    if (loop.promiseForMe() || !loop.counterpart.contains(QLatin1Char('@')))
        return loop.counterpart;
    return Person::displayName(loop, namesByAddress).value_or(loop.counterpart);
}

QString cardFirstName(const Loop& loop, const AppModel& model) {
    return firstName(shownCounterpart(loop, *namesByAddressTable(model)),
                     loop.counterpartEmail.value_or(QString()));
}

QString kindLabel(const Loop& loop, const QString& name) {
    const QString first = firstName(name, QString());
    // The order of these tests decides the wording, since a card can meet several. The id prefixes
    // and the connector come before the promise and reminder kinds, so a connector's promise reads
    // "Your task for Ann", not "You promised Ann".
    if (loop.kind == Loop::Kind::recap)
        return QStringLiteral("Recap of ") + loop.counterpart;
    if (hasIdPrefix(loop.id, LoopIdPrefix::update))
        return QStringLiteral("Investor update");
    if (hasIdPrefix(loop.id, LoopIdPrefix::circleBack) || hasIdPrefix(loop.id, LoopIdPrefix::quiet))
        return name;
    if (hasIdPrefix(loop.id, LoopIdPrefix::candidate))
        return QStringLiteral("After ") + first + QStringLiteral("'s interview");
    if (loop.connector) {
        const QString base =
            loop.connector->id == QLatin1String("reminders") ? QStringLiteral("Your reminder") : QStringLiteral("Your task");
        return loop.promiseForMe() || first.isEmpty() ? base : base + QStringLiteral(" for ") + first;
    }
    // Tested before the general promise line, which would name the user as the person promised to.
    if (loop.promiseForMe())
        return QStringLiteral("You promised yourself");
    if (loop.kind == Loop::Kind::promise && !first.isEmpty())
        return QStringLiteral("You promised ") + first;
    if (loop.kind == Loop::Kind::reminder) {
        // A reminder without its details reads as one for the next meeting.
        if (!loop.reminder || loop.reminder->moment != ReminderRef::Moment::theyWrite)
            return QStringLiteral("When you meet ") + first;
        return first + QStringLiteral(" wrote back");
    }
    return name;
}

QString withoutLeadingWord(const QString& text, QStringView word) {
    const QString trimmed = trimmedText(text);
    // The size test also guarantees a character after the word to look at. A letter or digit there
    // means a longer word: "Recapture" does not start with the word "Recap".
    if (trimmed.size() <= word.size() || !equalsIgnoringCase(QStringView(trimmed).first(word.size()), word) ||
        trimmed[word.size()].isLetterOrNumber())
        return text;
    qsizetype at = word.size();
    while (at < trimmed.size() && (trimmed[at].isSpace() || trimmed[at] == u':' || trimmed[at] == u'-' ||
                                   trimmed[at] == u'\u2013' || trimmed[at] == u'\u2014'))
        ++at;
    // For "Recap: design review" and "Recap", the scan starts at 5, passes the colon and the
    // space, and returns the text from 7.
    return at == trimmed.size() ? text : trimmed.sliced(at);
}

bool titleRestatesName(const Loop& loop) {
    const QString meeting = trimmedText(loop.counterpart);
    if (loop.kind != Loop::Kind::recap || meeting.isEmpty())
        return false;
    // Two passes, so both "Recap: X" and "Recap of X" come down to "X". A pass that finds no word
    // returns its input untrimmed, hence the trim before comparing.
    const QString rest = withoutLeadingWord(withoutLeadingWord(loop.displayTitle(), u"Recap"), u"of");
    return equalsIgnoringCase(trimmedText(rest), meeting);
}

QString shownTitle(const Loop& loop) { return titleRestatesName(loop) ? QString() : loop.displayTitle(); }

} // namespace brx
