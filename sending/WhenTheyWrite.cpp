/*
 * Sets a card aside until its person writes, and brings it back when they do. The wait is a snooze
 * of one week plus a set-aside mark: waitUntilTheyWrite asks for both, whenTheyWriteLabel words
 * them, and wakeWhenTheyWrite looks for cards still holding both when a message arrives. It
 * returns the notes to its caller rather than showing them.
 */
#include "sending/WhenTheyWrite.h"

#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/CardNames.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLists.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PillHold.h"
#include "model/Toast.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/FirstName.h"
#include "model/records/Person.h"
#include "sending/PutOff.h"
#include "triage/SnoozeOption.h"
#include "ui/Notifier.h"
#include <optional>
#include <vector>

namespace brx {

namespace {

// A week: the latest a card set aside for its person stays away.
constexpr double kAsideForThemSeconds = 604800;

QString nextWritesText(const QString& first) { return QStringLiteral("when ") + first + QStringLiteral(" next writes"); }

} // namespace

// The person must be recognizable later: a name is always required, and an address too unless the
// card is from Slack, since isWritersCard can match by name.
bool triage::offersWhenTheyWrite(const Loop& loop) {
    if (loop.kind != Loop::Kind::reply && loop.kind != Loop::Kind::promise)
        return false;
    if (loop.promiseForMe() || loop.isFromCodingAgent() || loop.counterpart.isEmpty())
        return false;
    return loop.counterpartEmail.has_value() || loop.source == Loop::Source::slack;
}

void triage::waitUntilTheyWrite(AppModel& model, const QString& id) {
    const Loop* found = findLoop(model, id);
    if (!found)
        return;
    const QString first = firstName(shownCounterpart(*found, *displayNamesByAddressTable(model)), QString());
    sending::snoozeLoop(model, id, coreState(model).exactNow + kAsideForThemSeconds);
    list::markSetAsideForThem(model, id);
    // Only the text of the toast now up is replaced, so whatever else it carries stays; with no
    // toast up, nothing is shown.
    coreState(model).mutateToast([&](std::optional<Toast>& toast) {
        if (toast)
            toast->text = QStringLiteral("Back ") + nextWritesText(first);
    });
}

// The set-aside mark wins over the snooze time, so the week's limit isn't shown as if it were the
// plan.
QString triage::whenTheyWriteLabel(const Loop& loop, Timestamp now) {
    if (loop.setAsideForThem)
        return nextWritesText(firstName(loop.counterpart, QString()));
    if (!loop.snoozedUntil)
        return QStringLiteral("later");
    const Calendar calendar = Calendar::current();
    const QString words = whenWords(*loop.snoozedUntil, now, calendar);
    // Compares calendar days, not hours: at 23:00, a snooze until 01:00 gets no "at ".
    if (calendar.dayNumber(*loop.snoozedUntil) == calendar.dayNumber(now))
        return QStringLiteral("at ") + words;
    return words;
}

// The first test that applies decides, with no fallback to a later one. The writer's domain and
// email are compared as they stand, so they must already be lowercase.
bool triage::isWritersCard(const Person& writer, const Loop& loop) {
    if (writer.domain)
        return loop.counterpartEmail &&
               lowercased(*loop.counterpartEmail).endsWith(QLatin1Char('@') + *writer.domain);
    if (writer.email && loop.counterpartEmail)
        return *writer.email == lowercased(*loop.counterpartEmail);
    return lowercased(loop.counterpart) == lowercased(writer.name);
}

std::vector<triage::TheyWroteNote> triage::wakeWhenTheyWrite(AppModel& model, const Person& writer, Timestamp at) {
    // The cards to bring back, copied before any comes back (each return
    // changes the list); every message of a read runs this over all cards.
    const Timestamp now = coreState(model).exactNow;
    std::vector<Loop> back;
    // `at` must be later than the mark: for a card set aside at 10:00, a message from 9:50 read at
    // 10:05 leaves it away.
    for (const Loop& card : coreState(model).loops())
        if (card.status == Loop::Status::open && card.snoozedUntil && *card.snoozedUntil > now &&
            card.setAsideForThem && *card.setAsideForThem < at && isWritersCard(writer, card))
            back.push_back(card);
    if (back.empty())
        return {};
    const Preferences& prefs = coreState(model).prefs();
    const bool simple = prefs.simpleWindow && !prefs.classicLook;
    const QString words = writer.domain ? writer.name : firstName(writer.name, writer.email.value_or(QString()));
    std::vector<TheyWroteNote> notes;
    // The pill is worked out once for all the cards that come back.
    PillHold hold(model);
    for (const Loop& card : back) {
        // Back from being set aside only: a reminder still waits for its moment.
        list::bringBackWhenTheyWrote(model, card.id);
        // A demo card does come back but gets no note, so there can be fewer notes than returned
        // cards.
        if (card.isDemo)
            continue;
        TheyWroteNote note;
        note.card = card.id;
        note.writer = words;
        if (simple) {
            note.title = Notifier::loopText(card);
            note.body = words + QStringLiteral(" wrote, so it's back on your list");
        } else {
            note.title = words + QStringLiteral(" wrote");
            note.body = QStringLiteral("Back: ") + card.displayTitle();
        }
        notes.push_back(std::move(note));
    }
    return notes;
}

} // namespace brx
