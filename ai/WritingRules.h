#pragma once

// The texts of the user's writing rules: recognising a rule in a sentence
// the user typed or said, the test every rule passes before drafts follow
// it, and the request and answer of a learning run (asking the model which
// style rules the user's changes to drafts show).

#include "model/records/DraftEdit.h"
#include "foundation/Codec.h"

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace brx {

// A rule in a sentence such as "never use exclamation marks" ("Never use
// exclamation marks."), or "drafts: be brief" ("Be brief."); none for a
// question, fewer than three words, no rule pattern, a rule of five letters
// or fewer, or one that fails `isAllowedRule`.
std::optional<QString> ruleFromInstruction(QStringView text);

// True when drafts may follow the rule: it names no link or address (no
// "http", "www." or "@"). Learned and taught rules alike pass this test, so
// no rule can make every later draft carry someone's link or address.
bool isAllowedRule(QStringView rule);

// A notice that quotes a rule: the lead, ": “", the rule (cut to 64
// characters), "”".
QString ruleNotice(const QString& lead, const QString& rule);

// The instructions of a learning run.
QString writingLearningInstructions();

// The edits a learning run reads: the newest of its channel.
inline constexpr int kLearnedEdits = 8;

// The input of a learning run: the earlier rules and the removed ones, then
// the newest 8 edits (each text cut to 800 characters), newest first.
QString writingLearningMessage(const std::vector<DraftEdit>& edits, const TextList& rules,
                               const TextList& removed);

// The rules in a learning run's answer: list markers taken off, lines of
// more than 120 characters and lines that fail `isAllowedRule` dropped, at
// most 5. An empty list when the answer is NONE (one line that is the word
// NONE alone or followed by punctuation, in any case: "NONE", "None.",
// "none, no clear pattern"); a line that only begins with the word ("None
// of the exclamation marks.") is a rule. None when the answer is not NONE
// and no line is a usable rule: such an answer says nothing, and the
// channel keeps its rules.
std::optional<TextList> parseLearnedRules(QStringView answer);

} // namespace brx
