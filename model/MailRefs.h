/*
 * Plain records that tie an entry to the message, event or person it came from. Each record names
 * its fields once, in a list macro that takes another macro F and applies it to every type and
 * name. BRX_FIELDS expands that list inside the struct, BRX_RECORD follows at namespace scope, and
 * MailRefs.cpp passes the same list to BRX_RECORD_IMPL. A new field therefore goes into the list
 * alone, while a new record needs all of these steps. Optional fields may be absent, so readers
 * test them before use.
 */
#pragma once

// What an entry points back to in mail, Slack and the calendar, and the
// reminders and introductions it carries.

#include "foundation/Codec.h"
#include "foundation/Enum.h"
#include "foundation/Timestamp.h"
#include "model/EmailAddress.h"

#include <optional>
#include <vector>

namespace brx {

using EmailAddressList = std::vector<EmailAddress>;

// The Gmail message behind an entry.
struct GmailRef {
// The preprocessor splits arguments at commas, so a type with a comma between its angle brackets
// needs an alias before it can stand in a list. A line comment cannot go inside either: the
// backslash would carry it over the fields that follow.
#define BRX_GMAILREF_FIELDS(F)                                                                               \
    F(QString, threadId)                                                                                     \
    F(QString, messageId)                                                                                    \
    F(std::optional<QString>, rfcMessageId)                                                                  \
    F(std::optional<QString>, references)                                                                    \
    F(QString, subject)                                                                                      \
    F(QString, replyTo)                                                                                      \
    F(std::optional<TextList>, replyLabels)                                                                  \
    F(std::optional<EmailAddressList>, alsoTo)                                                               \
    F(std::optional<EmailAddressList>, cc)                                                                   \
    F(std::optional<TextList>, copied)                                                                       \
    F(std::optional<EmailAddressList>, blindCopied)                                                          \
    F(std::optional<TextList>, mailingLists)                                                                 \
    F(std::optional<QString>, account)                                                                       \
    F(std::optional<QString>, writeAs)                                                                       \
    F(std::optional<QString>, teamInbox)
    // `replyTo` is one string of comma-separated addresses, while `alsoTo`, `cc` and `blindCopied`
    // are lists of parsed ones. Code that reads `replyTo` has to split it, as repliesOnlyToNoReply
    // does.
    BRX_FIELDS(BRX_GMAILREF_FIELDS)

    // True when `replyTo` names at least one address and every one of them
    // is a no-reply address.
    bool repliesOnlyToNoReply() const;
};
BRX_RECORD(GmailRef)

// The Slack message behind an entry.
struct SlackRef {
// `outside` and `broadcast` have three states: absent, false and true. A bare `if (ref.outside)`
// only asks whether a value is there and passes for a stored false; use `value_or(false)` to read
// the answer.
#define BRX_SLACKREF_FIELDS(F)                                                                               \
    F(QString, channel)                                                                                      \
    F(QString, ts)                                                                                           \
    F(std::optional<QString>, replyThread)                                                                   \
    F(QString, place)                                                                                        \
    F(std::optional<QString>, mention)                                                                       \
    F(std::optional<QString>, sender)                                                                        \
    F(std::optional<bool>, outside)                                                                          \
    F(std::optional<bool>, broadcast)                                                                        \
    F(std::optional<qint64>, members)
    // `place` is shown to the user: Loop::summaryLine puts it after "A message in " when the entry
    // has neither a gist nor a title, so it should read well at the end of that sentence.
    BRX_FIELDS(BRX_SLACKREF_FIELDS)
};
BRX_RECORD(SlackRef)

// A calendar event the app made for an entry: time held, or a meeting booked.
struct HoldRef {
// None of the four is optional, so code that makes a hold must have the event's id, account and
// both times at hand.
#define BRX_HOLDREF_FIELDS(F) F(QString, eventID) F(QString, account) F(Timestamp, start) F(Timestamp, end)
    BRX_FIELDS(BRX_HOLDREF_FIELDS)
};
BRX_RECORD(HoldRef)

// A recap's Slack post.
struct RecapPost {
// Declared ahead of RecapRef, which holds an optional RecapPost and so needs the complete type.
#define BRX_RECAPPOST_FIELDS(F)                                                                              \
    F(std::optional<QString>, text) F(std::optional<QString>, channel) F(std::optional<QString>, place)
    BRX_FIELDS(BRX_RECAPPOST_FIELDS)
};
BRX_RECORD(RecapPost)

// A meeting recap that is ready to send.
struct RecapRef {
    // Nested, yet registered outside the struct like the other records, under its qualified name.
    struct Recipient {
#define BRX_RECAPREF_RECIPIENT_FIELDS(F) F(QString, name) F(QString, email)
        BRX_FIELDS(BRX_RECAPREF_RECIPIENT_FIELDS)
    };
    using RecipientList = std::vector<Recipient>;

// The list is expanded inside the struct and again at namespace scope in MailRefs.cpp. Types
// nested in the record are therefore written in full, as RecapRef::RecipientList; the short name
// would not be found outside the struct.
#define BRX_RECAPREF_FIELDS(F)                                                                               \
    F(QString, meeting)                                                                                      \
    F(Timestamp, meetingEnd)                                                                                 \
    F(RecapRef::RecipientList, to)                                                                           \
    F(std::optional<RecapRef::RecipientList>, leftOff)                                                       \
    F(QString, account)                                                                                      \
    F(qint64, steps)                                                                                         \
    F(std::optional<QString>, series)                                                                        \
    F(std::optional<RecapPost>, slack)                                                                       \
    F(std::optional<bool>, emailSent)
    // `to` is always present, if perhaps empty, while `leftOff` may be absent altogether.
    // `emailSent` is an optional bool, so test its value and not just its presence.
    BRX_FIELDS(BRX_RECAPREF_FIELDS)
};
// The recipient comes first because RecapRef's own fields contain lists of it.
BRX_RECORD(RecapRef::Recipient)
BRX_RECORD(RecapRef)

// A reminder that comes up with the entry's counterpart.
struct ReminderRef {
    // Each enumerator has its text in the BRX_ENUM line below the struct; change the two together.
    enum class Moment { meeting, theyWrite };

// `moment` is the one field a reminder must have; `meetingStart` can be absent even where
// `meeting` is set, as the type does not tie them.
#define BRX_REMINDERREF_FIELDS(F)                                                                            \
    F(ReminderRef::Moment, moment)                                                                           \
    F(std::optional<Timestamp>, cameAt)                                                                      \
    F(std::optional<QString>, meeting)                                                                       \
    F(std::optional<Timestamp>, meetingStart)                                                                \
    F(std::optional<QString>, via)
    BRX_FIELDS(BRX_REMINDERREF_FIELDS)
};
// The texts stand in the order of the enumerators, so a new one goes in at the same position in
// both places. The enum comes before the record that has a field of its type.
BRX_ENUM(ReminderRef::Moment, "meeting", "theyWrite")
BRX_RECORD(ReminderRef)

// The meeting an entry prepares for.
struct PrepRef {
#define BRX_PREPREF_FIELDS(F) F(QString, meetingID) F(QString, title) F(Timestamp, start)
    BRX_FIELDS(BRX_PREPREF_FIELDS)
};
BRX_RECORD(PrepRef)

// The user's regular update mail that comes due again.
struct UpdateRef {
// Unlike the copies in GmailRef, `cc` and `bcc` are not optional here: no copies means an empty
// list, and loops over them need no test first.
#define BRX_UPDATEREF_FIELDS(F)                                                                              \
    F(QString, lastID)                                                                                       \
    F(QString, subject)                                                                                      \
    F(Timestamp, sentAt)                                                                                     \
    F(double, every)                                                                                         \
    F(EmailAddressList, to)                                                                                  \
    F(EmailAddressList, cc)                                                                                  \
    F(EmailAddressList, bcc)
    BRX_FIELDS(BRX_UPDATEREF_FIELDS)
};
BRX_RECORD(UpdateRef)

// An introduction the user owes: the person is asked first, and only after a
// yes is the introduction written.
struct IntroAsk {
// The optional fields hold how far the asking has come, and the type does not tie them together.
// Code that sets `answeredAt` or `declined` must itself keep to the order of asking first, then
// answering.
#define BRX_INTROASK_FIELDS(F)                                                                               \
    F(QString, name)                                                                                         \
    F(QString, email)                                                                                        \
    F(std::optional<Timestamp>, askedAt)                                                                     \
    F(std::optional<QString>, askThread)                                                                     \
    F(std::optional<Timestamp>, answeredAt)                                                                  \
    F(std::optional<bool>, declined)
    BRX_FIELDS(BRX_INTROASK_FIELDS)
};
BRX_RECORD(IntroAsk)

// The user's answer to a calendar invitation.
enum class RSVP { accepted, tentative, declined };
// Same order as the enumerators, as with ReminderRef::Moment.
BRX_ENUM(RSVP, "accepted", "tentative", "declined")

} // namespace brx
