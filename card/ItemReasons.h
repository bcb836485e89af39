#pragma once

// Why an item is on the list where there is no room for chips, as one line:
// under a card, on the main window's pages, on the first card after a quick
// add and in the item panel; and what the panel shows beside it: the
// thread's brief and the meeting notes held for the item.

#include "model/records/Stance.h"
#include "model/records/ThreadBrief.h"
#include "ui/CardReasons.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
struct Loop;

namespace list {

// The texts with the first "Asked you directly" or "Sent to you" moved up
// behind the leading ones ("New to you", "Didn't send…", "May have
// been…"); the others keep their order.
TextList orderReasonTexts(TextList texts);

// The first `limit` texts kept, trimmed, joined with " · ": a text is left
// out when it is empty, starts with "takes " (any case), repeats a kept one
// (any case), or stands inside one of `excluded` (any case). None when no
// text is kept.
std::optional<QString> joinReasonTexts(const TextList& texts, const TextList& excluded, int limit);

// The line of reasons under an open item: its chips in that order, at most
// two; none for an item that is not open or has no reason left.
std::optional<QString> reasonLine(const AppModel& model, const Loop& loop);

// The item panel's line of reasons: every chip in that order, at most four,
// without those the panel says already: its when line, the place the item
// opens in, `askLine` and `otherLine`.
std::optional<QString> panelReasonLine(const AppModel& model, const Loop& loop, const std::optional<QString>& askLine,
                                       const std::optional<QString>& otherLine);
// The same from the item's chips, for a view that keeps them while only its
// own lines change.
std::optional<QString> panelReasonLine(const AppModel& model, const Loop& loop, const std::vector<ReasonChip>& chips,
                                       const std::optional<QString>& askLine, const std::optional<QString>& otherLine);

// What the main window's pages show about an item beside its title: for a
// coding agent's turn the folder its agent works in ("in api"), the item's
// reason line and the stance of its reply (neither while it is being sent).
struct PageLines {
    std::optional<QString> agentWork;
    std::optional<QString> reason;
    std::optional<Stance> stance;
    friend bool operator==(const PageLines&, const PageLines&) = default;
};
PageLines pageLines(const AppModel& model, const Loop& loop);

// What is known about an item's thread: its brief, when it holds facts or
// files, and the meeting notes found about its person, their citation
// links taken out and their list dashes made bullets.
struct BriefAndNotes {
    std::optional<ThreadBrief> brief;
    std::optional<QString> notes;
    friend bool operator==(const BriefAndNotes&, const BriefAndNotes&) = default;
};
BriefAndNotes briefAndNotes(const AppModel& model, const Loop& loop);

// Meeting notes as the panel shows them: at most kLongestNotes characters,
// every citation (" [[3]](link)", its one space before it too) taken out,
// and each list dash at the start of a line ("  - ") made "• ". Linear in
// the text's length.
inline constexpr qsizetype kLongestNotes = 20000;
QString shownNotes(const QString& notes);

} // namespace list
} // namespace brx
