#include "trackers/FixNoteProblem.h"

#include "model/AppModel.h"

#include "foundation/Text.h"
#include "model/records/FirstName.h"
#include "model/BracketedPhrase.h"
#include "trackers/FixCards.h"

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

// Still missing: the reporters whose notes wait on the user's other Mac, and
// the card's own first reporter (whose note is the card's draft, checked by
// the send itself). The other reporters still to tell are checked here.
std::optional<QString> trackers::fixNoteProblem(const AppModel&, const Loop& item,
                                                const std::optional<QString>&) {
    if (!item.promise || !item.promise->fixes || !item.promise->mergedAt || !item.promise->reporters)
        return std::nullopt;
    const std::vector<const FixReporter*> toTell = reportersToTell(item);
    for (const FixReporter* reporter : toTell) {
        if (!reporter->draft || trimmedText(*reporter->draft).isEmpty())
            return QStringLiteral("Nothing's written to ") + firstName(reporter->name) +
                   QStringLiteral(" yet. Write to them, or leave them out.");
    }
    for (const FixReporter* reporter : toTell) {
        TextList before{reporter->words};
        if (reporter->subject)
            before.push_back(*reporter->subject);
        before.push_back(item.title);
        if (const std::optional<QString> phrase = firstBracketedPhrase(*reporter->draft, reporter->modelDraft, before))
            return QStringLiteral("Fill in ") + *phrase + QStringLiteral(" in the note to ") + firstName(reporter->name) +
                   QStringLiteral(" before sending");
    }
    return std::nullopt;
}

} // namespace brx
