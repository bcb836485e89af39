#pragma once

// The index items of records the model already holds: a mail message, a
// calendar event, a recorded meeting and the meeting-notes findings of one
// meeting. Pure; texts are not shortened here (the store cuts them).

#include "context/ContextRecords.h"
#include "model/EmailAddress.h"

#include <QSet>
#include <QString>
#include <optional>
#include <vector>

namespace brx {

struct EmailMessage;
struct Loop;
struct Meeting;
struct MeetingRecord;
struct MeetingFindings;

namespace context {

// The item of a message read from `account`; none for a message without a
// thread, a draft, spam, trash, a chat, a promotion or social mail, and an
// invitation.
std::optional<ContextItem> mailItem(const EmailMessage& message, const QString& account);
ContextItem calendarItem(const Meeting& meeting, const QString& account);
// `related`: the keys of indexed items of the same meeting.
ContextItem meetingRecordItem(const MeetingRecord& record, const TextList& related);
ContextItem meetingNotesItem(const QString& key, const MeetingFindings& findings, const TextList& related);
// What the card items of a pass know of the accounts: the first Google
// account, the Slack workspace, the connected accounts (lower case; none
// when sample content is included), and whether the meeting notes are
// connected (or sample content is included).
struct CardAccounts {
    std::optional<QString> firstAccount;
    std::optional<QString> slackTeam;
    std::optional<QSet<QString>> accounts;
    bool meetingNotes = false;
};
// A card's items: the card itself, then the Gmail thread, the Slack thread
// and the meeting note it belongs to, each when it applies (the Gmail thread
// of a connected account, the Slack thread with a workspace, the meeting
// note while the meeting notes are connected). `line`: the
// log's sentence of its latest closing; `related`: the keys of indexed
// items of its meeting.
std::vector<ContextItem> cardItems(const Loop& card, const std::optional<QString>& line,
                                   const TextList& related, const CardAccounts& accounts);
// The title of a card's item; a Slack card's is never the message itself.
QString cardContextTitle(const Loop& card);
// The key of the meeting note a meeting-notes card belongs to, or none.
std::optional<QString> cardMeetingNotesKey(const Loop& card);
// A decimal number with nothing else around it ("12", "-3.5"); none for
// anything else ("inf", "1e3", " 1").
std::optional<double> strictDecimal(QStringView text);

// The addresses that have an address, in order, as participants.
std::vector<ContextParticipant> participantsFromAddresses(const std::vector<EmailAddress>& addresses);

} // namespace context
} // namespace brx
