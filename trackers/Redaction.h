#pragma once

// Taking customers' personal details out of their words before the words
// leave this computer (an issue filed for a fix, a coding agent's prompt, the
// AI model's context): invisible characters, HTML comments and tags go;
// addresses, mentions, phone numbers and the reporters' companies and names
// become bracketed placeholders. The names and companies come from the
// reporters themselves: their display names, their addresses and the
// signatures at the end of their words.

#include "model/FixRecords.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace brx {
struct Loop;
} // namespace brx

namespace brx::trackers {

struct RedactionTerms {
    QStringList names;     // single words, ascending
    QStringList companies; // longer first, then ascending
};

// The names and companies to take out of the words of these reporters.
RedactionTerms redactionTerms(const std::vector<FixReporter>& reporters);

// The text with the personal details replaced. The text is first cut to
// `limit` + 256 user-perceived characters (the caller cuts to `limit`
// afterwards; a negative limit cuts nothing); a text
// whose redaction cannot finish (a pattern out of time) comes back as
// "[redacted]" whole, never partly redacted.
QString redactCustomerText(QStringView text, const RedactionTerms& terms, qsizetype limit);

// The company an address belongs to, lower-cased: the label before the
// top-level domain (and before a second-level one such as "co"), unless it
// is a personal mail provider or shorter than three characters.
std::optional<QString> companyFromAddress(QStringView address);

// A company name at the start of a line (before "·", "|", "•" or "/"): one to
// five words, the first capitalised, no digit or "@", no sign-off word and
// none of `excluded` (lower-case words).
std::optional<QString> companyPhrase(QStringView line, const QStringList& excluded);

// The fix card's reporters: its own first (the counterpart, their address,
// their words, where to answer them — its mail thread only when the card
// has no Slack reference — and the card's draft as their note), then the
// reporters who joined. Empty for a card that carries no fix.
std::vector<FixReporter> fixReporters(const Loop& card);

} // namespace brx::trackers
