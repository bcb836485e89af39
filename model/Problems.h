#pragma once

// Where a failure came from, the health of each source, and the problem the
// user dismissed. None of it is saved: it lives for one run.
//
// Still missing: recording problems and successes, the current problem with
// its time windows, dismissing, and the failure sentence builder.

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
};
BRX_RECORD(SourceHealth)

// The problem the user dismissed: its sentence, its source (absent for a
// problem reported without one) and when it was dismissed.
struct DismissedProblem {
#define BRX_DISMISSEDPROBLEM_FIELDS(F) F(QString, text) F(std::optional<ErrorSource>, source) F(Timestamp, at)
    BRX_FIELDS(BRX_DISMISSEDPROBLEM_FIELDS)
};
BRX_RECORD(DismissedProblem)

} // namespace brx
