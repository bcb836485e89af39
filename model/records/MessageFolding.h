#pragma once

// A message folded to what its writer newly wrote: without the quoted earlier
// mail, the confidentiality notice or "Sent from my phone" line at the bottom,
// and the tail of the signature (title, company, phone numbers). Plain line
// rules and three patterns; pure functions, safe on any thread.

#include <QString>
#include <QStringList>

namespace brx {

// The lines of a text: "\r\n" and then a lone "\r" read as "\n", cut at each
// "\n" (empty lines kept).
QStringList messageLines(const QString& text);

// The folded text: the quoted reply, the footer and the signature's tail cut,
// blank lines at the end dropped, trimmed. When nothing is left, the whole
// text trimmed.
QString foldedMessageText(const QString& text);

// Each of these takes the lines of a message and gives the same lines with
// some left out, none changed.
// The lines before the quoted earlier mail: ">" lines and the attribution
// above them left out (an answer between quoted parts stays); everything from
// an unmarked quote, an "-----Original Message-----" line, a line of 32
// underscores or a "From:"/"Sent:" header block on cut.
QStringList cutQuotedReply(const QStringList& lines);
// The lines before the first confidentiality notice or "Sent from" line.
QStringList cutFooter(const QStringList& lines);
// The lines before a "-- " signature line; else the lines down to a sign-off
// and the name under it, when what follows is a short tail without a
// question; else the lines without a closing contact block.
QStringList cutSignature(const QStringList& lines);
// The lines without a closing block of 2 to 10 short lines after a blank line
// when one of them holds a phone number, a licence number or a "Tel:" label.
QStringList cutContactBlock(const QStringList& lines);

// Whether a line reads as a writer's name: 1 to 4 words, at most 40
// characters, only letters, spaces, ".", "'" and "-".
bool looksLikeNameLine(const QString& line);

} // namespace brx
