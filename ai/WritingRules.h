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
// more than 120 characters, lines that only say NONE and lines that fail
// `isAllowedRule` dropped, at most 5. An empty list when the answer is one
// line that begins with NONE in any case ("NONE", "none, no clear pattern",
// "None of the changes show a consistent style."), or when no line is a
// usable rule: the answer replaces the channel's rules whole, so the
// channel then has none.
TextList parseLearnedRules(QStringView answer);

} // namespace brx
