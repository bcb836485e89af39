#pragma once

// What a card tells about the customer fix it carries: the tests that
// recognise a customer report and a fix card, everyone who reported a fix,
// the fix's title and the subject read back from it, and the company names
// picked out of a reporter's address or signature. Pure, except
// setReporterDraft, which changes one card of the model.

#include "model/Loop.h"
#include "model/LoopChanges.h"

#include <QSet>
#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::trackers {

// ---- Tests of one card

// A promise card that carries a customer fix whose pull request is not
// merged; its status is not looked at (a done fix that never merged counts).
bool isUnmergedFix(const Loop& loop);
// (isFixFromSlack, trackers/FixNotes.h: a fix card whose first report came
// from Slack.)

// An open fix card, not a sample, not filed yet, when a fix tracker is
// chosen in the settings and that tracker's account is connected (a Linear
// key or a GitHub token).
bool offersFiling(const AppModel& model, const Loop& loop);

// An open reply whose judgment carries a customer report and that can be
// answered where it came from: a Slack card with its Slack reference, or a
// Gmail card with its Gmail reference. Other sources never are.
bool isCustomerReport(const Loop& loop);

// ---- Reporters

// The fix card's reporters: its own first reporter, made from the card's own
// fields (its mail thread only when the card has no Slack reference), then
// the reporters who joined, in the order they joined. Empty for a card that
// carries no fix.
std::vector<FixReporter> fixReporters(const Loop& card);

// The key that names one reporter's conversation (model/LoopChanges.h).
using LoopChanges::reporterKey;

// The person who reported, as opposed to the conversation: the address
// lower-cased; else "slack:" and the Slack sender; else none.
std::optional<QString> personKey(const FixReporter& reporter);

// The reporters with the notes of everyone not told yet cleared (draft, the
// model's draft and the left-out mark); told reporters stay as they are.
std::optional<FixReporterList> clearingUntoldDrafts(const std::optional<FixReporterList>& reporters);

// The note to the joined reporter with `key` on the unmerged fix card `id`
// becomes `text`, unless that reporter was told already. The first stored
// reporter with the key is the one; the card's own reporter (whose note is
// the card's draft) is never reached this way.
void setReporterDraft(AppModel& model, const QString& id, const QString& key, const QString& text);

// The fix's reporters that can still be told: the joined reporters neither
// told nor left out, in order. The card's own reporter is told through the
// card's own draft and is not among them.
std::vector<const FixReporter*> reportersToTell(const Loop& loop);

// ---- Titles

// The most characters of a fix's subject, before the "…".
inline constexpr qsizetype kFixSubjectCharacters = 80;

// "Fix “subject”" for a bug, "Build “subject”" for a feature; "what they
// asked for" stands for an empty subject. The subject comes cleaned and cut.
QString fixTitle(CustomerReport kind, const QString& subject);
// The subject of a fix card: its stored subject, else the quoted part of a
// title made by fixTitle (whole), else the title; reply prefixes removed and
// cut to 80 characters and "…".
QString fixPlainTitle(const Loop& card);

// ---- Company names, for the redaction of customers' words

// The company an address belongs to, lower-cased: the label before the
// top-level domain (and before a second-level one such as "co"), unless it
// is a personal mail provider or shorter than three characters.
std::optional<QString> companyFromAddress(QStringView address);

// A company name at the start of a line (before "·", "|", "•" or "/"): one to
// five words, the first capitalised, no digit or "@", no sign-off word and
// none of `excluded` (lower-case words).
std::optional<QString> companyPhrase(QStringView line, const QSet<QString>& excluded);

} // namespace brx::trackers
