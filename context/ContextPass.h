#pragma once

// One indexing pass: brings the index up to date with what the model holds
// (the user's identities, the people and Slack members, the calendar,
// recorded meetings, meeting-notes findings and the cards). It runs only as
// a write of the index's queue, so passes never overlap.

#include "context/ContextItemBuilders.h"
#include "context/ContextMeetingRecords.h"
#include "context/ContextRecords.h"
#include "model/Activity.h"
#include "model/Loop.h"
#include "model/records/Interaction.h"
#include "model/records/Meeting.h"
#include "model/records/MeetingFindings.h"
#include "model/records/SlackIdentity.h"

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <set>
#include <vector>

namespace brx {

class AppModel;
class ContextStore;

// What a pass depends on, taken in one go; a pass whose snapshot equals
// the last complete one does nothing. The store compares by identity.
struct ContextPass {
    std::set<QString> addresses;
    std::optional<SlackIdentity> slack;
    std::vector<std::optional<QString>> accounts;
    std::vector<Loop> loops;
    TextMap<Loop> held;
    std::vector<Interaction> interactions;
    std::vector<Meeting> meetings;
    std::vector<Meeting> weekMeetings;
    TextMap<std::vector<Meeting>> meetingsByAccount;
    TextMap<std::vector<Meeting>> weekMeetingsByAccount;
    TextMap<QString> slackEmails;
    TextMap<QString> slackNames;
    // The meeting-notes findings, and whether the meeting notes are
    // connected; none while they are not (their items stay out of the index
    // until a connection brings them).
    TextMap<MeetingFindings> findings;
    bool meetingNotes = false;
    std::vector<StampedMeetingRecord> records;
    std::vector<Activity> activity;
    bool samples = false;
    const ContextStore* store = nullptr;
    qint64 generation = 0;
    std::map<QString, std::uint64_t> indexed;
    std::set<QString> learned;

    bool operator==(const ContextPass&) const = default;
};

namespace context {

// The address the sample content's items are filed under.
inline constexpr const char* kSampleAccount = "you@example.com";

QCoro::Task<> runContextPass(AppModel& model, std::vector<StampedMeetingRecord> records,
                             std::shared_ptr<ContextStore> store);

// One item per calendar event the model holds, each event once, by account
// address.
std::vector<ContextItem> calendarContextItems(const AppModel& model);
// The keys of the indexed items of the same meeting (chiefly its calendar
// event), found by time and title and remembered per meeting.
QCoro::Task<TextList> meetingLinks(AppModel& model, QString key, QString title,
                                   std::optional<Timestamp> start, Timestamp end,
                                   std::set<ContextItem::Source> sources,
                                   std::shared_ptr<ContextStore> store);
// Whether two titles name the same meeting.
bool titlesMatch(const QString& a, const QString& b);

} // namespace context
} // namespace brx
