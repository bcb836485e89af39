#pragma once

// The short id by which a card is named to a coding agent and on what is
// filed for it.

#include <QString>

namespace brx {

// The agent work id of a card: "brenvix-" and the lower-case hex of the
// first four bytes of the SHA-256 digest of the card id's UTF-8 bytes. The
// same on every run; different cards may share one.
QString agentWorkID(const QString& cardId);

} // namespace brx
