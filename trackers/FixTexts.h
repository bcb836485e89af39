#pragma once

// The texts a fix card sends out or shows, apart from the notes themselves:
// the issue filed for it (title and body), the escaping that keeps quoted
// words from mentioning people or linking issues on GitHub, the sentence for
// a repository that refuses the filing, the "Fix ready" title, the sentence
// that holds back a merged fix's notes, and the question to the AI model
// whether a new report is the same problem as an open fix. Customers' words
// are redacted first, with the names and companies of the card's reporters.
// Pure.

#include "ai/DecisionsClient.h"
#include "foundation/APIError.h"
#include "model/Loop.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx::trackers {

// The paragraph that asks the coding agent working from GitHub issues to
// start; the filing decides when to pass it to fixIssueBody.
extern const QString kFixRequestParagraph;

// The most characters of one reporter's quoted words in an issue.
inline constexpr qsizetype kQuotedWordsCharacters = 2000;

// The issue's title: the card's subject redacted and escaped, with "Feature
// request: " in front for a feature.
QString fixIssueTitle(const Loop& card);
// The issue's body: who reported it and how, the reporters' words quoted
// (redacted, cut and escaped), the request paragraph when one is given, and
// the marker line "Filed from Brenvix · " and the card's work id last.
QString fixIssueBody(const Loop& card, const std::optional<QString>& request);

// The text with a zero-width space after every "@" before a letter, digit,
// "_" or "-", after every "#" before a digit, after every "Brenvix" (so no
// quoted marker line passes for ours) and inside the host of every link to a
// GitHub issue, pull request or discussion.
QString escapedForGitHub(QStringView text);

// The sentence for a GitHub refusal that means the app may not file issues
// in `repository`; none for any other failure.
std::optional<QString> githubPermissionProblem(const RequestError& error, const QString& repository);

// "Fix ready: " and the subject, with " · N customers" when two or more
// reported it.
QString fixReadyTitle(const Loop& card);

// "1 other who reported it is" or "N others who reported it are", then " on
// your other Mac": the reporters only another computer holds (n at least 1).
QString reportersElsewhere(qint64 n);

// Why a merged fix's notes may not go yet: reporters on another computer, a
// reporter with nothing written, a placeholder left in a note. None for an
// unmerged fix, a card without a fix and notes that may go.
std::optional<QString> fixNotesBlocker(const Loop& card, const QString& accountID);

// The question whether a new report is the same problem as one of `fixes`:
// choices "fix1" … "fixN" in order, then "new".
DecisionsClient::Question sameProblemQuestion(const std::vector<Loop>& fixes);
// One paragraph of what a fix is about: its gist, else its words, redacted,
// on one line, cut to 300 characters and "…".
QString fixExcerpt(const Loop& card);
// The text with every run of white space as one space, the ends trimmed.
QString onOneLine(QStringView text);

// A mail card's subject without reply prefixes, cut to 80 characters and
// "…"; none for other cards and an empty subject.
std::optional<QString> reportSubject(const Loop& card);
// A subject too vague to match a report by: fewer than three words, or only
// words such as "bug", "help" and "issue".
bool isVagueSubject(QStringView subject);

} // namespace brx::trackers
