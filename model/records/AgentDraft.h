/*
 * Defines the draft as a record whose fields come from macro lists. Each list is expanded inside
 * its struct and again by the implementation macro in the source file, so a field is added or
 * changed in one place. A single type serves both channels, told apart by the via field, with the
 * details that may be absent held as optional values.
 */
#pragma once

// An e-mail or Slack message written by a coding agent and waiting on the user.

#include "foundation/Box.h"
#include "foundation/Codec.h"
#include "foundation/Enum.h"
#include "foundation/Timestamp.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"

#include <optional>
#include <vector>

namespace brx {

struct AgentDraft {
    enum class Via { email, slack };

    struct Recipient {
// The optional flag keeps "not stated" apart from false, so test for a value before reading it.
#define BRX_AGENTDRAFT_RECIPIENT_FIELDS(F)                                                                   \
    F(QString, name) F(QString, email) F(std::optional<bool>, isNew) F(std::optional<QString>, instead)
        BRX_FIELDS(BRX_AGENTDRAFT_RECIPIENT_FIELDS)
    };
    using RecipientList = std::vector<Recipient>;

// Nested types are written with their AgentDraft:: prefix because the list is also expanded
// outside the struct, where the short names would not resolve.
#define BRX_AGENTDRAFT_FIELDS(F)                                                                             \
    F(AgentDraft::Via, via)                                                                                  \
    F(LoopSource, agent)                                                                                     \
    F(QString, project)                                                                                      \
    F(QString, text)                                                                                         \
    F(std::optional<QString>, original)                                                                      \
    F(Timestamp, writtenAt)                                                                                  \
    F(std::optional<Timestamp>, editedAt)                                                                    \
    F(std::optional<QString>, requestID)                                                                     \
    F(std::optional<qint64>, step)                                                                           \
    F(AgentDraft::RecipientList, to)                                                                         \
    F(std::optional<QString>, subject)                                                                       \
    F(std::optional<QString>, account)                                                                       \
    F(Box<GmailRef>, thread)                                                                                 \
    F(Box<SlackRef>, slack)                                                                                  \
    F(std::optional<QString>, slackPerson)
    BRX_FIELDS(BRX_AGENTDRAFT_FIELDS)
};
// The strings follow the order of the enumerators in Via; keep the two in step.
BRX_ENUM(AgentDraft::Via, "email", "slack")
BRX_RECORD(AgentDraft::Recipient)
BRX_RECORD(AgentDraft)

} // namespace brx
