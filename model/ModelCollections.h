#pragma once

// Reading helpers over the app model's collections
// (model/AppModelCollections.cpp), for sources that do not make models: see
// model/ModelParts.h. Pure: they change nothing and keep the order they read.

#include "foundation/Codec.h"
#include "model/records/EmailMessage.h"
#include "model/records/FollowUpWait.h"
#include "model/records/SlackPendingChange.h"
#include "model/records/ThreadBrief.h"

#include <QString>
#include <vector>

namespace brx {

class AppModel;

// "to:" + a + " cc:" + a for each well-formed address a.
TextList aliasSearchTerms(const TextList& aliases);
// The lowercase form of each address.
TextList lowercasedAddresses(const TextList& addresses);
TextList lowercasedAddresses(const TextSet& addresses);
// The Gmail message id of each loop that has a Gmail reference, and of each
// activity entry (its own reference's, else its kept card's).
TextList listedMessageIDs(const AppModel& model);
TextList loggedMessageIDs(const AppModel& model);
// The address of each connected Google account that has one.
TextList accountEmails(const AppModel& model);
// True when a loop with this Message-ID belongs to another account than the
// reading one (or to one no longer connected).
bool isHeldByOtherAccount(const AppModel& model, const QString& rfcMessageId, const QString& account);
// True when a message's sender is one of the user's own addresses or `address`.
bool hasMessageFromOwnAddress(const AppModel& model, const std::vector<EmailMessage>& messages,
                              const QString& address);
TextMap<ThreadBrief> briefsWithout(const AppModel& model, const TextSet& loopIds);
TextMap<TextList> voiceSamplesWithout(const AppModel& model, const QString& account);
TextMap<FollowUpWait> followUpWaitsWithout(const AppModel& model, const QString& account);
TextMap<FollowUpWait> dueFollowUpWaits(const AppModel& model, const QString& account);
// The pending Slack edits that came under 10 minutes ago.
TextMap<SlackPendingChange> freshSlackPendingChanges(const AppModel& model);

} // namespace brx
