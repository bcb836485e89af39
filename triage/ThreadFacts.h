#pragma once

// The key facts of a mail thread: the thread written out as text for the AI
// model, and the model's answer turned into at most five short lines that
// can be shown as they are (no quotes, no number the thread doesn't have,
// no long run of words copied from it).

#include "foundation/Codec.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <optional>
#include <vector>

namespace brx {

struct EmailMessage;

namespace triage {

// The thread (oldest first) as the model reads it: who the user is, then the
// last 15 messages with their sender ("the user" for the user's own), date,
// attachments and text (cut at 1500 characters), then the ask.
QString threadFactsInput(const std::vector<EmailMessage>& messages, const QString& accountAddress,
                        const TextList& otherAddresses, const QString& firstName, const QTimeZone& zone,
                        const QLocale& locale);

// The fact lines of the model's answer to `sent`: each checked, repeats left
// out, at most five.
TextList parseThreadFacts(const QString& answer, const QString& sent);

// One line of the answer cleaned of bullets and stray emphasis, ending in a
// full stop; none when it is empty, NONE, too long, quotes, speaks of "the
// user", names a number that `sent` does not have, or copies eight words of
// it in a row.
std::optional<QString> checkedFact(const QString& line, const QString& sent);

// The numbers of a text with thousands separators taken out and a trailing
// ".00" dropped, so "1,200.00" and "1200" are one number.
TextSet numbersIn(const QString& text);

// Whether `fact` repeats eight or more consecutive words of `sent` (case and
// punctuation aside).
bool copiesRun(const QString& fact, const QString& sent);

// The lowercased words of a text: runs of letters, digits and apostrophes.
TextList threadWords(const QString& text);

} // namespace triage
} // namespace brx
