#pragma once

// The row of buttons under a reply-like card (a reply owed, a nudge, a
// promise holding a drafted e-mail, and the kinds with no row of their own),
// the small row of a follow-up whose mail bounced, and what the card's other
// send rows share with them: a button as the view draws it, a row made of
// buttons around the Later menu and the extras, and pressing a button.
// Nothing here keeps state; each row is made anew from the loop and the
// model.

#include "model/records/CodingAgent.h"
#include "model/records/SimpleAction.h"
#include "ui/CardLabels.h"
#include "list/WaitsRow.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
struct Loop;

namespace list {

// The ids of the buttons of a card's send rows.
namespace SendButton {
inline constexpr char send[] = "send";
inline constexpr char edit[] = "edit";
inline constexpr char draftReply[] = "draftReply";
inline constexpr char replyIn[] = "replyIn";
inline constexpr char fixIn[] = "fixIn";
inline constexpr char dismiss[] = "dismiss";
inline constexpr char skip[] = "skip";
inline constexpr char stopWaiting[] = "stopWaiting";
inline constexpr char openInGmail[] = "openInGmail";
inline constexpr char undo[] = "undo";
inline constexpr char save[] = "save";
inline constexpr char cancel[] = "cancel";
inline constexpr char writeTo[] = "writeTo";
inline constexpr char done[] = "done";
} // namespace SendButton

// A row left to right: `lead`, the Later menu when `laterMenu`, `closing`,
// a spacer of at least `minSpacer` points, and the card's extras when
// `extras`. Primary buttons are tinted with the sea accent.
struct ButtonRow {
    std::vector<RowButton> lead;
    bool laterMenu = false;
    std::vector<RowButton> closing;
    double minSpacer = 0;
    bool extras = false;
};

// Whether pressing the button `id` changes the list, and so runs inside the
// card's motion: Send, Fix in, the closing buttons, Save and Undo.
bool pressIsAnimated(QStringView id);

// Whether Send is the card's Return action: never for a recap; not in the
// classic look while the reply's recipients raise a look-first note; not
// while the card is being handed off; else yes.
bool sendsOnReturn(const Loop& loop, const AppModel& model);

// The reply's own send title: "Send", "Nudge", "Reply all", or, with
// `naming`, one that names the recipient ("Send to Ana", "Reply to Ana",
// "Nudge Ana", "Send to Ana and Bo" for an introduction); "Open in Gmail"
// for an investor update. The send button itself reads primaryTitle, which
// goes first with the titles of owed introductions and of customer notes.
QString sendTitle(const Loop& loop, const AppModel& model, bool naming);

// The title of a sending simple action on the card, as the panel shows it:
// for `sendAgentDraft` on a card with an agent draft, the agent draft's own
// send label (long, naming the recipient, unless the classic look is on); for `send` and `nudge`, the card's primary title
// (list/PrimaryTitle.h, naming the person unless the classic look is on), where "Reply all" becomes "Send to
// all " and the number of people the reply reaches (its To and Cc people and
// every reply-to address; 1 without Gmail); for any other action its title.
QString sendTitle(const SimpleAction& action, const Loop& loop, const AppModel& model);

// The help of Send by kind ("Send this reply to Ana, with 8 seconds to undo
// (Return)" ...).
QString sendHelp(const Loop& loop, const AppModel& model);

// The main row of a reply-like card. `sendKeyHint` is Send's key hint
// (list/ActionRow.h's sendKeyHint) when the card already worked it out from
// its look-first reasons, which are then not read again.
ButtonRow replyActions(const Loop& loop, const AppModel& model,
                       const std::optional<QString>& sendKeyHint = std::nullopt);

// The row of a follow-up whose mail bounced: "Open in Gmail", the Later
// menu, "Stop waiting"; no extras.
ButtonRow bouncedActions(const Loop& loop, const AppModel& model);

// The title of the card's dismissing action: "Not for me", "Stop waiting",
// "Got it", "Skip", "Remove"/"Don’t send", "Not mine"/"Dismiss" by kind.
QString dismissTitle(const Loop& loop);

// Carries out the button `button` on the card `id` (the card's motion is
// the caller's): send, open the editor, ask for a draft, open where it
// lives, start the first agent offered, dismiss (not for me), stop waiting
// or mark done. The edit bar's, the sending row's and the promise row's own
// buttons are theirs.
void pressRowButton(AppModel& model, const QString& id, QStringView button);

} // namespace list
} // namespace brx
