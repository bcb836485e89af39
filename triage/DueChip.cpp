/*
 * Words the time chip of a card and moves a promise that is due or overdue to the next work day. A
 * move checks the card again, builds a note asking for more time and its Gmail link, and only then
 * changes the card, shows a toast with undo and schedules a save. If the link cannot be built, the
 * card stays as it was. The caller gets the link to open.
 */
#include "triage/DueChip.h"

#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "google/PromiseAccount.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/Toast.h"
#include "model/records/DueDates.h"
#include "model/records/EmailPromise.h"
#include "model/records/FirstName.h"
#include "model/records/GmailCompose.h"
#include "model/records/PersonFirstName.h"
#include "model/records/ShortLabels.h"

#include <cmath>
#include <optional>

namespace brx {

namespace {

// These must match the text of dueWords letter for letter, because canMoveDue compares against
// them; a change of wording there would make no card movable.
const QString kDueToday = QStringLiteral("Due today");
const QString kOverdue = QStringLiteral("Overdue");

// The note asking for more time: the greeting, the promise and where its
// due date stands, the day offered, and the user's first name.
QString moreTimeNote(const std::optional<QString>& greetingName, const QString& title, const QString& dueStands,
                     const QString& newDay, const QString& userFirstName) {
    QString note = greetingName ? QStringLiteral("Hi ") + *greetingName + u',' : QStringLiteral("Hi,");
    note += QStringLiteral("\n\nA quick heads-up: I need a little more time for \u201C") + title +
            QStringLiteral("\u201D, which ") + dueStands + QStringLiteral(". Could I get it to you by ") + newDay +
            QStringLiteral(" instead?");
    // Without a first name the note ends at the question, with no empty sign-off.
    if (!userFirstName.isEmpty())
        note += QStringLiteral("\n\n") + userFirstName;
    return note;
}

} // namespace

QString triage::dueChip(const AppModel& model, const Loop& card) {
    const Timestamp now = coreState(model).exactNow;
    // The due-day word comes first, then a promise's coming day, then the age. Each step may find
    // nothing and fall through, so a promise with a due date can still show its age.
    if (const std::optional<QString> word = dueDayWord(model, card))
        return *word;
    if (card.kind == Loop::Kind::promise && card.promise && card.promise->due)
        if (const std::optional<QString> coming = comingDayLabel(model, card.promise->dueDate))
            return *coming;
    // A follow-up's waited days; the age of anything else.
    return list::ageWords(card, now);
}

bool triage::canMoveDue(const AppModel& model, const Loop& card) {
    if (card.kind != Loop::Kind::promise || card.status != Loop::Status::open || card.promiseForMe())
        return false;
    if (!card.counterpartEmail || !card.promise || card.promise->repeats || card.connector)
        return false;
    // Only a promise due today or already late can move; one still ahead gives other words and is
    // refused.
    const std::optional<QString> words = dueWords(model, card.promise->dueDate);
    return words == kDueToday || words == kOverdue;
}

std::optional<Url> triage::moveDue(AppModel& model, const QString& id) {
    const Loop* found = findLoop(model, id);
    // Tested again here because the card is looked up by id and may have changed or gone since the
    // move was offered.
    if (!found || !canMoveDue(model, *found) || !found->counterpartEmail)
        return std::nullopt;
    const Timestamp now = coreState(model).exactNow;
    // A sample card gets the toast alone: no link, no change and no save.
    if (found->isDemo) {
        showToast(model, Toast::plain(QStringLiteral("Sample only. Nothing opens."), now));
        return std::nullopt;
    }
    // A full copy from before the change. It feeds the note and the toast, and is what undo puts
    // back.
    const Loop before = *found;
    const QString& address = *before.counterpartEmail;
    const Timestamp oldDue = *before.promise->dueDate;
    const Calendar calendar = Calendar::current();

    // Counted from now, not from the old due date, so a promise that is a week late does not land
    // on a day already past.
    const Timestamp newDue = nextWorkDay(now, calendar);
    const QString newDay = weekdayLabel(model, newDue);
    const bool blankName = trimmedText(before.counterpart).isEmpty();
    // With a blank name the address is tried instead; if no first name is found there either, the
    // note opens with a plain "Hi,".
    const PersonFirstName greeting = personFirstName(blankName ? QStringView(address) : before.counterpart);
    const QString toastName = firstName(before.counterpart, address);
    // canMoveDue lets through only today or overdue, so a different day here is a past one and
    // "was due" fits.
    const QString dueStands = calendar.dayNumber(oldDue) == calendar.dayNumber(now)
                                  ? QStringLiteral("is due today")
                                  : QStringLiteral("was due ") + dayWord(oldDue, now, calendar);
    const QString note = moreTimeNote(greeting.found ? std::optional(greeting.name) : std::nullopt,
                                      before.title, dueStands, newDay, coreState(model).prefs().firstName);
    const std::optional<GoogleAccount> account = googleAccountForPromise(model, before);
    // The note is built first: a move whose note cannot open would tell the
    // user it is open.
    std::optional<Url> link =
        gmailComposeURL(address, followUpSubject(before), note, account ? account->email : std::nullopt);
    if (!link)
        return std::nullopt;

    const QString movedFrom = weekdayLabel(model, oldDue);
    // The brx:: prefix is needed: inside this function the bare name would find triage::moveDue,
    // not the function that edits the card.
    changeLoop(model, id, [&](Loop& l) { brx::moveDue(l, movedFrom, newDay, newDue); });
    Toast toast = Toast::plain(QStringLiteral("Moved to ") + newDay + QStringLiteral(". Your note to ") + toastName +
                                   QStringLiteral(" is open in Gmail"),
                               now);
    toast.undo = before;
    showToast(model, std::move(toast));
    scheduleSave(model);
    return link;
}

QString list::ageWords(const Loop& loop, Timestamp now) {
    if (loop.kind == Loop::Kind::followUp) {
        const double days = std::floor((now - loop.receivedAt) / 86400);
        // Whole days, never under one: 3.9 days give "3d", while half a day, a future time or a
        // non-finite difference give "1d". The cap keeps the value within what qint64 can hold
        // before the cast.
        const qint64 whole = std::isfinite(days) && days > 1 ? qint64(std::min(days, 1e15)) : 1;
        return QString::number(whole) + QStringLiteral("d");
    }
    return shortAgo(loop.receivedAt, now);
}

} // namespace brx
