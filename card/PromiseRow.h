#pragma once

// The row of a promise card: the one step that closes the promise (Done, or
// for a fix ready to review, the pull request on GitHub) and the few that
// move it forward (write to the person, open it where it lives, send the
// invitation it promised, draft the recurring update, file the fix as an
// issue), the Later menu, and its own extras.

#include "list/CardExtraChoices.h"
#include "list/ReplyRow.h"
#include "triage/InvitePromises.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
struct Loop;

namespace list {

// The ids of the promise row's buttons.
namespace PromiseButton {
inline constexpr char review[] = "review";
inline constexpr char openPage[] = "openPage";
inline constexpr char done[] = "done";
inline constexpr char write[] = "write";
inline constexpr char openIn[] = "openIn";
inline constexpr char invite[] = "invite";
inline constexpr char draftUpdate[] = "draftUpdate";
inline constexpr char fileIssue[] = "fileIssue";
} // namespace PromiseButton

// The row, with `invite` the invitation the promise calls for (if any).
// The buttons are all in `lead`, the primary first; then the Later menu and
// the extras (promiseRowExtras).
ButtonRow promiseActions(const Loop& loop, const AppModel& model,
                         const std::optional<triage::PromisedInvite>& invite);
// The same with the invitation as the model finds it.
ButtonRow promiseActions(const Loop& loop, const AppModel& model);

// The row's extras, in order: stop the cloud run, open the filed issue,
// open the pull request, the coding agents', ask for more time, hold time,
// add to Linear, "Not mine" for a meeting promise the user owes, Dismiss.
std::vector<CardExtra> promiseRowExtras(AppModel& model, const Loop& loop);

// Whether pressing the button changes the list (and runs inside the card's
// motion): Done alone.
bool promisePressIsAnimated(QStringView button);

// Presses the button `button` of the promise row of the card `id`. Nothing
// for a button the row does not offer now or that is disabled. The writing,
// drafting and filing run on their own and are not tied to the card.
void pressPromiseButton(AppModel& model, const QString& id, QStringView button);

} // namespace list
} // namespace brx
