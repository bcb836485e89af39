#include "trackers/FixNoteProblem.h"

#include "trackers/FixTexts.h"

namespace brx {

QString trackers::describe(FixNoteProblem problem) {
    switch (problem) {
    case FixNoteProblem::noGoogleAccount:
        return QStringLiteral("Connect a Google account to send this email");
    case FixNoteProblem::noSlack:
        return QStringLiteral("Connect Slack to send this");
    case FixNoteProblem::nowhere:
        break;
    }
    return QStringLiteral("There's nowhere to send it");
}

// The card's own first reporter, whose note is the card's draft, is checked
// by the send itself; the joined reporters, and those only the user's other
// computer holds, are the notes blocker's.
std::optional<QString> trackers::fixNoteProblem(const AppModel&, const Loop& item,
                                                const std::optional<QString>& accountID) {
    return fixNotesBlocker(item, accountID.value_or(QString()));
}

} // namespace brx
