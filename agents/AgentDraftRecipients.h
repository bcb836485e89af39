#pragma once

// The people and places an agent names for its draft, found among what the
// user already deals with: an e-mail entry becomes a recipient (an address
// never seen is kept and marked new), a Slack entry a channel or a direct
// message. Nothing is sent while they are resolved.

#include "model/records/AgentDraft.h"
#include "model/records/Person.h"

#include <QString>
#include <expected>
#include <functional>
#include <qcoro/qcorotask.h>
#include <utility>
#include <vector>

namespace brx {
class AppModel;
struct Loop;
struct Activity;
struct GoogleAccount;
} // namespace brx

namespace brx::agents {

// An entry longer than this is no address and no name; it is refused before
// any pattern reads it.
inline constexpr qsizetype kMaxRecipientEntry = 320;

// What an e-mail entry is looked up in: the people the user deals with,
// first met first, and the user's own addresses (lower case).
struct RecipientBook {
    std::vector<Person> people;
    TextList ownAddresses;
    // The people's names and addresses lower-cased, in their order, so that
    // the entries of one request do not lower-case them again (index()).
    std::vector<QString> lowerNames;
    std::vector<QString> lowerEmails;
    void index();
};

// One e-mail entry (trimmed): "Name <address>", an address, or a name of a
// person with an address (exact name, then first name, then the beginnings
// of the name's words). Fails with the sentence for the agent.
std::expected<AgentDraft::Recipient, QString> emailRecipient(const QString& entry, const RecipientBook& book);

// The Google account the e-mail goes from: that of the first card with one
// of the recipients whose mail came to an account, else the first connected
// account's address.
std::optional<QString> draftAccount(const AgentDraft::RecipientList& to, const std::vector<Loop>& loops,
                                    const std::vector<GoogleAccount>& accounts);

// A Slack channel by its name without "#": (conversation id, "#name") pairs.
using SlackPlaces = std::vector<std::pair<QString, QString>>;
std::optional<SlackRef> slackChannelRef(const QString& query, const SlackPlaces& places);

// A Slack destination: the conversation and, for a direct message, the
// person's name.
struct SlackDestination {
    SlackRef ref;
    std::optional<QString> person;
};

// The user's Slack channels as (id, "#name") pairs, read at most once; an
// empty list when they cannot be read.
using SlackChannelList = std::function<QCoro::Task<SlackPlaces>()>;

// What a Slack entry is looked up in, gathered from the cards and then the
// activity log: the channels ("#" places) and the direct messages (with the
// person's name; the coding agents' cards left out, and of the log only
// single messages from Slack).
struct SlackLookup {
    SlackPlaces channels;
    SlackPlaces directMessages;
};
SlackLookup slackLookup(const std::vector<Loop>& loops, const std::vector<Activity>& activity);

// The Slack entry: a channel of the lookup, a channel of the user's list
// ("#" entries, or a name no direct message has), or a direct message ("@"
// entries skip the channels). Fails with the sentence for the agent.
QCoro::Task<std::expected<SlackDestination, QString>> slackDestination(QString entry, SlackLookup lookup,
                                                                       SlackChannelList channels);

} // namespace brx::agents
