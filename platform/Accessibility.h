#pragma once

// What has the keyboard focus in the application in front, read through
// AT-SPI: the accessibility bus (its address from org.a11y.Bus on the session
// bus), the registry's applications, the active window of each, and in it the
// object whose state says it is focused. Applications that expose nothing
// (Qt without accessibility on, Chromium without its flag) give `unreadable`.

#include <QString>
#include <QtGlobal>
#include <optional>

namespace brx {

// What has the keyboard focus: something that takes text (or that cannot be
// ruled out), a focus that could not be read, the window itself, or a
// focused object that takes no text.
enum class FocusKind { textBox, unreadable, window, noTextBox };

struct FocusedField {
    FocusKind kind = FocusKind::unreadable;
    bool password = false; // a password text: whatever goes there is a secret
    friend bool operator==(const FocusedField&, const FocusedField&) = default;
};

// The AT-SPI role numbers and state bits this reads.
namespace atspi {
enum Role : quint32 {
    roleCheckBox = 7,
    roleDialog = 16,
    roleFrame = 23,
    roleImage = 27,
    roleLabel = 29,
    roleList = 31,
    roleListItem = 32,
    rolePasswordText = 40,
    rolePushButton = 43,
    roleRadioButton = 44,
    roleTable = 55,
    roleTableCell = 56,
    roleText = 61,
    roleToggleButton = 62,
    roleTree = 65,
    roleTreeTable = 66,
    roleWindow = 69,
    roleHeading = 83,
    roleLink = 88,
    roleTableRow = 90,
    roleTreeItem = 91,
    roleListBox = 98,
    roleStatic = 116,
};
enum State : int {
    stateActive = 1,
    stateEditable = 7,
    stateFocused = 12,
    stateShowing = 25,
};
constexpr quint64 bit(State state) { return quint64(1) << state; }
} // namespace atspi

// The focus kind of a focused object with this role and these states (bit n
// of `states` is AT-SPI state n): a password text is a text box that takes a
// secret; an editable object takes text; a window, frame or dialog is the
// window; lists, tables, trees, buttons, headings, labels, images, rows,
// cells and links take none; anything else may take text.
FocusedField classifyFocused(quint32 role, quint64 states);

// The focused object of the active window, on the accessibility bus. Blocks
// (every call waits at most 250 ms, the whole read at most a second): call
// it off the main thread.
FocusedField readFocusedField();

// The focused object of one application, with its text.
struct FocusedText {
    // Equal while it is the same object of the same application.
    quint64 element = 0;
    // Its whole text; none when it has no text to read or the text is
    // longer than the cap asked for.
    std::optional<QString> text;
    // The end of its selection, else its caret, as a position in `text`.
    std::optional<qsizetype> selectionEnd;
};

// The focused object of the active window of the application with process
// id `pid` (the process behind its connection to the accessibility bus);
// none when that application is not on the bus or nothing in it has the
// focus. A text over `maxUnits` UTF-16 units is not read. Blocks like
// readFocusedField: call it off the main thread.
std::optional<FocusedText> readFocusedText(qint64 pid, qsizetype maxUnits);

// `offset` from an application that counted `characterCount` characters in
// `text` as a position in `text`. AT-SPI counts characters (code points), so
// an offset past a character outside the Basic Multilingual Plane is one less
// than its position; an application that counts UTF-16 units instead (the
// count equals text's size) gives the position itself. None when the offset
// is outside the text or the count fits neither.
std::optional<qsizetype> utf16Position(const QString& text, qint64 characterCount, qint64 offset);

} // namespace brx
