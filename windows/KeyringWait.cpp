/*
 * Turns the state of the saved data into the title, detail, button and notice of the wait. One
 * refresh reads the data access, the toast and the model's clock afresh whenever any of them
 * changes. It emits changed only when the outcome differs. Pressing the button only passes the
 * request to the model: the words change when the model reports a new access.
 */
#include "windows/KeyringWait.h"

#include "model/CoreState.h"
#include "model/LocalData.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"

namespace brx::windows {

KeyringWaitText keyringWaitText(DataAccess access) {
    switch (access) {
    case DataAccess::waiting:
        return {QStringLiteral("Waiting for your keyring to unlock\u2026"),
                QStringLiteral("Your list is sealed with a key kept in your keyring. It opens here as soon as the "
                               "keyring gives it."),
                false};
    case DataAccess::locked:
        return {QStringLiteral("Your keyring is locked"),
                QStringLiteral("Brenvix can't open your list until the keyring is unlocked, and nothing is saved "
                               "until then. Nothing saved before is lost: your list opens here as soon as the "
                               "keyring is unlocked."),
                true};
    case DataAccess::open:
    case DataAccess::unsaved:
        break;
    }
    // An open or unsaved access has no words, and tryAgain stays false with them.
    return {};
}

KeyringWaitModel::KeyringWaitModel(AppModel& model, QObject* parent) : QObject(parent), model_(model) {
    CoreState& core = coreState(model_);
    connect(&core, &CoreState::dataAccessChanged, this, &KeyringWaitModel::refresh);
    // A refused press says so on the toast; its time runs out with the tick.
    connect(&core, &CoreState::toastChanged, this, &KeyringWaitModel::refresh);
    connect(&core, &CoreState::shownNowChanged, this, &KeyringWaitModel::refresh);
    // The connections report only later changes, so the state at the start is read here.
    refresh();
}

QVariantMap KeyringWaitModel::layout() {
    return {{QStringLiteral("width"), 520}, {QStringLiteral("spacing"), 12}, {QStringLiteral("noticeGap"), 20}};
}

void KeyringWaitModel::tryAgain() { askKeyringAgain(model_); }

void KeyringWaitModel::refresh() {
    const DataAccess access = coreState(model_).dataAccess();
    const bool shown = !isOpen(access);
    const KeyringWaitText text = keyringWaitText(access);
    QString notice;
    const CoreState& core = coreState(model_);
    // Outside the wait, or once the toast's time is up, notice stays empty, which clears an
    // earlier one.
    if (shown && core.toast() && toastVisible(model_, core.shownNow()))
        notice = core.toast()->text;
    // The clock's ticks arrive here too, so without this test the views would read everything
    // again at each one.
    if (shown == shown_ && text == text_ && notice == notice_)
        return;
    shown_ = shown;
    text_ = text;
    notice_ = notice;
    emit changed();
}

} // namespace brx::windows
