#pragma once

// Where a failure came from, the health of each source, and the problem the
// user dismissed. None of it is saved: it lives for one run. The model's
// operations over them are in model/AppModelProblems.cpp.

#include "foundation/Codec.h"
#include "foundation/Enum.h"
#include "foundation/Timestamp.h"

#include <cstddef>
#include <optional>
#include <utility>

namespace brx {

// The source of a failure. `detail` carries the account of `google` and the
// connector's name of `connector`, and is empty for every other kind. Two
// sources are equal when they are of the same kind with equal details.
struct ErrorSource {
    enum class Kind {
        google,
        googleSignIn,
        slack,
        github,
        granola,
        linear,
        ai,
        sending,
        app,
        connector,
        cloudSync
    };

#define BRX_ERRORSOURCE_FIELDS(F) F(ErrorSource::Kind, kind) F(QString, detail)
    BRX_FIELDS(BRX_ERRORSOURCE_FIELDS)

    static ErrorSource google(QString account) {
        return {Kind::google, std::move(account)};
    }
    static ErrorSource connector(QString name) {
        return {Kind::connector, std::move(name)};
    }
};
BRX_ENUM(ErrorSource::Kind, "google", "googleSignIn", "slack", "github", "granola", "linear", "ai", "sending",
         "app", "connector", "cloudSync")
BRX_RECORD(ErrorSource)

// An order for keying maps: by kind, then by detail in a way that agrees with
// the detail's canonical equality. It means nothing to the user.
bool operator<(const ErrorSource& a, const ErrorSource& b);
std::size_t qHash(const ErrorSource& source, std::size_t seed = 0);

// The health of one source. A source is failing while `failingSince` is
// present; a source never reported has no record and reads as all absent.
struct SourceHealth {
#define BRX_SOURCEHEALTH_FIELDS(F)                                                                           \
    F(std::optional<Timestamp>, lastGood)                                                                    \
    F(std::optional<Timestamp>, failingSince)                                                                \
    F(std::optional<QString>, reason)                                                                        \
    F(std::optional<Timestamp>, reportedAt)
    BRX_FIELDS(BRX_SOURCEHEALTH_FIELDS)

    bool isFailing() const {
        return failingSince.has_value();
    }
};
BRX_RECORD(SourceHealth)

// The problem the user dismissed: its sentence, its source (absent for a
// problem reported without one) and when it was dismissed.
struct DismissedProblem {
#define BRX_DISMISSEDPROBLEM_FIELDS(F) F(QString, text) F(std::optional<ErrorSource>, source) F(Timestamp, at)
    BRX_FIELDS(BRX_DISMISSEDPROBLEM_FIELDS)
};
BRX_RECORD(DismissedProblem)

// One problem of a failing source, for the connection-trouble lines: its
// sentence and when it was reported.
struct Problem {
#define BRX_PROBLEM_FIELDS(F) F(QString, text) F(Timestamp, at)
    BRX_FIELDS(BRX_PROBLEM_FIELDS)
};
BRX_RECORD(Problem)

// Gmail's Sent folder could not be read to find out whether an earlier send
// went.
struct CantCheckSent {
    friend bool operator==(const CantCheckSent&, const CantCheckSent&) = default;
};

// The time to pass to AppModel::recordHealth for "the source works now,
// whatever was reported before": 4001-01-01 00:00:00 UTC.
inline constexpr Timestamp kDistantFuture{63113904000.0};

// A failure sentence for the user: the headline, then the detail (trimmed,
// without a last sentence that promises a retry, with a full stop when it
// ends in none of ".", "?" and "!"), then
// " Try again." unless the detail already points to a fix or says to try
// again. Without a detail (or a blank one): the headline and " Try again.".
QString tryAgainMessage(const QString& headline, const std::optional<QString>& detail);

} // namespace brx
