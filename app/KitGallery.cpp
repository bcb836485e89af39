/*
 * Collects the gallery's cases from whichever files register them, and supplies cases of its own
 * for buttons, chips, menus, quotes, notes and dialogs. A file registers by constructing a
 * GalleryCases, which only stores a function in one shared list. The functions run later, when
 * registeredGalleryCases() asks for the cases and sorts them by view. A case carries either QML
 * source, put behind the common imports by galleryQml(), or the name of a component. Where the
 * picture needs data, it also carries a function that builds the properties for a given owner.
 */
#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/Timestamp.h"
#include "model/AgentSetupNote.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/MeetingNotes.h"
#include "model/records/PendingHandoff.h"
#include "model/records/PeopleBook.h"
#include "service/AgentPrompts.h"
#include "ui/MessageQuote.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

namespace {

// The list is a static inside the function, so it is built on the first call. GalleryCases objects
// in several files are constructed before main in an order C++ leaves open between files, and each
// of them must find the list ready. A plain global here could still be unconstructed when another
// file registers.
std::vector<std::function<std::vector<ComponentCase>()>>& makers() {
    static std::vector<std::function<std::vector<ComponentCase>()>> all;
    return all;
}

// Short local name for galleryQml(). It copies the body into a QString at once, which extras()
// relies on, since its text lasts only until its next call.
QString qml(const char* body) {
    return galleryQml(body);
}

// Both branches return string literals, so the pointer stays valid for the whole run. The pressed
// picture sets down: true in the QML itself and needs no pointer or key press. It shows fewer
// buttons than the resting one: the icon buttons and the glass variants appear only at rest.
const char* buttons(bool down) {
    return down ? R"(Column {
    spacing: 8
    Row {
        spacing: 8
        PrimaryButton { text: "Send"; shortcut: "Ctrl+↩"; tint: Paper.paperAliasColorA; down: true }
        SoftButton { text: "Later"; tint: Paper.coral; down: true }
        QuietButton { text: "Dismiss"; down: true }
        LinkButton { text: "Open in Gmail"; down: true }
    }
    ChoiceButton { width: 260; text: "Pressed choice"; down: true }
})"
                : R"(Column {
    spacing: 8
    Row {
        spacing: 8
        PrimaryButton { text: "Send"; shortcut: "Ctrl+↩"; tint: Paper.paperAliasColorA }
        PrimaryButton { text: "Reply"; symbol: "paperplane"; tint: Paper.kelp }
        SoftButton { text: "Later"; tint: Paper.coral }
        QuietButton { text: "Dismiss" }
        QuietButton { text: "Snooze"; tint: Paper.paperAliasColorA }
        QuietButton { text: "On glass"; Environment.glassSea: true }
    }
    Row {
        spacing: 8
        IconButton { symbol: "xmark"; help: "Close" }
        IconButton { symbol: "star.fill"; help: "Starred"; isActive: true }
        IconButton { symbol: "ellipsis"; help: "More"; Environment.glassSea: true }
        LinkButton { text: "Open in Gmail" }
    }
    ChoiceButton { width: 260; text: "Selected choice"; selected: true }
    ChoiceButton { width: 260; text: "Another choice with a long title that stays on one line" }
})";
}

// Each kind of button on and off, side by side: off, every kind is drained
// of its colour and its label still reads.
const char* kDisabledButtons = R"(Grid {
    columns: 2
    columnSpacing: 16
    rowSpacing: 8
    verticalItemAlignment: Grid.AlignVCenter
    PrimaryButton { text: "Send"; shortcut: "Ctrl+↩"; tint: Paper.paperAliasColorA }
    PrimaryButton { text: "Send"; shortcut: "Ctrl+↩"; tint: Paper.paperAliasColorA; enabled: false }
    PrimaryButton { text: "Reply"; symbol: "paperplane"; tint: Paper.kelp }
    PrimaryButton { text: "Reply"; symbol: "paperplane"; tint: Paper.kelp; enabled: false }
    SoftButton { text: "Set up"; tint: Paper.sea }
    SoftButton { text: "Set up"; tint: Paper.sea; enabled: false }
    QuietButton { text: "Dismiss" }
    QuietButton { text: "Dismiss"; enabled: false }
    QuietButton { text: "Snooze"; tint: Paper.paperAliasColorA }
    QuietButton { text: "Snooze"; tint: Paper.paperAliasColorA; enabled: false }
    QuietButton { text: "On glass"; Environment.glassSea: true }
    QuietButton { text: "On glass"; Environment.glassSea: true; enabled: false }
    LinkButton { text: "Open in Gmail" }
    LinkButton { text: "Open in Gmail"; enabled: false }
    Row {
        spacing: 8
        IconButton { symbol: "xmark"; help: "Close" }
        IconButton { symbol: "star.fill"; help: "Starred"; isActive: true }
        MoreMenuButton { help: "More" }
    }
    Row {
        spacing: 8
        IconButton { symbol: "xmark"; help: "Close"; enabled: false }
        IconButton { symbol: "star.fill"; help: "Starred"; isActive: true; enabled: false }
        MoreMenuButton { help: "More"; enabled: false }
    }
    ChoiceButton { width: 200; text: "Selected choice"; selected: true }
    ChoiceButton { width: 200; text: "Selected choice"; selected: true; enabled: false }
    ChoiceButton { width: 200; text: "Another choice" }
    ChoiceButton { width: 200; text: "Another choice"; enabled: false }
    ModelSwitch { width: 200; title: "Heads-up"; caption: "A card where you are"; on: true }
    ModelSwitch { width: 200; title: "Heads-up"; caption: "A card where you are"; on: true; enabled: false }
    OnboardingSwitch { title: "Show where you are"; on: false }
    OnboardingSwitch { title: "Show where you are"; on: false; enabled: false }
})";

// Builds a CardExtras in an item of the given width, with one extra or three, the first of the
// three having choices of its own. The cases below pair each set with a wide and a narrow item:
// three extras at 320 and 40, one at 320 and 60. The first arg() fills %1 with the width and the
// second fills %2 with the list.
const char* extras(int width, bool single) {
    // Static because the function returns a bare pointer into these bytes, and a local array would
    // be gone by the time the caller reads it.
    static QByteArray text;
    text = QStringLiteral(R"(Item {
    width: %1; height: 30
    CardExtras {
        anchors.fill: parent
        extras: %2
    }
})")
               .arg(width)
               .arg(single ? QStringLiteral(R"([{ title: "Snooze until tomorrow", symbol: "moon.zzz", help: "Snooze it" }])")
                           : QStringLiteral(R"([{ title: "Later", symbol: "clock", help: "Pick a time", choices: ["In an hour", "Tomorrow"] },
                 { title: "Copy link", symbol: "link", help: "Copy the link" },
                 { title: "Stop waiting", symbol: "xmark", help: "Stop waiting on them" }])"))
               .toUtf8();
    // Good only until the next call, which puts new text in the same array. Copy it first, as
    // qml(extras(...)) does; two results held side by side would not keep two texts.
    return text.constData();
}

} // namespace

// Registers a maker and does nothing else. It is not run here, because this constructor usually
// runs during static initialisation, when other files' globals may not exist yet.
GalleryCases::GalleryCases(std::function<std::vector<ComponentCase>()> make) {
    makers().push_back(std::move(make));
}

// Runs every registered maker anew on each call, so two calls give separate cases. With nothing
// registered the result is empty.
std::vector<ComponentCase> registeredGalleryCases() {
    std::vector<ComponentCase> all;
    // make() returns a temporary vector, so its cases can be moved out instead of copied.
    for (const auto& make : makers())
        std::ranges::move(make(), std::back_inserter(all));
    // The sort must be stable: cases with the same view keep the order their maker gave them, so
    // Buttons stays rest, pressed, disabled. Sorting by view also gathers a view's cases when
    // files register in a different order from one build to the next.
    std::ranges::stable_sort(all, {}, &ComponentCase::view);
    return all;
}

// The body is read as UTF-8, since the pictures' texts hold signs such as the return arrow and the
// ellipsis. Markers like %1 pass through untouched, so a caller can still fill them with arg()
// afterwards. An empty body gives just the two imports, for a caller that appends its own QML.
QString galleryQml(const char* body) {
    return QStringLiteral("import QtQuick\nimport Brenvix\n") + QString::fromUtf8(body);
}

namespace {

std::vector<ComponentCase> kitGalleryCases() {
    // One message serves the folded and the unfolded picture, so the two differ only in the
    // expanded flag. It mixes an HTML tag, bold and italic marks, links, code and a run of blank
    // lines with a paragraph long enough to pass the three-line limit.
    const QString message = QStringLiteral(
        "Hi Ana,\n\nThe <img src=http://x/p.png> **budget** numbers are _nearly_ done; see [the sheet](https://example.com/s) "
        "or [this](javascript:alert(1)) and `q3.xlsx`.\n\n\nA second paragraph that runs on for a while so that the "
        "folded quote has something to cut off at the end of its third line, and then some more words.\nLast line.");
    // Returns the function that makes the properties. That function runs after kitGalleryCases()
    // has returned, so it must capture message and expanded by value; references would point at
    // locals that are gone.
    auto quote = [message](bool expanded) {
        return [message, expanded](QObject&) {
            return QVariantMap{{QStringLiteral("text"), brx::QuoteFold::messageText(message)},
                               {QStringLiteral("folded"), brx::QuoteFold::foldedText(message)},
                               {QStringLiteral("label"), QStringLiteral("Ana wrote")},
                               {QStringLiteral("lines"), 3},
                               {QStringLiteral("width"), 380},
                               {QStringLiteral("expanded"), expanded}};
        };
    };
    // Each run makes a fresh quote object and sets the captured notes on it. The map carries only
    // a pointer, so the object can't live on the stack: it is made with new and handed the case's
    // owner. Inside, the name notes means this object and hides the outer lambda.
    auto notes = [](brx::MeetingNotes value) {
        return [value](QObject& owner) {
            auto* notes = new brx::MeetingNotesQuote(&owner);
            notes->setNotes(value);
            return QVariantMap{{QStringLiteral("notes"), QVariant::fromValue(notes)}, {QStringLiteral("width"), 380}};
        };
    };
    // The one flag picks the wording and is also stored in the note, so the text and the outcome
    // shown can't disagree.
    auto note = [](bool succeeded) {
        return [succeeded](QObject& owner) {
            auto* view = new brx::AgentSetupNoteView(&owner);
            view->setNote({brx::LoopSource::claudeCode,
                           succeeded ? QStringLiteral("Added to Claude Code. It shows Connected after your next prompt.")
                                     : QStringLiteral("Brenvix couldn't read ~/.claude/settings.json as plain JSON, so "
                                                      "it left the file alone. Use Copy and paste the setup yourself."),
                           succeeded});
            return QVariantMap{{QStringLiteral("note"), QVariant::fromValue(view)}, {QStringLiteral("width"), 320}};
        };
    };
    // A frame shared by the two dialog cases; each puts its dialog's type name in for %1, and
    // arg() returns a new string, leaving the frame as it is. The prompt property is required, so
    // QML refuses to create the item unless the case's map has a value under exactly that key. Its
    // type is plain QtObject so that both kinds of prompt fit.
    const QString dialogItem = qml(R"(Item {
    width: 480; height: 260
    required property QtObject prompt
    %1 { prompt: parent.prompt }
})");

    // A case with QML source in its last place leaves the component name, in third place, empty,
    // and the other way round. The function after the name is nullptr where the QML holds all its
    // values itself. Entries in a braced list are evaluated from first to last, so each extras()
    // text is copied before the next call replaces it.
    return {
        {QStringLiteral("Buttons"), QStringLiteral("rest"), {}, nullptr, {}, qml(buttons(false))},
        {QStringLiteral("Buttons"), QStringLiteral("pressed"), {}, nullptr, {}, qml(buttons(true))},
        {QStringLiteral("Buttons"), QStringLiteral("disabled"), {}, nullptr, {}, qml(kDisabledButtons)},
        {QStringLiteral("Chips"), QStringLiteral("all"), {}, nullptr, {}, qml(R"(Column {
    spacing: 8
    Row {
        spacing: 6
        Chip { text: "plain" }
        Chip { text: "dusk"; tint: Paper.dusk }
        Chip { text: "seaglass"; tint: Paper.seaglass }
        Chip { text: "sea"; tint: Paper.paperAliasColorA }
        KeyHint { key: "E" }
        KeyHint { key: "Ctrl+K" }
    }
    Row {
        spacing: 6
        SourceTag { symbol: "envelope" }
        SourceTag { symbol: "envelope"; detail: "no name, no text" }
        SourceTag { symbol: "envelope"; name: "Gmail" }
        SourceTag { symbol: "terminal"; name: "Claude Code"; detail: "brenvix"; ink: Paper.kelp }
    }
    Row {
        spacing: 12
        ThinkingPill { text: "Drafting a reply…" }
        Item {
            width: 120; height: 24
            Rectangle { anchors.fill: parent; color: "transparent"; border.color: Theme.hairline; radius: 4 }
            TertiaryHint { x: 6; anchors.verticalCenter: parent.verticalCenter; shown: true; text: "Not set" }
        }
        TertiaryHint { shown: false; text: "hidden" }
    }
})")},
        {QStringLiteral("CardExtras"),
         QStringLiteral("primary-and-more"),
         {},
         nullptr,
         {},
         qml(extras(320, false))},
        {QStringLiteral("CardExtras"), QStringLiteral("more-only"), {}, nullptr, {}, qml(extras(40, false))},
        {QStringLiteral("CardExtras"), QStringLiteral("one-inline"), {}, nullptr, {}, qml(extras(320, true))},
        {QStringLiteral("CardExtras"), QStringLiteral("one-narrow"), {}, nullptr, {}, qml(extras(60, true))},
        {QStringLiteral("Menus"), QStringLiteral("time-and-days"), {}, nullptr, {}, qml(R"(Column {
    spacing: 8
    TimeMenu { title: "Start of the day"; hour: 8; minute: 10; firstHour: 8; lastHour: 18 }
    Row {
        spacing: 8
        DaysMenu { days: [2, 3, 4, 5, 6] }
        DaysMenu { days: [3, 4, 5] }
        DaysMenu { days: [1, 2, 3, 4, 5, 6, 7] }
    }
})")},
        {QStringLiteral("FlowLayout"), QStringLiteral("wrapped"), {}, nullptr, {}, qml(R"(Rectangle {
    width: 220; height: flow.implicitHeight
    color: "transparent"
    border.color: Theme.hairline
    FlowLayout {
        id: flow
        width: parent.width
        spacing: 6
        Chip { text: "design" }
        Chip { text: "budget"; tint: Paper.dusk }
        Chip { text: "a much longer chip than the others, wider than the flow" }
        Chip { text: "q3" }
        Chip { text: "hiring"; tint: Paper.seaglass }
        Chip { text: "legal" }
    }
})")},
        {QStringLiteral("Avatar"), QStringLiteral("all"), {}, nullptr, {}, qml(R"(Row {
    spacing: 8
    Avatar { name: "Ana Lima" }
    Avatar { name: "jonas.weber@example.com"; size: 36 }
    Avatar { name: "Mei" ; size: 22 }
    Avatar { name: "" }
    Avatar { name: ". . ." }
    Avatar { name: "Claude Code"; symbol: "terminal"; size: 36 }
    Avatar { name: "Refused Photo"; photo: "http://127.0.0.1:9/p.png" }
})")},
        {QStringLiteral("MessageQuote"),
         QStringLiteral("folded"),
         QStringLiteral("MessageQuote"),
         quote(false),
         {},
         {}},
        {QStringLiteral("MessageQuote"),
         QStringLiteral("unfolded"),
         QStringLiteral("MessageQuote"),
         quote(true),
         {},
         {}},
        {QStringLiteral("MessageQuote"),
         QStringLiteral("short"),
         QStringLiteral("MessageQuote"),
         [](QObject&) {
             // Two lines against a limit of three, so there is nothing to cut. The folded, label
             // and expanded keys that quote() supplies are left out here.
             return QVariantMap{{QStringLiteral("text"), brx::QuoteFold::messageText(QStringLiteral("Hi,\nThanks!"))},
                                {QStringLiteral("lines"), 3},
                                {QStringLiteral("width"), 380}};
         },
         {},
         {}},
        {QStringLiteral("MeetingNotes"),
         QStringLiteral("reading"),
         QStringLiteral("MeetingNotesView"),
         notes(brx::MeetingNotes::reading()),
         {},
         {}},
        {QStringLiteral("MeetingNotes"),
         QStringLiteral("found"),
         QStringLiteral("MeetingNotesView"),
         notes(brx::MeetingNotes::found(
             QStringLiteral("- **Decided**: ship on Friday\n- Ana sends the _deck_\n- Mei "
                            "checks the numbers\n- Jonas books the room\n- one more line"),
             brx::Timestamp::now())),
         {},
         {}},
        {QStringLiteral("Countdown"), QStringLiteral("rings"), {}, nullptr, {}, qml(R"(Row {
    spacing: 10
    CountdownRing { fraction: -1 }
    CountdownRing { fraction: 0.3 }
    CountdownRing { fraction: 0.75; size: 26 }
    CountdownRing { fraction: 2 }
    Text {
        MeetingCountdown { id: countdown; start: 1000; now: 500 }
        text: "Starts in " + countdown.seconds + " s"
        textFormat: Text.PlainText
        color: Theme.primary
    }
})")},
        {QStringLiteral("WorkingPulse"), QStringLiteral("symbols"), {}, nullptr, {}, qml(R"(Row {
    spacing: 10
    WindowWatch {}
    WorkingPulse { symbol: "sparkles"; color: Paper.paperAliasColorA; font.pointSize: 12 }
    WorkingPulse { symbol: "terminal"; color: Theme.secondary; font.pointSize: 12 }
})")},
        {QStringLiteral("AgentSetupNote"),
         QStringLiteral("succeeded"),
         QStringLiteral("AgentSetupNoteLabel"),
         note(true),
         {},
         {}},
        {QStringLiteral("AgentSetupNote"),
         QStringLiteral("failed"),
         QStringLiteral("AgentSetupNoteLabel"),
         note(false),
         {},
         {}},
        {QStringLiteral("AgentHookConfirmation"),
         QStringLiteral("claude-code"),
         {},
         [](QObject& owner) {
             // This prompt is filled through its own setters and needs no model. The source is
             // given as a string, where the setup note above takes a brx::LoopSource value.
             auto* prompt = new brx::AgentHooksPrompt(&owner);
             prompt->setSource(QStringLiteral("claudeCode"));
             prompt->setFilePath(QStringLiteral("~/.claude/settings.json"));
             return QVariantMap{{QStringLiteral("prompt"), QVariant::fromValue(prompt)}};
         },
         {},
         dialogItem.arg(QStringLiteral("AgentHooksDialog"))},
        {QStringLiteral("SignInHandoffPrompt"),
         QStringLiteral("shown"),
         {},
         [](QObject& owner) {
             // Unlike the hooks prompt, this one is built on a model and gets no values directly,
             // so what it shows has to be put in the model.
             auto* model = brx::newModel(&owner);
             brx::PendingHandoff handoff;
             handoff.session.email = QStringLiteral("ana@example.com");
             handoff.connections = {QStringLiteral("Google"), QStringLiteral("Slack")};
             // Set once the handoff is filled in and before the prompt is made, so the prompt
             // finds it there even if it reads the model while being constructed.
             sourcesState(*model).setPendingHandoff(handoff);
             // The prompt takes the model by reference, so the model has to stay alive as long as
             // the prompt does; both are handed the same owner.
             auto* prompt = new brx::SignInHandoffPrompt(*model, &owner);
             return QVariantMap{{QStringLiteral("prompt"), QVariant::fromValue(prompt)}};
         },
         {},
         dialogItem.arg(QStringLiteral("SignInHandoffDialog"))},
    };
}

// Exists for its constructor, which registers the function above at start-up. As the function
// itself runs only when the cases are asked for, the Timestamp::now() in the meeting notes is the
// moment of asking, not of start-up.
const GalleryCases kitCases{kitGalleryCases};

} // namespace
