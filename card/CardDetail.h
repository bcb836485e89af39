#pragma once

// The detail content of a card: the ordered slots between its head (or the
// item page's header) and its action row, each present or absent, with the
// texts of the context and notice slots. Outside text that a view shows is
// made safe here: cut to a length a view can lay out, lone UTF-16 halves
// replaced, and in styled text every character escaped.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "card/CardContext.h"
#include "card/RecipientNotes.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
struct Loop;

namespace list {

struct WorkContent;

// The slots, in their order on the card.
enum class DetailSlot {
    stillWaiting = 1,
    message,
    threadBrief,
    meetingNotes,
    plan,
    paymentWarning,
    replyTargetNote,
    recapRecipients,
    sendAccountNote,
    heldOff,
    slackThread,
    newerCopy,
    paidHint,
    pickedTimes,
    agentDetail,
    sectionLabel,
    agentDraft,
    editingRecipients,
    draft,
    meetingRecap,
    fixParts,
    steps,
    holdPreview,
    handOff,
    reasoning,
};

// The longest outside text a card shows, in UTF-16 units.
inline constexpr qsizetype kCardTextLimit = 20000;

// Outside text fit for a view: lone surrogates made U+FFFD and the text cut
// at `limit` (never inside a user-perceived character: a surrogate pair, an
// emoji sequence, a letter and its accents), "…" marking the cut.
QString cardText(const QString& text, qsizetype limit = kCardTextLimit);

// The card's message box.
struct SourceBox {
    QString symbol;
    QString line;
    // Only in the detail layout, for mail with a subject.
    std::optional<QString> subject;
    // The name after "Open in ", when the item can be opened where it lives.
    std::optional<QString> openIn;
    // The quote, styled; none when no text was handed in.
    std::optional<QString> quote;
    // Folded, the same message as it stands, for the question highlight
    // (list/QuestionHighlight.h) to make one paragraph of, with its
    // questions marked.
    std::optional<QString> folded;
    QString unfoldTitle;
    int foldedLines = 4;
};

// One present slot and what it shows. Texts are plain unless `styled`.
struct DetailEntry {
    DetailSlot slot = DetailSlot::message;
    QString text;
    // A second line (the newer-copy note).
    QString detail;
    bool styled = false;
    // The quote of the classic look and of cards without a box.
    std::optional<QString> folded;
    std::optional<QString> label;
    // The note's symbol; in the recipients block, its warning's.
    QString symbol;
    int lines = 0; // 0: as many as it takes
    std::optional<SourceBox> box;
    // The note's buttons (the still-waiting answers, a recap's "Add …", the
    // held-off "Add …"), its help text and a warning under it.
    std::vector<NoteButton> buttons;
    QString help;
    std::optional<QString> warning;
    // What a work slot shows (card/WorkSlots.h).
    std::shared_ptr<const WorkContent> work;
};

// Whether the card has a message box in the new look: never for a coding
// agent; always for mail and Slack; otherwise when it has a snippet.
bool showsSourceBox(const Loop& loop);

// The box's source line: "You to Ana · Gmail · 9:12 AM", "Ana in #design ·
// Yesterday", "Ana · Linear · Tue" ...
QString sourceLineText(const Loop& loop, Timestamp now);

// "GitHub", "Slack", "Gmail"...: where the item can be opened; none for
// samples and recaps.
std::optional<QString> openInName(const Loop& loop);

// A date as the card's source line shows it: the time on the same day,
// "Yesterday", "Tomorrow", the short weekday within six days, else the
// short month and day.
QString whenShort(Timestamp date, Timestamp now);

// The key of the meeting notes about the card's person: "person:" and the
// lowercased address (or counterpart) for a non-sample reply, follow-up or
// promise from mail, Slack, meeting notes or added by hand.
std::optional<QString> meetingNotesKey(const Loop& loop);

// "You wrote to Ana again since." / "Bo wrote again: “…”" / "Bo also wrote
// in this thread."
QString newerMessageLine(const Loop& newer, const Loop& current);

// The note that a newer copy of the card's item waits until the user's work
// on it is over; none while no copy is held for it.
std::optional<DetailEntry> newerMessageNote(const Loop& loop, const AppModel& model);

// The present slots in order, the draft's and the work slots among them
// (card/CardDraft.h, card/WorkSlots.h). `isFocused`: the card is the
// focused one, which shows more of an agent's plan or changes.
std::vector<DetailEntry> detailContent(const Loop& loop, const AppModel& model, CardLayout layout,
                                       bool isFocused = false);

} // namespace list
} // namespace brx
