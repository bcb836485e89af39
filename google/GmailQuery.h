#pragma once

// Putting addresses from cards and mail into Gmail search queries. An
// address that came from outside (meeting notes, a Slack profile, a card from
// another computer) could otherwise widen a search ("x@y.com OR in:inbox")
// and let a check close a card over mail that never went to that person.

#include <QString>
#include <QStringView>

namespace brx::google {

// True for an address that can stand in a search as one term: exactly one
// "@" with text on both sides, no white space and none of {}()":.
bool isPlainAddress(QStringView address);

} // namespace brx::google
