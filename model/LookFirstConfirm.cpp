/*
 * Makes the first keyboard press on an entry point at what to check, and a second one soon after
 * do the action. press() keeps a single pending press in the core state and passes first presses
 * to ask(), which stores a request for the view or falls back to toast(). pressDeadline() and
 * buttonLabel() read that same stored press, so a first press on another entry ends the earlier
 * one's window.
 */
#include "model/LookFirstConfirm.h"

#include "foundation/Codec.h"
#include "foundation/CodecImpl.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/LookFirst.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/Toast.h"
#include "model/records/SimpleAction.h"

#include <QUuid>
#include <optional>

namespace brx {

BRX_RECORD_IMPL(LookFirstPress, BRX_LOOKFIRSTPRESS_FIELDS)
BRX_RECORD_IMPL(LookFirstAsk, BRX_LOOKFIRSTASK_FIELDS)

namespace LookFirst {

namespace {

QString newUuid() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString shortcut() {
    return kConfirmShortcut.toString();
}

// The stored press, when it is for this entry.
const LookFirstPress* pressFor(const QString& id, const AppModel& model) {
    const auto& pressed = coreState(model).lookFirstPressed();
    return pressed && pressed->id == id ? &*pressed : nullptr;
}

// With a press at 10.0, both 10.0 and 13.0 count and 13.1 does not; a time before the press never
// counts.
bool withinWindow(const LookFirstPress& pressed, Timestamp now) {
    return now >= pressed.at && now <= pressed.at + kPressWindow;
}

} // namespace

bool press(const Loop& given, const QString& title, AppModel& model) {
    // The current version of the entry; the copy stays valid whatever the
    // observers of the fields set below do to the list.
    Loop loop = given;
    for (const Loop& candidate : coreState(model).loops()) {
        if (candidate.id == given.id) {
            loop = candidate;
            break;
        }
    }
    // An entry no longer in the list is judged by the status of the copy passed in.
    if (loop.status != Loop::Status::open) return false;

    const Timestamp now = coreState(model).exactNow;
    if (const LookFirstPress* pressed = pressFor(loop.id, model); pressed && withinWindow(*pressed, now)) {
        // Cleared before acting, so a further press asks afresh. `pressed` points at the stored
        // value and must not be read after this.
        coreState(model).setLookFirstPressed(std::nullopt);
        actOnFocused(model, true, std::move(loop), title);
        return true;
    }
    // Replaces an expired press or one on another entry, which starts a new window.
    coreState(model).setLookFirstPressed(LookFirstPress{loop.id, now});
    ask(loop, shortcut() + QStringLiteral(" again"), model);
    return false;
}

void ask(const Loop& loop, const QString& confirmWith, AppModel& model) {
    const Check found = check(loop, std::nullopt, model);
    if (!found.marks.empty() || found.goesTo || found.note)
        coreState(model).setLookFirstAsked(LookFirstAsk{loop.id, confirmWith, newUuid()});
    else
        toast(loop, confirmWith, std::nullopt, model);
}

void toast(const Loop& loop, const QString& label, const std::optional<QString>& text, AppModel& model) {
    // The entry's own draft decides whether a toast appears at all; `text` only changes which
    // reason it names, with a general phrase when `text` gives none.
    const TextList withDraft = reasons(loop, std::nullopt, model);
    if (withDraft.empty()) return;
    const TextList found = text ? reasons(loop, text, model) : withDraft;
    const QString reason = found.empty() ? QStringLiteral("Take a look first") : found.front();
    coreState(model).setToast(
        Toast::plain(reason + QStringLiteral(": ") + label + QStringLiteral(" when it looks right"),
                     coreState(model).exactNow));
}

std::optional<Timestamp> pressDeadline(const QString& id, const AppModel& model) {
    // The deadline may already have passed, as an expired press stays stored until another
    // replaces it.
    if (const LookFirstPress* pressed = pressFor(id, model)) return pressed->at + kPressWindow;
    return std::nullopt;
}

std::optional<QString> buttonLabel(const std::optional<QString>& label, const QString& id,
                                   const SimpleAction& action, Timestamp now, const AppModel& model) {
    const LookFirstPress* pressed = pressFor(id, model);
    if (!pressed || !withinWindow(*pressed, now)) return label;
    QString phrase = shortcut() + QStringLiteral(" again to ") + lowercased(action.title());
    // No-break spaces go in before the label is joined, so only the phrase is kept on one line. An
    // action titled "Send" under the label "Reply" gives "Reply · Ctrl+↩ again to send".
    phrase.replace(u' ', QChar(0x00A0));
    if (label) return *label + QStringLiteral(" \u00B7 ") + phrase;
    return phrase;
}

QString helpText(const QString& title) {
    return QStringLiteral("It needs a look first: Return points at what to check, and never sends it.\n") +
           shortcut() + QStringLiteral(" points too; press it again within ") + QString::number(kPressWindow) +
           QStringLiteral(" seconds to do it anyway. A click on ") + title + QStringLiteral(" does it.");
}

} // namespace LookFirst
} // namespace brx
