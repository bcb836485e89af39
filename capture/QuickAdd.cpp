/*
 * Runs one quick-add command and answers with a sentence and whether it took effect. The quiet run
 * and the run with notices each pick their branch by the command's type and share the helpers for
 * waits, plans and rules. quickAdd wraps the second and compares the current notice's id before
 * and after. That one current notice is what the steps pass results through, so the order of
 * reading and replacing it matters. Waits and plans suspend, so the model is held by a
 * ModelPointer.
 */
#include "capture/QuickAdd.h"

#include "ai/WritingMemoryActions.h"
#include "capture/AddOwed.h"
#include "capture/PersonReminders.h"
#include "day/PlacePlan.h"
#include "model/LocalData.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "model/records/DueDates.h"
#include "model/records/RecipientName.h"
#include "triage/Reminder.h"
#include "triage/StartWait.h"

#include <QPointer>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx::capture {

namespace {

QString reminderSentence(const Reminder& reminder) {
    return QStringLiteral("Brenvix will bring it up ") + Reminder::whenPhrase(reminder.moment, reminder.person.name);
}

// Gives the id as a value, so it can be held across a suspension and compared once the notice has
// been replaced. Two readings with no notice showing count as equal.
std::optional<QString> currentToastID(const AppModel& model) {
    const std::optional<Toast>& toast = coreState(model).toast();
    return toast ? std::optional<QString>(toast->id) : std::nullopt;
}

// A wait: its own sentence, set when it begins "Waiting on".
QCoro::Task<NoticedAdd> runWait(ModelPointer model, triage::WaitFor wait) {
    const QString said = co_await triage::startWait(*model, std::move(wait));
    co_return NoticedAdd{said, said.startsWith(u"Waiting on")};
}

// A calendar plan: it reports only through the notice, which is cleared
// first so that the notice read afterwards is the plan's.
QCoro::Task<NoticedAdd> runPlan(ModelPointer model, day::CalendarPlan plan) {
    coreState(*model).setToast(std::nullopt);
    co_await day::addToCalendar(model, std::move(plan));
    // The model may have gone while the calendar worked; the empty answer counts as not worked.
    if (!model)
        co_return NoticedAdd{};
    const std::optional<Toast>& toast = coreState(*model).toast();
    if (!toast)
        co_return NoticedAdd{QStringLiteral("Couldn't add it to your calendar"), false};
    // A notice's text can tell of a failure too, so the calendar entries listed for undo decide
    // whether it worked.
    co_return NoticedAdd{toast->text, !toast->undoCalendar.empty()};
}

// A rule for the drafts, with the writing memory's own notice. A rule that
// is refused (it names a link or an address) answers with that notice's
// reason, not with the promise that drafts will follow it.
NoticedAdd runTeach(AppModel& model, const QString& rule) {
    if (ai::teachWritingRule(model, rule))
        return NoticedAdd{QStringLiteral("Your drafts will follow it"), true};
    const std::optional<Toast>& toast = coreState(model).toast();
    return NoticedAdd{toast ? toast->text : QString(), false};
}

void putUp(AppModel& model, QString text, std::optional<QString> undoAdded, bool needsAttention = false) {
    Toast toast = Toast::plain(std::move(text), coreState(model).exactNow);
    toast.undoAdded = std::move(undoAdded);
    toast.needsAttention = needsAttention;
    coreState(model).setToast(std::move(toast));
}

} // namespace

QCoro::Task<QuietAdd> quickAddQuietly(AppModel& modelRef, PaletteItem::Command command) {
    // Made before the first suspension, since a plain reference cannot tell later that the model
    // is gone. The command is held by value, so its parts stay valid across the waits.
    ModelPointer model(&modelRef);
    if (refuseWhileDataClosed(*model)) co_return QuietAdd{dataClosedNotice(dataAccess(*model)), false};
    if (const auto* remember = std::get_if<palette::Remember>(&command)) {
        const Owed& owed = remember->owed;
        addOwed(*model, owed, true);
        QString said = owed.person ? QStringLiteral("Added: you owe ") + calledName(*owed.person)
                                   : QStringLiteral("Added to your list");
        // Only the start of the value is read: "monthly" gives every month, and anything else that
        // is set gives every week.
        if (owed.repeats)
            said += owed.repeats->startsWith(u"monthly") ? QStringLiteral(", every month")
                                                         : QStringLiteral(", every week");
        co_return QuietAdd{said, true};
    }
    if (const auto* remind = std::get_if<palette::Remind>(&command)) {
        addReminder(*model, remind->reminder, true);
        co_return QuietAdd{reminderSentence(remind->reminder), true};
    }
    if (auto* wait = std::get_if<palette::WaitFor>(&command)) {
        const NoticedAdd run = co_await runWait(model, std::move(wait->wait));
        co_return QuietAdd{run.said, run.worked};
    }
    if (auto* plan = std::get_if<palette::Plan>(&command)) {
        const NoticedAdd run = co_await runPlan(model, std::move(plan->plan));
        co_return QuietAdd{run.said, run.worked};
    }
    if (const auto* teach = std::get_if<palette::Teach>(&command)) {
        const NoticedAdd run = runTeach(*model, teach->rule);
        co_return QuietAdd{run.said, run.worked};
    }
    co_return QuietAdd{};
}

std::optional<QString> addedForLaterDay(const PaletteItem::Command& command, Timestamp now, const Calendar& calendar) {
    const auto* remember = std::get_if<palette::Remember>(&command);
    if (!remember || !remember->owed.due)
        return std::nullopt;
    const std::optional<Timestamp> due = parseDueDate(QStringView(*remember->owed.due), now, calendar);
    // Both tests are needed. At 15:00, words read as 18:00 today pass the first but share today's
    // day number; a time yesterday has another day number but is not after now.
    if (!due || !(*due > now) || calendar.dayNumber(*due) == calendar.dayNumber(now))
        return std::nullopt;
    return QStringLiteral("Added for ") + *remember->owed.due;
}

QCoro::Task<std::optional<NoticedAdd>> performQuickAdd(AppModel& modelRef, PaletteItem::Command command) {
    ModelPointer model(&modelRef);
    if (refuseWhileDataClosed(*model)) co_return NoticedAdd{dataClosedNotice(dataAccess(*model)), false};
    const std::optional<QString> before = currentToastID(*model);
    if (const auto* remember = std::get_if<palette::Remember>(&command)) {
        const QString id = addOwed(*model, remember->owed, true);
        putUp(*model, QStringLiteral("Added"), id);
        if (listState(*model).mainWindowIsOpen() && !coreState(*model).editingLoopID()) {
            coreState(*model).setFocusedLoopID(id);
            listState(*model).setShownLoopID(std::nullopt);
        }
        co_return NoticedAdd{QStringLiteral("Added"), true};
    }
    if (const auto* remind = std::get_if<palette::Remind>(&command)) {
        const QString id = addReminder(*model, remind->reminder, true);
        const QString said = reminderSentence(remind->reminder);
        putUp(*model, said, id);
        co_return NoticedAdd{said, true};
    }
    if (auto* wait = std::get_if<palette::WaitFor>(&command)) {
        const NoticedAdd run = co_await runWait(model, std::move(wait->wait));
        // The model is tested first because the wait suspended. With notice "a" before and "b"
        // now, "b" stays up and the sentence is only returned.
        if (model && currentToastID(*model) == before)
            putUp(*model, run.said, std::nullopt, !run.worked);
        co_return run;
    }
    // runPlan clears and reads the notice itself, so the id taken above plays no part here.
    if (auto* plan = std::get_if<palette::Plan>(&command))
        co_return co_await runPlan(model, std::move(plan->plan));
    if (const auto* teach = std::get_if<palette::Teach>(&command)) {
        const NoticedAdd run = runTeach(*model, teach->rule);
        // Teaching does not suspend, so the model needs no new test. A refusal that put up its own
        // notice has changed the id and is left showing.
        if (currentToastID(*model) == before)
            putUp(*model, run.said, std::nullopt);
        co_return run;
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QuickAddResult>> quickAdd(AppModel& modelRef, PaletteItem::Command command) {
    ModelPointer model(&modelRef);
    const std::optional<QString> before = currentToastID(*model);
    const std::optional<NoticedAdd> run = co_await performQuickAdd(*model, std::move(command));
    // With the model gone the notice cannot be read, so there is no result even if the command
    // took effect.
    if (!run || !model)
        co_return std::nullopt;
    const std::optional<QString> after = currentToastID(*model);
    // From "a" to "b" gives "b"; from "a" to "a" gives none. If "a" went and nothing followed, the
    // ids differ, but the later one is itself empty.
    co_return QuickAddResult{run->said, run->worked, after != before ? after : std::nullopt};
}

bool quickAddCanUndo(const AppModel& model, const std::optional<QString>& toastID) {
    if (!toastID)
        return false;
    // The id has to match first, so that a later notice's undo is not taken for this one's.
    const std::optional<Toast>& toast = coreState(model).toast();
    return toast && toast->id == *toastID && toast->canUndo();
}

} // namespace brx::capture
