/*
 * Builds the tables of shortcut rows and turns them into the maps a QML view reads. The simple
 * table is fixed text; the full one mixes fixed rows with keys and help looked up from MenuKey and
 * ListKey, in the order they are to be shown. ShortcutsSheet picks a table by its look and passes
 * it through setRows, the one place that fills rows_ and announces a change.
 */
#include "ui/ShortcutsSheet.h"

#include "foundation/TextCharacters.h"
#include "model/records/ListKey.h"
#include "ui/MenuKey.h"

#include <QVariantMap>

namespace brx {

namespace {

const QString kUp = QStringLiteral("\u2191");
const QString kDown = QStringLiteral("\u2193");
const QString kReturn = QStringLiteral("\u21A9");
const QString kCtrl = QStringLiteral("Ctrl");
const QString kAlt = QStringLiteral("Alt");

ShortcutRow row(QStringList keys, const char* what) {
    return {std::move(keys), QString::fromUtf8(what)};
}

} // namespace

// The pair "1" and "9" is a marker that showsKeyRange recognises, not two separate keys.
std::vector<ShortcutRow> simpleLookShortcuts() {
    return {
        row({kUp, kDown}, "Move through the list (or J and K)"),
        row({kReturn}, "Send, allow or done. An agent's message or a recap opens to read; an invitation opens in "
                       "Calendar. Where it needs a look first, what to check lights up, and Return never sends it"),
        row({kCtrl, kReturn},
            "The first button, where it's safe from the keyboard. Where it needs a look first, press it again to do "
            "it anyway"),
        row({kCtrl, QStringLiteral("Z")}, "Undo a send while it counts down"),
        row({QStringLiteral("E")}, "Edit the draft (esc to leave it)"),
        row({QStringLiteral("D")}, "Done: you dealt with it another way"),
        row({QStringLiteral("S")}, "Later: choose when it comes back"),
        row({QStringLiteral("X")}, "Dismiss: put it away without doing it"),
        row({QStringLiteral("1"), QStringLiteral("9")}, "Answer a coding agent's question"),
        row({kCtrl, QStringLiteral("K")}, "Find a person, a message, or an action"),
        row({kCtrl, QStringLiteral("Y")}, "History: what you've sent and done"),
        row({kCtrl, kAlt, QStringLiteral("Space")}, "Open Brenvix from anywhere"),
        row({kCtrl, kAlt, QStringLiteral("N")}, "Add something in a line, from anywhere"),
        row({QStringLiteral("?")}, "These shortcuts"),
    };
}

std::vector<ShortcutRow> fullLookShortcuts() {
    std::vector<ShortcutRow> rows{
        row({kUp, kDown}, "Move through the list, opening each item beside it (or J and K)"),
        row({kReturn}, "The open item's main button: send, approve, done. Where it needs a look first, what to check "
                       "lights up, and Return never sends it"),
    };
    // Keys and help both come from the MenuKey, so a changed menu shortcut reaches the sheet
    // without an edit here.
    auto menuRow = [&rows](MenuKey key) { rows.push_back({menuKeyShortcut(key).glyphs(), menuKeyHelp(key)}); };
    menuRow(MenuKey::send);
    menuRow(MenuKey::undo);

    // These names serve twice: in the esc row and in the row of page shortcuts further down.
    const std::vector<MenuKey>& pages = menuKeyHomes();
    QStringList pageNames;
    for (MenuKey page : pages)
        pageNames << menuKeyHelp(page);
    rows.push_back({{QStringLiteral("esc")},
                     QStringLiteral("Back: leave the draft, close the open item, or go back to Today from People, "
                                    "Zozazo or the sidebar's pages: ") +
                         pageNames.join(QStringLiteral(", "))});

    for (ListKey::Kind kind : {ListKey::Kind::edit, ListKey::Kind::done, ListKey::Kind::later, ListKey::Kind::putAway,
                               ListKey::Kind::replyAll, ListKey::Kind::linear, ListKey::Kind::start}) {
        const ListKey key = ListKey::of(kind);
        // A key without help still gets its row, with an empty sentence.
        rows.push_back({{key.letter().toUpper()}, key.help().value_or(QString())});
    }
    // The help of answer 1 stands for the whole range of answers.
    rows.push_back({{QStringLiteral("1"), QStringLiteral("9")}, ListKey::answer(1).help().value_or(QString())});
    rows.push_back({{ListKey::of(ListKey::Kind::nextAgent).letter().toUpper()},
                    ListKey::of(ListKey::Kind::nextAgent).help().value_or(QString())});
    menuRow(MenuKey::today);
    menuRow(MenuKey::people);
    menuRow(MenuKey::book);

    // front() and back() must not be called on an empty list, so without pages the row is left
    // out.
    if (!pages.empty()) {
        const QStringList first = menuKeyShortcut(pages.front()).glyphs();
        const QStringList last = menuKeyShortcut(pages.back()).glyphs();
        // Keeps the first page's modifiers and merges the two last glyphs into one cap: Ctrl 1 and
        // Ctrl 5 would give "Ctrl" and "1–5". This relies on the pages sharing their modifiers and
        // on their glyphs running in sequence. As the range sits in one cap, showsKeyRange does
        // not match it.
        QStringList keys = first.mid(0, first.size() - 1);
        keys << first.back() + QStringLiteral("\u2013") + last.back();
        rows.push_back({keys, pageNames.join(QStringLiteral(", ")) + QStringLiteral(": the sidebar's pages, in its order")});
    }
    menuRow(MenuKey::ask);
    menuRow(MenuKey::find);

    rows.push_back(row({kCtrl, kAlt, QStringLiteral("Space")}, "Open Brenvix from anywhere"));
    rows.push_back(row({kCtrl, kAlt, QStringLiteral("N")}, "Add something in a line, from anywhere"));
    rows.push_back(row({kCtrl, kAlt, QStringLiteral("W")}, "The next coding agent waiting on you, from anywhere"));
    rows.push_back(row({QStringLiteral("?")}, "These shortcuts (or ?)"));
    return rows;
}

// Gives, for example, "Ctrl Z: Undo a send while it counts down", or "1 to 9: " and the sentence
// for the range.
QString spokenRow(const ShortcutRow& row) {
    const QString keys = showsKeyRange(row.keys) ? QStringLiteral("1 to 9") : row.keys.join(u' ');
    return keys + QStringLiteral(": ") + row.what;
}

// Order and length count: "9", "1" or a row with a modifier before the digits is not a range.
bool showsKeyRange(const QStringList& keys) {
    return keys == QStringList{QStringLiteral("1"), QStringLiteral("9")};
}

double keyCapPadding(const QString& key) {
    return characterCount(key) > 1 ? 6 : 0;
}

ShortcutsSheet::ShortcutsSheet(QObject* parent) : QObject(parent) {
    // Needed because setFullLook(false) returns early on a new sheet, which would leave the rows
    // empty.
    setRows(simpleLookShortcuts());
}

// Setting the look it already has keeps any rows given through setRows; a real change replaces
// them.
void ShortcutsSheet::setFullLook(bool fullLook) {
    if (fullLook == fullLook_)
        return;
    // Must be set before setRows, whose rowsChanged also announces fullLook and sheetWidth:
    // bindings read them again during the signal and would get the old look.
    fullLook_ = fullLook;
    setRows(fullLook ? fullLookShortcuts() : simpleLookShortcuts());
}

// The map keys are the names the view looks up, so they must change together with it. The signal
// goes out even when the rows are the same as before.
void ShortcutsSheet::setRows(const std::vector<ShortcutRow>& rows) {
    QVariantList list;
    for (const ShortcutRow& r : rows)
        list.append(QVariantMap{{QStringLiteral("keys"), r.keys},
                                {QStringLiteral("what"), r.what},
                                {QStringLiteral("range"), showsKeyRange(r.keys)},
                                {QStringLiteral("spoken"), spokenRow(r)}});
    rows_ = list;
    emit rowsChanged();
}

} // namespace brx
