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
#include <memory>
#include <optional>
#include <vector>

namespace brx::trackers {

// The patterns that find the terms, made once for many texts.
struct RedactionPatterns;

struct RedactionTerms {
    QStringList names;     // single words, ascending
    QStringList companies; // longer first, then ascending
    // Made by redactionTerms; without them each text makes its own.
    std::shared_ptr<const RedactionPatterns> patterns;
};

// The names and companies to take out of the words of these reporters.
RedactionTerms redactionTerms(const std::vector<FixReporter>& reporters);

// The text with the personal details replaced, every step over the whole
// text (a caller that quotes only its start cuts what comes back, so markup
// taken out never brings part of a detail into the quote); a text whose
// redaction cannot finish (a pattern out of time) comes back as
// "[redacted]" whole, never partly redacted.
QString redactCustomerText(QStringView text, const RedactionTerms& terms);

} // namespace brx::trackers
