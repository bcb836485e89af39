#pragma once

// The action bar of the simple look's item card: the primary and secondary
// buttons, what Ctrl+Return does for the item (act at once, choose the item
// first, or the two-press look-first check), and the More menu built afresh
// at every click. Plain functions over the item and the model; the card's
// view model carries them out on its body.

#include "model/records/SimpleAction.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
struct Loop;

namespace windows {

// Whether Ctrl+Return may run the primary action at once: never with a time
// proposal or for an agent draft, an invitation answer, a recap or closing
// the item; for a send, nudge or allow only when nothing needs a look
// first; for every other action yes.
bool ctrlReturnDirect(const AppModel& model, const Loop& loop, const std::optional<SimpleAction>& primary);

// Whether this body takes Ctrl+Return itself: the host's chosen flag when it
// has one; else unless the item is the one shown elsewhere.
bool barActive(const AppModel& model, const Loop& loop, std::optional<bool> chosen);

// What Ctrl+Return reaches when the primary button does not carry it.
enum class CtrlReturnPress { primary, choose, lookFirst, none };
CtrlReturnPress ctrlReturnPress(bool direct, bool active, const Loop& loop, const std::optional<SimpleAction>& primary);

// The primary button is disabled while the draft is written or rewritten
// and once the item is no longer open; the secondary only by the status.
bool primaryEnabled(const AppModel& model, const Loop& loop);

// One entry of the More menu, in order; `key` is its letter ("" for none).
enum class MoreEntry { editDraft, done, later, putAway, person, openInSource, shortcuts };
struct MoreMenuEntry {
    MoreEntry what;
    QString title;
    QString key;
    bool separatorBefore = false;
    friend bool operator==(const MoreMenuEntry&, const MoreMenuEntry&) = default;
};
std::vector<MoreMenuEntry> moreMenu(const AppModel& model, const Loop& loop);

// The title of the person entry: "Everything with " and the whole name for a
// company's person, else the first name.
QString everythingWithTitle(const Loop& loop);

} // namespace windows
} // namespace brx
