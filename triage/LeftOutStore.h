#pragma once

// The mail and Slack messages kept off the list, as the app model keeps
// them: recording one (once per message), the 300 it holds, which of them
// the left-out line shows and in what order, and forgetting those of a
// source that goes. The last three days of them are saved
// (AppModel::recentLeftOut). Main thread.

#include "foundation/Timestamp.h"
#include "model/records/EmailMessage.h"
#include "model/records/LeftOut.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
struct SlackMessageEvent;
} // namespace brx

namespace brx::triage {

// Records a mail the mail reader of `account` kept off the list for
// `reason`; `keyword` names the rule that fired (LeftOut::detailPhrase).
// Its detail joins Gmail's category (Updates, else Forums) and the
// keyword's phrase with " · ". Nothing when the message is already left
// out. Elsewhere also called leaveOutMail.
void leaveOut(AppModel& model, const EmailMessage& message, const QString& account, LeftOut::Reason reason,
              const std::optional<QString>& keyword = std::nullopt);

// Records a Slack message the Slack handling set aside as not needing a
// reply: `text` as the handler has it, the sender's display name and
// address (if known), the place text and whether the sender is outside the
// workspace. Nothing when the message is already left out.
void leaveOutSlack(AppModel& model, const SlackMessageEvent& event, const QString& text, const QString& fromName,
                   const std::optional<QString>& fromEmail, const QString& place, bool outside);

// Appends `entry`, keeps the 300 newest by date (sorting only when there
// are more) and schedules a save.
void recordLeftOut(AppModel& model, LeftOut entry);

// Whether the entry's source is connected now: a mail entry's account is a
// connected Google account (either case); a Slack entry's workspace has a
// user token or is named in the settings.
bool leftOutSourceConnected(const AppModel& model, const LeftOut& entry);
// Whether the left-out line shows the entry for a window starting at
// `start`: dated from `start` up to now, not being brought in, its source
// connected.
bool leftOutShows(const AppModel& model, const LeftOut& entry, Timestamp start);
// The entries the left-out line shows for the day window, didn't need a
// reply first and muted last, the newest first within a reason.
std::vector<LeftOut> shownLeftOut(const AppModel& model);

// Drops the entries of a source that goes: with `isSlack` every Slack
// entry, else the mail entries of the Google account `source` (either case).
void forgetLeftOut(AppModel& model, const QString& source, bool isSlack);

} // namespace brx::triage
