#pragma once

// The keyboard shortcuts sheet: a title with a Close button, then one row per
// shortcut, its keys as small key caps and a sentence saying what they do.
// The simple look's main window shows a fixed table; the full look's panel
// builds its table from the menu keys and list keys, so the sheet always says
// what the menus and keys really do. Keys are named as on this desktop: Ctrl
// where the original says Command or Control, Alt for Option.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brx {

struct ShortcutRow {
    QStringList keys; // one key cap each
    QString what;
    friend bool operator==(const ShortcutRow&, const ShortcutRow&) = default;
};

// The simple look's table: 14 rows.
std::vector<ShortcutRow> simpleLookShortcuts();
// The full look's table, built afresh from the menu keys and list keys.
std::vector<ShortcutRow> fullLookShortcuts();

// True when the keys are exactly "1" and "9": the row reads as the range
// 1–9, with a dash between the two caps.
bool showsKeyRange(const QStringList& keys);
// A row as one line for assistive technology: its keys, then what they do.
QString spokenRow(const ShortcutRow& row);
// The side padding of a key cap: 6 for a text of more than one character
// ("Space", "esc", "Ctrl"), none for a single symbol.
double keyCapPadding(const QString& key);

// The sheet's rows and layout for the view.
//   ShortcutsSheet { id: sheet; fullLook: true }
//   ShortcutsView { sheet: sheet; onClose: ... }
class ShortcutsSheet : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool fullLook READ fullLook WRITE setFullLook NOTIFY rowsChanged)
    // Maps with "keys" (list of strings), "what", "range" (the 1–9 dash) and
    // "spoken" (the row as one line for assistive technology).
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString closeTitle READ closeTitle CONSTANT)
    Q_PROPERTY(QString closeHelp READ closeHelp CONSTANT)
    Q_PROPERTY(QString rangeDash READ rangeDash CONSTANT)
    // Points: the simple look's sheet width (0: its content's width).
    Q_PROPERTY(double sheetWidth READ sheetWidth NOTIFY rowsChanged)

  public:
    explicit ShortcutsSheet(QObject* parent = nullptr);

    bool fullLook() const { return fullLook_; }
    void setFullLook(bool fullLook);
    QVariantList rows() const { return rows_; }
    // Shows exactly these rows (a test or a picture of an edge case).
    void setRows(const std::vector<ShortcutRow>& rows);
    QString title() const { return QStringLiteral("Keyboard shortcuts"); }
    QString closeTitle() const { return QStringLiteral("Close"); }
    QString closeHelp() const { return QStringLiteral("Close the shortcuts (esc)"); }
    QString rangeDash() const { return QStringLiteral("\u2013"); }
    double sheetWidth() const { return fullLook_ ? 0 : 480; }

    Q_INVOKABLE double keyPadding(const QString& key) const { return keyCapPadding(key); }

  signals:
    void rowsChanged();

  private:
    bool fullLook_ = false;
    QVariantList rows_;
};

} // namespace brx
