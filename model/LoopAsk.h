#pragma once

// What an entry asks of the user, in one short line, and the headings that
// name the person each entry of a list is with.

#include "foundation/Codec.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {

struct Activity;
struct Loop;

// The first name of the entry's counterpart when it reads as a person's name
// of two to four capitalised words (titles such as "Dr." passed over); none
// for a promise for the user, a coding agent's, a connector's or a recap
// entry, an address, an organisation or an automated sender.
std::optional<QString> counterpartFirstName(const Loop& loop);

// For each entry (by id, the first entry kept when ids repeat) the label of
// its person: the first name when nobody else in the list goes by it, else
// the counterpart label ("For you" for a promise for the user).
TextMap<QString> groupHeadings(const std::vector<Loop>& loops);

// One short line of what the entry asks of the user: a coding agent's state
// phrase, the request in its gist, its cleaned title or the first question
// of its message, clipped to 60 characters (a coding agent's line is never
// clipped). Empty only when the shown title is.
QString askText(const Loop& loop);

// The ask line without the counterpart's name where it reads as well
// without: after a verb that takes a person ("Email Dana the invoice" →
// "Email the invoice") or behind "with", "to" or "for" at the end ("Catch up
// with Dana" → "Catch up"). The whole name is tried before the first name;
// month names and possessives are left alone.
QString shortenAsk(const QString& ask, const QString& counterpart);

// A history entry's headline, first rule that holds: the shortened ask of
// its card; an allowed or denied entry's text when not empty; for a single
// entry not from a coding agent, the shortened ask of an item made for it
// from the entry's id, source, title and counterpart; else its title.
QString simpleLine(const Activity& entry);

// The entry's ask line: for a hand-off with a step left, "Next: " and that
// step's title; else the ask shortened against its counterpart.
QString askLine(const Loop& loop);

// What an entry waits on, said with the person's first name: "<name>'s
// waiting: <title>", and for reviews "<name> invited you: " (calendar),
// "<name> in Linear: ", "<name> requested changes: " (GitHub changes) or
// "<name>'s waiting on your review: ", then the title.
QString owedLine(const Loop& loop, const QString& firstName);

// The steps behind askText, for the places that clean one text on its own.
namespace ask {

// The text as an ask: blanks collapsed, reply prefixes, trailing tags,
// lead-ins and greetings taken away, a question rewritten as a request;
// none when nothing but a greeting or filler words is left.
std::optional<QString> cleanAsk(QStringView text);
// "<Name> needs you to sign the lease." with the first name "Name" gives
// "Sign the lease"; none for a gist that asks nothing of more than one word.
std::optional<QString> requestFromGist(QStringView gist, const QString& firstName);
// At most 60 characters: cut at the last space within 61, trailing blanks
// and punctuation dropped, "…" added.
QString clipAsk(const QString& text);

} // namespace ask

} // namespace brx
