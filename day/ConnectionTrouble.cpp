/*
 * Picks out of the health table the connection problems worth naming. failingSources gathers the
 * candidates, showsConnectionTrouble judges one by its source, age and wording, and
 * problemNeedsReconnect does the wording test alone.
 */
#include "day/ConnectionTrouble.h"

#include "foundation/APIError.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/ProblemTexts.h"
#include "model/Problems.h"
#include <optional>

namespace brx {

std::map<ErrorSource, Problem> day::failingSources(const AppModel& model) {
    std::map<ErrorSource, Problem> failing;
    // The reason and report time are optional, so both are tested before they are dereferenced; a
    // record lacking either is left out.
    for (const auto& [source, health] : listState(model).health())
        if (health.failingSince && health.reason && health.reportedAt)
            failing.emplace(source, Problem{*health.reason, *health.reportedAt});
    return failing;
}

bool day::showsConnectionTrouble(const AppModel& model, const ErrorSource& source, const Problem& problem) {
    switch (source.kind) {
    case ErrorSource::Kind::googleSignIn:
    case ErrorSource::Kind::sending:
    case ErrorSource::Kind::app:
    case ErrorSource::Kind::cloudSync:
        return false;
    default:
        break;
    }
    // The limit is exclusive: a problem 1799 seconds old can still be named, one of 1800 cannot.
    if (coreState(model).exactNow - problem.at >= kConnectionTroubleFor) return false;
    return problemNeedsReconnect(problem.text);
}

bool day::problemNeedsReconnect(const QString& text) {
    // Must come first: a sentence that promises a retry is refused even if it also contains a
    // phrase below.
    if (promisesRetry(text))
        return false;
    if (problemSource(text) || isGoogleSignInProblem(text))
        return true;
    // These match by exact case, so "Reconnect" is found but "reconnect" is not. Rewording the
    // problem sentences can break the match.
    for (const char16_t* phrase : {u"is turned off in your Google Cloud project", u"needs renewing", u"didn't accept",
                                   u"Reconnect"})
        if (text.contains(QStringView(phrase)))
            return true;
    return false;
}

} // namespace brx
