#pragma once

// What the quick-add panel shows in the full look: the typed line (kept
// here), up to three suggested rows with the highlight, and once Return ran
// a command, the one line that says what was added or why not, after which
// the view closes the panel by itself (1.2 s after a success, 3 s after a
// failure). One view serves one command: a second Return, or a Return once
// the result shows, does nothing. The panel builds a new view every time it
// shows and hands it its close and fit callbacks.

#include "capture/PaletteItem.h"
#include "foundation/Observation.h"
#include "foundation/SoonOnce.h"
#include "ui/FollowingRows.h"
#include "ui/Paper.h"
#include "ui/PointerRest.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::capture {

// The colours the panel draws with in `look`: its pane (the glass pane's
// tint under the glass look, else the window's paper), its hairline, and
// the inks of its texts and symbols.
QVariantMap quickAddColors(const Paper::Look& look, bool glass);

struct QuickAddRow {
    QString id{};
    PaletteItem item{};
    bool operator==(const QuickAddRow&) const = default;
};

// The shown rows, followed by their ids.
class QuickAddRows : public FollowingRows<QuickAddRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the quick-add view")
  public:
    enum Role { TitleRole = Qt::UserRole + 1, SubtitleRole, GlyphRole };
    using FollowingRows::FollowingRows;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

class QuickAddViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the quick-add panel")
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int selection READ selection NOTIFY selectionChanged)
    Q_PROPERTY(QuickAddRows* rows READ rows CONSTANT)
    Q_PROPERTY(QString hint READ hint NOTIFY queryChanged)
    Q_PROPERTY(QString added READ added NOTIFY resultChanged)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY resultChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY resultChanged)
    Q_PROPERTY(QString resultGlyph READ resultGlyph NOTIFY resultChanged)
    Q_PROPERTY(bool glass READ glass CONSTANT)
    Q_PROPERTY(QString placeholder READ placeholderText CONSTANT)
    // The simple look's view: its choices when the line reads more than one
    // way, Undo on the result.
    Q_PROPERTY(bool simple READ simple CONSTANT)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY resultChanged)
    Q_PROPERTY(QString undoText READ undoText CONSTANT)
    Q_PROPERTY(QString fieldGlyph READ fieldGlyph CONSTANT)
    Q_PROPERTY(QString keyHint READ keyHint CONSTANT)
    Q_PROPERTY(QVariantMap look READ look CONSTANT)
    Q_PROPERTY(QVariantMap colors READ colors NOTIFY colorsChanged)
    // The simple look's marks behind the line: [start, end] per stretch the
    // parser recognised; none while the line is too wide to mark.
    Q_PROPERTY(QVariantList marks READ marks NOTIFY queryChanged)

  public:
    // `glass`: the glass look is in force.
    QuickAddViewModel(AppModel& model, bool glass, std::function<void()> close,
                      std::function<void(double)> fit, QObject* parent = nullptr);
    // The simple look's view: a line read more than one way lists its plain
    // reading first, then the others (a line with one reading lists none and
    // Return adds it as read); the add raises the app's notice and its
    // result offers Undo while that notice can be undone; with the main
    // window open and the app active a successful add closes the panel at
    // once, else its line shows 1.6 s.
    static QuickAddViewModel* simpleLook(AppModel& model, std::function<void()> close,
                                         std::function<void(double)> fit, QObject* parent = nullptr);
    // Whether the app is the active one (the desktop's answer unless a test
    // puts its own).
    std::function<bool()> appActive;
    // The line's width in the field's font (20, in the view's units), by
    // the font's own metrics unless a test puts its own.
    std::function<double(const QString&)> measureLine;

    QString query() const { return query_; }
    // A changed line brings its rows and puts the highlight on the first;
    // ignored once the result shows.
    void setQuery(const QString& query);
    int selection() const { return selection_; }
    QuickAddRows* rows() { return &rows_; }
    QString hint() const;
    QString added() const { return added_.value_or(QString()); }
    bool hasResult() const { return added_.has_value(); }
    bool failed() const { return failed_; }
    QString resultGlyph() const;
    bool adding() const { return adding_; }
    bool glass() const { return glass_; }
    static QString placeholder() { return QStringLiteral("Add anything, in a line"); }
    QString placeholderText() const { return simple_ ? QStringLiteral("Add something") : placeholder(); }
    bool simple() const { return simple_; }
    QVariantList marks() const { return marks_; }
    // Lines this wide or wider show no marks.
    static constexpr double kMarkedWidthLimit = 484;
    bool canUndo() const;
    static QString undoText() { return QStringLiteral("Undo"); }
    static QString fieldGlyph();
    // The Return key's cap on the highlighted row; none in the simple look.
    QString keyHint() const { return simple_ ? QString() : QStringLiteral("\u21A9"); }
    // The view's sizes, in points: the full look's symbol on a 26-point
    // disc and its highlight at 13 %; the simple look's symbol alone in a
    // column 20 wide and its highlight at 12 %.
    QVariantMap look() const;
    // The field's font size, the same in both looks.
    static constexpr double kFieldFontSize = 20;
    // The look it draws in: the desktop's, but under the glass look dark
    // at dusk and at night and light in the morning and the afternoon, by
    // the sky's phase at the model's now (when the view was made) for the
    // user's place.
    Paper::Look paletteLook() const;
    QVariantMap colors() const { return quickAddColors(paletteLook(), glass_); }

    // Return: runs the highlighted row's command, else the line's; a blank
    // line closes the panel; a line that reads as nothing does nothing.
    Q_INVOKABLE void submit();
    // The arrows move the highlight among the shown rows, without wrapping;
    // false when there are none to move among (or the result shows): the key
    // is then the field's.
    Q_INVOKABLE bool moveSelection(int by);
    // The pointer entered the row: the full look highlights it; in the
    // simple look only the arrows and typing move the highlight.
    Q_INVOKABLE void hoverRow(int index);
    // The pointer is over the row, at `at` in the window: as hoverRow, once
    // it has moved there (rows that come under a pointer at rest as the line
    // is typed do not take the highlight).
    Q_INVOKABLE void pointerOver(int index, QPointF at);
    // A click on the row: highlighted, then submitted.
    Q_INVOKABLE void clickRow(int index);
    // Escape.
    Q_INVOKABLE void escape();
    // Undo of the simple look's result: the add's notice undone while it
    // still can be, then the panel closes.
    Q_INVOKABLE void undo();
    // The view measured its height: the panel fits itself to it.
    Q_INVOKABLE void measured(double height);

    // At most this many rows are shown.
    static constexpr int kShownRows = 3;
    // Seconds the result shows before the panel closes.
    static constexpr double kSuccessSeconds = 1.2;
    static constexpr double kSimpleSuccessSeconds = 1.6;
    static constexpr double kFailureSeconds = 3;

    // The quiet run answered with `said` and whether it worked.
    void showResult(const std::optional<QString>& said, bool worked);
    // The simple look's add answered (none: it added without a sentence);
    // `closeAtOnce`: the main window was open and the app active as it began.
    void showSimpleResult(const std::optional<QString>& said, bool worked, const std::optional<QString>& toast,
                          bool closeAtOnce);

  signals:
    void queryChanged();
    void selectionChanged();
    void resultChanged();
    void colorsChanged();

  private:
    void setSelection(int selection);
    void callClose();
    // Hears the notice the result can undo: once it goes or is undone
    // elsewhere, Undo goes from the result line.
    void followUndo();

    AppModel& model_;
    bool glass_ = false;
    bool skyDark_ = false;
    std::function<void()> close_;
    std::function<void(double)> fit_;
    QuickAddRows rows_;
    QString query_;
    int selection_ = 0;
    std::optional<QString> added_;
    bool failed_ = false;
    bool adding_ = false;
    bool simple_ = false;
    std::optional<QString> toast_;
    QVariantList marks_;
    PointerRest pointer_;
    std::shared_ptr<ChangeHandler> undoTracking_;
    SoonOnce undoChangedSoon_{this, [this] {
        followUndo();
        emit resultChanged();
    }};
};

} // namespace brx::capture
