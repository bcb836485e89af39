// Operations of this area whose own parts are not built yet: each says
// what is still missing and what happens until then.

#include "trackers/FixNotes.h"
#include "trackers/LinearIssues.h"

#include "foundation/Keychain.h"
#include "model/AppModel.h"
#include "model/CoreState.h"

namespace brx {

namespace {

// The toast of an issue left in Linear, with the reason.
Toast stillInLinear(const LinearIssueRef& issue, const QString& reason, Timestamp now) {
    return Toast::plain(issue.identifier + QStringLiteral(" is still in Linear: ") + reason, now);
}

QString removalNotBuilt() { return QStringLiteral("this version can't remove Linear issues. Delete it there."); }

} // namespace

// Still missing: the Linear client's "issueDelete" mutation. Until it exists
// an issue cannot be removed, and the user is told so in the failure's toast.
QCoro::Task<> trackers::removeLinearIssue(QPointer<AppModel> model, LinearIssueRef issue) {
    if (!model || !model->secret(QString(Keychain::linearApiKey))) co_return;
    model->showToast(stillInLinear(issue, removalNotBuilt(), model->core().exactNow));
}

// Still missing: the notes back to a Slack fix's reporters (their drafts in
// the reporters' threads); until they exist nothing is drafted.
QCoro::Task<> trackers::draftFixNotes(AppModel&, QString) { co_return; }

} // namespace brx
