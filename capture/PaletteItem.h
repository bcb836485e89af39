#pragma once

// One row of every palette (the command palette, the ask palette, quick add
// and the simple look's search): the group it is shown under, what it shows
// and the one command choosing it carries out; and the word tests every row
// builder checks a row against what the user typed.

#include "triage/OwedLines.h"
#include "triage/Reminder.h"
#include "day/CalendarPlan.h"
#include "foundation/Url.h"
#include "model/records/SetupSheet.h"
#include "triage/WaitPhrases.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <optional>
#include <variant>

namespace brx::capture {

// The commands a palette row can carry, one type each; a command with a
// payload compares it field by field.
namespace palette {

#define BRX_PALETTE_ID_COMMAND(Name)                                                                         \
    struct Name {                                                                                            \
        QString id;                                                                                          \
        friend bool operator==(const Name&, const Name&) = default;                                          \
    };
#define BRX_PALETTE_PLAIN_COMMAND(Name)                                                                      \
    struct Name {                                                                                            \
        friend bool operator==(const Name&, const Name&) = default;                                          \
    };

// Show that item.
BRX_PALETTE_ID_COMMAND(Focus)
// Bring a put-off item back now.
BRX_PALETTE_ID_COMMAND(BringBack)
// Edit the item's draft by hand.
BRX_PALETTE_ID_COMMAND(EditDraft)
// Rewrite the item's draft with the AI model following the instruction.
struct Rewrite {
    QString id;
    QString instruction;
    friend bool operator==(const Rewrite&, const Rewrite&) = default;
};
// Join the calendar meeting's call.
BRX_PALETTE_ID_COMMAND(Join)
// Open the person's or company's page, by `Person::key`.
struct OpenPerson {
    QString key;
    friend bool operator==(const OpenPerson&, const OpenPerson&) = default;
};
// Start setting up that connection.
struct SetUp {
    SetupSheet sheet = SetupSheet::google;
    friend bool operator==(const SetUp&, const SetUp&) = default;
};
// Put something the user owes on the list.
struct Remember {
    Owed owed;
    friend bool operator==(const Remember&, const Remember&) = default;
};
// Keep a reminder that comes up with a person.
struct Remind {
    Reminder reminder;
    friend bool operator==(const Remind&, const Remind&) = default;
};
// Wait for a person's answer.
struct WaitFor {
    triage::WaitFor wait;
    friend bool operator==(const WaitFor&, const WaitFor&) = default;
};
// Put time on the calendar.
struct Plan {
    day::CalendarPlan plan;
    friend bool operator==(const Plan&, const Plan&) = default;
};
// Make the writing rule (in the user's words) part of every draft.
struct Teach {
    QString rule;
    friend bool operator==(const Teach&, const Teach&) = default;
};
// Open a recorded meeting's notes.
BRX_PALETTE_ID_COMMAND(OpenMeeting)
// Open what is ready for a coming calendar meeting.
BRX_PALETTE_ID_COMMAND(OpenUpcoming)
// Show the activity entry in the day book on its day.
BRX_PALETTE_ID_COMMAND(ShowInRewind)
// Copy dictated text.
struct CopySaid {
    QString text;
    friend bool operator==(const CopySaid&, const CopySaid&) = default;
};
// Open the address (through the link opener, which refuses other schemes).
struct OpenLink {
    Url url;
    friend bool operator==(const OpenLink&, const OpenLink&) = default;
};
BRX_PALETTE_PLAIN_COMMAND(StartDay)
BRX_PALETTE_PLAIN_COMMAND(WindDown)
BRX_PALETTE_PLAIN_COMMAND(LeaveForTomorrow)
BRX_PALETTE_PLAIN_COMMAND(BackToToday)
BRX_PALETTE_PLAIN_COMMAND(OpenSettings)
BRX_PALETTE_PLAIN_COMMAND(OpenWindow)
BRX_PALETTE_PLAIN_COMMAND(ShowHistory)
BRX_PALETTE_PLAIN_COMMAND(ShowPeople)
BRX_PALETTE_PLAIN_COMMAND(LookBack)

#undef BRX_PALETTE_ID_COMMAND
#undef BRX_PALETTE_PLAIN_COMMAND

} // namespace palette

struct PaletteItem {
    // The sections a palette shows rows under, in their order.
    enum class Group {
        draft,
        today,
        actions,
        open,
        calendar,
        people,
        companies,
        meetings,
        found,
        said,
        snoozed,
        remember,
        closed,
    };

    using Command =
        std::variant<palette::Focus, palette::BringBack, palette::EditDraft, palette::Rewrite, palette::Join,
                     palette::OpenPerson, palette::SetUp, palette::Remember, palette::Remind,
                     palette::WaitFor, palette::Plan, palette::Teach, palette::OpenMeeting,
                     palette::OpenUpcoming, palette::ShowInRewind, palette::CopySaid, palette::OpenLink,
                     palette::StartDay, palette::WindDown, palette::LeaveForTomorrow, palette::BackToToday,
                     palette::OpenSettings, palette::OpenWindow, palette::ShowHistory, palette::ShowPeople,
                     palette::LookBack>;

    Group group = Group::open;
    QString title{};
    // The second, smaller line; none when the row has none.
    std::optional<QString> subtitle{};
    // The name of the symbol drawn beside the row.
    QString symbol{};
    // The display name of the person the row is about; views draw the
    // initials from it.
    std::optional<QString> person{};
    Command command = palette::OpenWindow{};
    // A stable name of the row within its group, for its identity when the
    // title is not unique or changes with the data.
    std::optional<QString> key{};
    // A strong match moved ahead of the other rows (person and company rows).
    bool leads = false;

    // The group's heading, ":", then the key, else the title; two rows of
    // one group with the same key (or title, without keys) are the same row.
    QString id() const;

    friend bool operator==(const PaletteItem&, const PaletteItem&) = default;
};

// What joins the parts of a row's texts: a space, a middle dot, a space.
inline const QString kPaletteJoin = QStringLiteral(" \u00B7 ");

// Every group, in declaration order (for tests).
const std::array<PaletteItem::Group, 13>& allPaletteGroups();
// The heading the palettes show over a run of rows of the group.
QString groupLabel(PaletteItem::Group group);

// Whether every word (expected in lower case) occurs in the lower-cased text
// as a plain substring; true for no words.
bool containsEveryWord(QStringView text, const QStringList& words);
// The same test against text that is lower case already.
bool containsEveryPiece(QStringView text, const QStringList& pieces);
// The string cut into words at every character that is neither a letter nor
// "-", empty pieces dropped: "what's next?" gives what, s and next.
QStringList paletteWords(QStringView text);

} // namespace brx::capture
