#pragma once

// The notes to a fix card's reporters in the item panel: "Send also tells
// each of them, in their own thread", then one row per reporter not yet told
// who has a note: whom it goes to and how, "Leave out" or "Put back", and the
// note itself while they are told, stored in the card at every edit. Rows
// can be changed while the card is open only.
//   InHandNotes { view: panel.inHandNotes }

#include "model/FixRecords.h"
#include "model/Loop.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brx {

class AppModel;

namespace sending {

// The reporters the panel lists for `card`: none unless it is an unmerged
// fix card; else its reporters not yet told that have a note, left out or
// not, in their stored order.
std::vector<const FixReporter*> inHandReporters(const Loop& card);

// One row as shown.
struct InHandRow {
    QString key;
    bool leftOut = false;
    QString label;
    QString buttonTitle;
    QString buttonHelp;
    bool enabled = false;
    QString text;
    QString noteHelp;
    QString accessibleName;
    friend bool operator==(const InHandRow&, const InHandRow&) = default;
};
std::vector<InHandRow> inHandRows(const Loop& card);

} // namespace sending

class InHandNotesView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made with the model for one item")

    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString header READ header CONSTANT)
    // {key, leftOut, label, buttonTitle, buttonHelp, enabled, noteHelp,
    // accessibleName}; the notes are read with textOf, so that typing in
    // one does not make the rows again under the user's hands.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // Layout: the view's rows 10 apart, a row's parts 6 apart, its header's
    // 8 apart (8 at least before the button); the note padded 9 across and
    // 10 down on a 16-radius card, its text 5 further in from the sides and
    // 4 further up from the bottom; the text steps (Theme.glassFont), which
    // follow the user's text size.
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(double rowSpacing READ rowSpacing CONSTANT)
    Q_PROPERTY(double headerSpacing READ headerSpacing CONSTANT)
    Q_PROPERTY(double notePadX READ notePadX CONSTANT)
    Q_PROPERTY(double notePadY READ notePadY CONSTANT)
    Q_PROPERTY(double noteRadius READ noteRadius CONSTANT)
    Q_PROPERTY(double noteInsetX READ noteInsetX CONSTANT)
    Q_PROPERTY(double noteInsetBottom READ noteInsetBottom CONSTANT)
    Q_PROPERTY(int labelType READ labelType CONSTANT)
    Q_PROPERTY(int noteType READ noteType CONSTANT)

  public:
    InHandNotesView(AppModel& model, QString loopId, QObject* parent = nullptr);

    void setLoopId(const QString& id);

    bool shown() const { return !rows_.empty(); }
    static QString header() { return QStringLiteral("Send also tells each of them, in their own thread"); }
    QVariantList rows() const;
    static double spacing() { return 10; }
    static double rowSpacing() { return 6; }
    static double headerSpacing() { return 8; }
    static double notePadX() { return 9; }
    static double notePadY() { return 10; }
    static double noteRadius() { return 16; }
    static double noteInsetX() { return 5; }
    static double noteInsetBottom() { return 4; }
    static int labelType();
    static int noteType();

    // The note to the reporter `key` as stored.
    Q_INVOKABLE QString textOf(const QString& key) const;
    // The note to the reporter `key` becomes `text` (empty tells them
    // nothing); the same text as stored changes nothing.
    Q_INVOKABLE void setText(const QString& key, const QString& text);
    // "Leave out" or "Put back" on the reporter `key`.
    Q_INVOKABLE void toggle(const QString& key);

  signals:
    void changed();

  private:
    void refresh();

    AppModel& model_;
    QString loopId_;
    std::vector<sending::InHandRow> rows_;
    // The rows as drawn: rows_ without their texts.
    std::vector<sending::InHandRow> drawn_;
};

} // namespace brx
