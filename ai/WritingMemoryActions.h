#pragma once

// The app model's operations on the writing memory (`writing`): loading and
// saving writing.json, recording a sent draft the user changed, teaching,
// forgetting and removing rules. Every change is saved at once. All run on
// the main thread.

#include "model/records/WritingChannel.h"
#include "model/records/WritingMemory.h"
#include "foundation/TaskHandle.h"
#include "model/LoopEnums.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::ai {

// The writing channel of a card's source: e-mail for gmail, Slack for slack,
// none for every other source.
std::optional<WritingChannel> writingChannel(LoopSource source);

// Writes the memory to writing.json (nothing without a folder); a failure is
// logged and otherwise ignored.
void saveWriting(const AppModel& model, const WritingMemory& memory);

// Records a sent reply, nudge, recap or note built from the card's draft
// when what went out differs from what the app drafted (both trimmed), and
// gives the learning run it started, if any. Nothing for a demo card, a card
// outside e-mail and Slack, or one without a person.
std::optional<TaskHandle> rememberDraftEdit(AppModel& model, const Loop& card);

// Teaches a rule the user gave in their own words (the ask palette, quick
// add) and shows "Your drafts will follow it: “…”", whose undo takes the
// rule out again when this action added it. A rule that names a link or an
// address (isAllowedRule) is not taught and the notice says why. True when
// the rule is taught.
bool teachWritingRule(AppModel& model, const QString& rule);

// What shows that a note mailed to the user's own address came from the
// user: it is in the user's Sent label, or the receiving server's
// authentication results for the sender passed. A mail with neither could
// have been written by anyone.
struct OwnMailProof {
    bool inSentLabel = false;
    bool authenticationPassed = false;
    bool proves() const { return inSentLabel || authenticationPassed; }
};
// Teaches, without a notice, the rule found in a note the user mailed to
// themselves (ruleFromInstruction), but only when `proof` shows the mail is
// the user's own; otherwise nothing is taught. The rule taught, or none.
std::optional<QString> teachRuleFromOwnNote(AppModel& model, QStringView note, const OwnMailProof& proof);

// Takes a taught rule out and saves.
void forgetTaughtRule(AppModel& model, const QString& rule);
// Removes a learned rule of the channel for good and saves.
void removeLearnedRule(AppModel& model, const QString& rule, WritingChannel channel);
// Forgets what came through the account (WritingMemory::forgetAccount): its
// edits and the learned rules that came from them; the rules learned from
// the other accounts' edits stay. A learning run under way throws its answer
// away. Nothing changes when nothing came through the account.
void forgetWritingEdits(AppModel& model, const QString& account);
// Forgets all of it (the settings' action): the empty memory, saved; a
// learning run under way throws its answer away.
void forgetAllWriting(AppModel& model);

} // namespace brx::ai
