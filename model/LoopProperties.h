#pragma once

// What every view and finder reads from an entry beside its fields: names and
// symbols of its source, and the tests of where a reply would go. The entry's
// own derived members are declared in Loop.h and defined in LoopProperties.cpp.

#include "model/LoopEnums.h"

#include <QString>

#include <optional>

namespace brx {

struct Loop;

// The product name of a source ("Gmail", "Claude Code", "Brenvix" for added).
QString sourceDisplayName(LoopSource source);

// True for the local coding agents: Claude Code, Codex and Cursor.
bool isCodingAgent(LoopSource source);

// The entry has agent work of this computer's own: an agent run, or a
// promise with an agent session or a working agent.
bool hasAgentWork(const Loop& loop);

// True when the text is present and not empty after trimming.
bool hasNonBlankText(const std::optional<QString>& text);

// The text without the run of "Re:", "Fwd:", "[External]" and the like at its
// start, trimmed.
QString stripReplyPrefixes(QStringView text);

// The text without its leading reply and forward marks ("Re:", "Fwd:",
// "AW:", "SV:", repeated, in any case), trimmed; a bracketed tag or any
// other word before a colon stays.
QString trimReplyPrefixes(QStringView text);

// True when a reply to these reply-to addresses would reach a malformed
// address or a domain other than the person's.
bool replyToLeavesDomain(QStringView replyTo, const std::optional<QString>& counterpart);

// The follow-up variant: a malformed address, or a single recipient whose text
// after the last "@" differs from the person's.
bool recipientLeavesDomain(QStringView recipients, const std::optional<QString>& counterpart);

// True when the text asks to change bank or payment details.
bool mentionsPaymentChange(QStringView text);

} // namespace brx
