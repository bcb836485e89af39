/*
 * Moves the text being typed from a card's kept view state into the loop's draft, or drops it.
 * Saving and cancelling both take the text out first and then end editing; they differ only in
 * whether it is stored.
 */
#include "card/EditBar.h"

#include "card/CardView.h"
#include "model/CoreState.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelParts.h"
#include <optional>
#include <vector>

namespace brx::list {

namespace {

// The text in the card's editor, when it has any, taken out of the kept
// view state.
std::optional<QString> takeEditText(AppModel& model, const QString& id) {
    CardViewState& state = CardViewStates::of(model).at(id);
    std::optional<QString> text = std::move(state.editText);
    // A moved-from optional still holds a value, so without the reset a later save would find a
    // leftover text and store it over the draft.
    state.editText.reset();
    return text;
}

void endEditing(AppModel& model, const QString& id) {
    // Another card may be the one in the editor by now; its editing goes on.
    if (coreState(model).editingLoopID() == id) coreState(model).setEditingLoopID(std::nullopt);
}

} // namespace

void saveDraftEdit(AppModel& model, const QString& id, const QString& text) {
    list::editDraftByHand(model, id, text);
}

void saveEdit(AppModel& model, const QString& id) {
    const std::optional<QString> text = takeEditText(model, id);
    // No text at all leaves the draft alone, whereas an emptied editor still has a value, the
    // empty string, and is stored.
    if (text)
        saveDraftEdit(model, id, *text);
    endEditing(model, id);
}

void cancelEdit(AppModel& model, const QString& id) {
    (void)takeEditText(model, id);
    endEditing(model, id);
}

void saveEditBeforeSend(AppModel& model, const QString& id) {
    if (coreState(model).editingLoopID() == id) saveEdit(model, id);
}

std::vector<RowButton> editBarButtons() {
    return {{QString::fromLatin1(SendButton::save), QStringLiteral("Save"), QStringLiteral("Keep your changes to the draft"),
             QString(), true, true},
            {QString::fromLatin1(SendButton::cancel), QStringLiteral("Cancel"),
             QStringLiteral("Leave the draft as it was (esc)"), QString(), false, true}};
}

QString editBarHint() { return QStringLiteral("esc to cancel"); }

} // namespace brx::list
