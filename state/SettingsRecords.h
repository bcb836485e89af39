#pragma once

// Small records and enumerations kept inside the settings (Preferences):
// where customer fixes are filed and how they start on their own, learned
// dictation corrections, where meetings' Slack posts go, and the choices of
// the heads-up, the dictation key and the morning summary.

#include "model/records/CodingAgent.h"
#include "foundation/Codec.h"
#include "foundation/Enum.h"
#include "foundation/Timestamp.h"
#include "model/FixRecords.h"

#include <optional>
#include <vector>

namespace brx {

// Where customer fixes are filed: a GitHub repository or a Linear team.
struct FixTracker {
#define BRX_FIXTRACKER_FIELDS(F) F(FiledIssue::Tracker, tracker) F(QString, id) F(QString, name)
    BRX_FIELDS(BRX_FIXTRACKER_FIELDS)
};
BRX_RECORD(FixTracker)

// A Linear agent user that a fix can be delegated to.
struct LinearAgentUser {
#define BRX_LINEARAGENTUSER_FIELDS(F) F(QString, id) F(QString, name)
    BRX_FIELDS(BRX_LINEARAGENTUSER_FIELDS)
};
BRX_RECORD(LinearAgentUser)

// The automatic-start settings of one fix tracker, kept in the settings per
// tracker under "github:<repository>" or "linear:<team>". It reads leniently:
// a missing or null key keeps the value below, and an agent text that names
// no coding agent gives no agent; a value of the wrong JSON type still fails.
struct FixAutoStart {
#define BRX_FIXAUTOSTART_FIELDS(F)                                                                           \
    F(bool, isOn, false)                                                                                     \
    F(std::optional<CodingAgent>, agent)                                                                     \
    F(std::optional<LinearAgentUser>, delegate)                                                              \
    F(qint64, dailyCap, 5)                                                                                   \
    F(bool, workflowConfirmed, false)                                                                        \
    F(std::vector<Timestamp>, starts)                                                                        \
    F(std::optional<QString>, repo)
    BRX_FIELDS(BRX_FIXAUTOSTART_FIELDS)
};
BRX_RECORD(FixAutoStart)

// A learned dictation correction: what the speech engine wrote and what to
// write instead.
struct DictationWord {
#define BRX_DICTATIONWORD_FIELDS(F) F(QString, heard) F(QString, write) F(std::optional<Timestamp>, learned)
    BRX_FIELDS(BRX_DICTATIONWORD_FIELDS)

    // Its identity: `heard` in lower case.
    QString id() const;
};
BRX_RECORD(DictationWord)

// The corrections that write the same text. Never stored.
struct DictationWordGroup {
    QString write;
    std::vector<DictationWord> heard;

    // One group per distinct `write` text (compared exactly), in the order of
    // each text's first occurrence, each holding its words in input order.
    static std::vector<DictationWordGroup> grouped(const std::vector<DictationWord>& words);
};
bool operator==(const DictationWordGroup& a, const DictationWordGroup& b);

// Where a meeting's Slack post goes.
struct MeetingSlackChannel {
#define BRX_MEETINGSLACKCHANNEL_FIELDS(F) F(std::optional<QString>, channel) F(std::optional<QString>, place)
    BRX_FIELDS(BRX_MEETINGSLACKCHANNEL_FIELDS)
};
BRX_RECORD(MeetingSlackChannel)

// When the where-you-are heads-up shows: only when something is new or due,
// every time, or only for meetings.
enum class HeadsUpWhen { newOrDue, everyTime, meetingsOnly };
BRX_ENUM(HeadsUpWhen, "newOrDue", "everyTime", "meetingsOnly")

// The key held down to dictate.
enum class DictationHoldKey { rightOption, rightCommand, rightControl };
BRX_ENUM(DictationHoldKey, "rightOption", "rightCommand", "rightControl")

// Where the morning summary goes: nowhere, to the user's Slack DM with
// themself, or by mail to themself.
enum class MorningSummaryChannel { off, slack, email };
BRX_ENUM(MorningSummaryChannel, "off", "slack", "email")

} // namespace brx
