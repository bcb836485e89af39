#pragma once

// The look-first confirmation: an entry that needs a look first is not acted
// on by the first press of the keyboard. Return only points at what to
// check; Ctrl+Return points too, and a second Ctrl+Return on the same entry
// within three seconds does the action anyway. A click on the action's
// button does it at once. Main thread only.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

#include <QStringView>
#include <optional>

namespace brx {

class AppModel;
class SimpleAction;
struct Loop;

// The first Ctrl+Return press on an entry: the entry's id, and when it was
// pressed by the model clock.
struct LookFirstPress {
#define BRX_LOOKFIRSTPRESS_FIELDS(F) F(QString, id) F(Timestamp, at)
    BRX_FIELDS(BRX_LOOKFIRSTPRESS_FIELDS)
};
BRX_RECORD(LookFirstPress)

// A request to the entry's view to show what to check. `confirmWith` says
// how to do it anyway ("Ctrl+↩ again", the title of the main action, or "A
// click") and labels the warning toast. Every ask has a new random UUID as
// its nonce, so two asks are never equal and the view reacts to each.
struct LookFirstAsk {
#define BRX_LOOKFIRSTASK_FIELDS(F) F(QString, id) F(QString, confirmWith) F(QString, nonce)
    BRX_FIELDS(BRX_LOOKFIRSTASK_FIELDS)
};
BRX_RECORD(LookFirstAsk)

namespace LookFirst {

// The keyboard shortcut that confirms, as every text here shows it
// (Ctrl+Return).
inline constexpr QStringView kConfirmShortcut = u"Ctrl+\u21A9";

// How long after a first press a second one still acts, in seconds; both
// ends of the window count.
inline constexpr double kPressWindow = 3;

// A Ctrl+Return press on an entry: acts (confirmed) when it is the second
// press on the same entry within the window, else records the press and
// asks. Nothing for an entry that is not open. True when the action was done.
bool press(const Loop& loop, const QString& title, AppModel& model);

// Asks the entry's view to light up what to check, or shows the toast when
// there is nothing to light up.
void ask(const Loop& loop, const QString& confirmWith, AppModel& model);

// Shows "<first reason>: <label> when it looks right" when the entry needs a
// look first; nothing otherwise. `text` is the text being sent, if any.
void toast(const Loop& loop, const QString& label, const std::optional<QString>& text, AppModel& model);

// The end of the second-press window of the stored press, when it is for
// this entry.
std::optional<Timestamp> pressDeadline(const QString& id, const AppModel& model);

// The send button's label: during the window of a press on this entry,
// "Ctrl+↩ again to <action>" (never wrapping) after the label and " · ";
// otherwise the label unchanged.
std::optional<QString> buttonLabel(const std::optional<QString>& label, const QString& id,
                                   const SimpleAction& action, Timestamp now, const AppModel& model);

// The help of the send button titled `title`.
QString helpText(const QString& title);

} // namespace LookFirst
} // namespace brx
