#pragma once

// The edit bar of a card whose draft is open in the editor: "Save",
// "Cancel" and the hint "esc to cancel"; and storing an edited draft. The
// text being typed lives in the card's kept view state (CardViewStates), so
// it outlives the row; Save stores it, Cancel drops it, and a send of the
// card while it is open stores it first: what goes out is what the user
// sees.

#include "list/ReplyRow.h"

#include <QString>
#include <vector>

namespace brx {

class AppModel;

namespace list {

// Stores `text` as the draft of the loop `id` (nothing when no loop has
// it): a text that is blank once trimmed removes the draft, any other is
// kept as typed. An unchanged draft changes nothing; otherwise the first
// edit keeps the former draft in `originalDraft`, and `draftEditedAt`
// becomes now.
void saveDraftEdit(AppModel& model, const QString& id, const QString& text);

// "Save" of the card `id`: stores the text in its editor and ends editing.
void saveEdit(AppModel& model, const QString& id);

// "Cancel" of the card `id`: ends editing and drops the text in its editor;
// the draft stays as it was.
void cancelEdit(AppModel& model, const QString& id);

// Before the card `id` is sent: when its draft is open in the editor, the
// text there is saved and editing ends.
void saveEditBeforeSend(AppModel& model, const QString& id);

// "Save" (primary, sea) and "Cancel" (quiet).
std::vector<RowButton> editBarButtons();

// "esc to cancel".
QString editBarHint();

} // namespace list
} // namespace brx
