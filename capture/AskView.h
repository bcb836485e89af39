#pragma once

// The ask palette: one field in which the user types a name, a subject,
// something to add or how the focused draft should change, and under it the
// palette's rows for what is typed, in runs under their group's heading, one
// of them highlighted and run by Return. While the field is empty it also
// says how the day stands and, without an AI drafter, offers example lines.
// Everything the view shows is here; the QML (capture/qml/AskView.qml) only
// draws it and hands the keys over.
//   AskView { ask: <AskViewModel> }

#include "capture/PaletteItem.h"
#include "capture/PaletteQuery.h"

#include "ui/PointerRest.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::meetings {
class MeetingStore;
} // namespace brx::meetings

namespace brx::capture {

// The status line under an empty field: "3 done today, 5 to go.", "1 done
// today. You're clear."; none with nothing closed, or outside demo mode
// with no source connected.
std::optional<QString> askStatusLine(AppModel& model);

// The help text (tool tip) of a row, by its command.
QString askHelpText(const AppModel& model, const PaletteItem& item);

// The rows of the palette for QML, with their headings and help texts.
class AskRows : public PaletteQuery {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the ask palette")
  public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        SubtitleRole,  // empty for none
        SymbolRole,    // the glyph drawn in the row's circle
        PersonRole,    // the name an avatar is drawn for, empty for none
        DraftTintRole, // the row is of the draft group: the Seaglass tint
        HeadingRole,   // the heading shown before the row, empty for none
        FirstRole,     // the first row of the list
        HelpRole,
    };
    AskRows(AppModel& model, meetings::MeetingStore* store, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  private:
    AppModel& model_;
};

class AskViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the panel for the Ask page")
    Q_PROPERTY(AskRows* rows READ rows CONSTANT)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int selection READ selection WRITE setSelection NOTIFY selectionChanged)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY changed)
    // Empty while none shows.
    Q_PROPERTY(QString statusLine READ statusLineText NOTIFY changed)
    // The example lines between curly quotes, as their buttons read; empty
    // while none shows.
    Q_PROPERTY(QStringList examples READ exampleLabels NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    // The list's height in the panel (-1 in a window: it fills what is left).
    Q_PROPERTY(double listHeight READ listHeight NOTIFY changed)
    Q_PROPERTY(bool inWindow READ inWindow NOTIFY changed)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
    // The key hints at the foot: {key, label} each.
    Q_PROPERTY(QVariantList keyHints READ keyHints CONSTANT)

  public:
    // The panel's palette asks the model's store of recorded meetings, the
    // one the main window's pages ask.
    AskViewModel(AppModel& model, QObject* parent = nullptr);
    AskViewModel(AppModel& model, meetings::MeetingStore* store, bool inWindow, QObject* parent = nullptr);

    AskRows* rows() { return &rows_; }
    QString query() const { return rows_.query(); }
    void setQuery(const QString& query);
    int selection() const { return rows_.selection(); }
    void setSelection(int selection) { rows_.setSelection(selection); }
    QString placeholder() const;
    std::optional<QString> statusLine() const;
    QString statusLineText() const { return statusLine().value_or(QString()); }
    QStringList examples() const;
    QStringList exampleLabels() const;
    bool empty() const { return rows_.rowCount() == 0; }
    QString emptyText() const;
    double listHeight() const;
    bool inWindow() const { return inWindow_; }
    void setInWindow(bool inWindow);
    static QVariantMap layout();
    static QVariantMap texts();
    static QVariantList keyHints();

    // A key pressed in the field (Qt::Key): Return runs the highlighted row,
    // the arrows move the highlight without wrapping, Escape closes. True
    // when the key is the palette's; every other key stays the field's.
    Q_INVOKABLE bool pressKey(int key);
    // A click on a row runs it, highlighted or not.
    Q_INVOKABLE void runRow(int index);
    // The pointer entered a row: it is highlighted.
    Q_INVOKABLE void hoverRow(int index);
    // The pointer is over the row, at `at` in the window: it takes the
    // highlight only once it has moved there, not when the rows move under
    // a pointer at rest (the arrows scroll the list, typing makes new rows);
    // the first place it is seen at is where it rests.
    Q_INVOKABLE void pointerOver(int index, QPointF at);
    // An example button: its line goes into the field, the first row is
    // highlighted.
    Q_INVOKABLE void useExample(int index);
    // The measured height of the rows, padding included.
    Q_INVOKABLE void setResultsHeight(double height);

  signals:
    void queryChanged();
    void selectionChanged();
    void changed();
    // The field is to take the keyboard focus (an example was chosen).
    void focusField();

  private:
    void run(const PaletteItem& item);

    AppModel& model_;
    AskRows rows_;
    bool inWindow_ = false;
    double resultsHeight_ = 200;
    PointerRest pointer_;
};

} // namespace brx::capture
