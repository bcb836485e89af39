#pragma once

// Where a card's reply, recap or promise note goes, said before it goes:
// the recipients line of a mail reply in the classic look (with the warning
// when replies go to another address than the sender's), the recap's
// recipients with a button to add back each person it leaves off, and the
// note on a promise held back from someone who declined or didn't answer.

#include <QString>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
struct Loop;

namespace list {

// A button of a card's note: its title, its help text, and what it passes
// back to the card when pressed.
struct NoteButton {
    QString title;
    QString help;
    // The address the button acts on (a recap's left-off person); empty when
    // the button acts on the card alone.
    QString address;
    friend bool operator==(const NoteButton&, const NoteButton&) = default;
};

// The classic recipients block of a mail reply or follow-up.
struct ReplyRecipientsNote {
    // "To Ana and Bo" or, with several Google accounts, "From me@work.com to
    // Ana and Bo".
    QString line;
    // Every address, one role a line; empty when the line says it all.
    QString help;
    // Whether the line may take several lines; else it is one line cut in
    // the middle.
    bool wraps = false;
    // "Replies go to a different address than Ana's. Check before sending."
    std::optional<QString> warning;
};
ReplyRecipientsNote replyRecipientsNote(const Loop& loop, const AppModel& model, const QString& replyTo);

// The recap's recipients: the "To …" line while the e-mail is still to go,
// and one "Add …" button per person left off.
struct RecapRecipientsNote {
    std::optional<QString> line;
    std::vector<NoteButton> adds;
};
// None for a card without a recap, or with nothing to say.
std::optional<RecapRecipientsNote> recapRecipientsNote(const Loop& loop, const AppModel& model);

// The note of a promise held back from its person, with the button that
// addresses it to `address` after all.
struct HeldOffNote {
    QString text;
    NoteButton add;
};
HeldOffNote heldOffNote(const Loop& loop, const AppModel& model, const QString& address);

} // namespace list
} // namespace brx
