#pragma once

// The Later picker: the small floating list from which the user puts one
// card off. Each row is one later choice of the card, shown with a symbol,
// its title and, when the choice brings the card back at a time, a short
// text of when. The picker works with keys and pointer alike: arrows move a
// highlight, Return picks the highlighted row, Escape asks to close, the
// pointer over a row highlights it and a click picks it.
//
// The picker decides nothing about what a choice does and never removes
// itself: whoever opens it gives it what to do with a choice and with a
// request to close, and where it stands (laterPickerOrigin).

#include "foundation/Timestamp.h"
#include "model/PanelTouch.h"
#include "model/Loop.h"
#include "sending/LaterChoices.h"

#include <QLocale>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTimeZone>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

namespace brx {

class AppModel;

namespace list {

// When a put-off card comes back, short (shortWhenWords in `zone`): the time
// alone on the same day as `now`; under seven days ahead (also for a moment
// in the past) the abbreviated weekday and the time ("Fri 9:00 AM"); else
// the abbreviated month and day and the time ("Jun 22, 9:00 AM").
QString laterWhenText(Timestamp date, Timestamp now, const QLocale& locale, const QTimeZone& zone);

// The symbol of a choice: "calendar" before a meeting, "clock" until a
// time, "arrowshape.turn.up.left" when they write.
QString laterSymbol(LaterChoice::Kind kind);

// One row of the picker.
struct LaterPickerRow {
    QString title;
    LaterChoice choice;
    // When the choice brings the card back; none waits for a message or for
    // a meeting no longer on the calendar.
    std::optional<Timestamp> returns;
    QString symbol;
    // laterWhenText of `returns`; empty without one.
    QString timeText;
    QString tooltip;
    // The title, and ", " and the time text when there is one.
    QString accessibleLabel;
    friend bool operator==(const LaterPickerRow&, const LaterPickerRow&) = default;
};

// The rows of `entries` (the card's later choices in the builder's order),
// earliest return first: a choice without a return date counts as the most
// distant past and comes first; equal dates keep the builder's order. Texts
// are read with the model's exact time as now, in `locale` and `zone`.
std::vector<LaterPickerRow> laterPickerRows(const AppModel& model, const Loop& card,
                                            const std::vector<sending::LaterChoiceEntry>& entries,
                                            const QLocale& locale, const QTimeZone& zone);
// The same for the card's own later choices, in the user's locale and zone.
std::vector<LaterPickerRow> laterPickerRows(const AppModel& model, const Loop& card);

// The highlight after moving it by `d` (+1 down, -1 up) among `n` rows:
// nothing highlighted goes to the first row down or the last row up; else it
// moves and stops at the ends (no wrapping). None when there are no rows.
std::optional<int> movedHighlight(std::optional<int> highlighted, int d, int n);

// The opacity of the divider under row `i`: none while the row above or the
// row below it is highlighted, else full.
double dividerOpacity(int i, std::optional<int> highlighted);

// Where the picker's top-left corner goes in the panel, next to the Later
// button's frame `anchor` (both in the panel's coordinates): below the
// button when it fits, else above it, else pinned 8 from the bottom but
// never above 8 from the top; moved left so that 8 remain on the right, but
// never left of 8.
QPointF laterPickerOrigin(const QRectF& anchor, const QSizeF& picker, const QSizeF& panel);

// The picker's sizes, in points.
struct LaterPickerLayout {
    static constexpr double minimumWidth = 330;
    static constexpr double margin = 5;
    static constexpr double rowHeight = 36;
    static constexpr double rowInset = 10;
    static constexpr double spacing = 10;
    static constexpr double symbolBox = 20;
    static constexpr double gap = 12; // the least room between the title and the time
    static constexpr double dividerHeight = 1;
    static constexpr double dividerLeading = 40;
    static constexpr double dividerTrailing = 10;
    static constexpr double radius = 14;
    static constexpr double highlightRadius = 9;
    static constexpr double ruleWidth = 1;
    static constexpr double shadowOpacity = 0.14;
    static constexpr double shadowRadius = 22;
    static constexpr double shadowY = 10;
};

// The natural width of a row whose title and time text are that wide (no
// time text: `timeWidth` is ignored).
double laterRowWidth(double titleWidth, double timeWidth, bool hasTime);
// The picker's width for its widest row, and its height for `rows` rows.
double laterPickerWidth(double widestRow);
double laterPickerHeight(int rows);

} // namespace list

// What the Later picker shows for one card, and its highlight. The rows are
// read afresh when the model's cards, meetings or shown time change; keys,
// pointer and clicks act on the rows as last read. Made by the view that
// opens the picker, which gives it what to do with a choice and with a
// request to close; every showing starts with nothing highlighted.
class LaterPickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the view that opens the picker")

    // Maps with "title", "symbol", "timeText", "tooltip" and "label".
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    // The highlighted row, -1 for none.
    Q_PROPERTY(int highlighted READ highlighted NOTIFY highlightedChanged)
    // One opacity per divider (one fewer than the rows).
    Q_PROPERTY(QVariantList dividerOpacities READ dividerOpacities NOTIFY highlightedChanged)
    // "Later": the picker's accessible name (it shows no heading).
    Q_PROPERTY(QString accessibleName READ accessibleName CONSTANT)
    Q_PROPERTY(double minimumWidth READ minimumWidth CONSTANT)
    Q_PROPERTY(double margin READ margin CONSTANT)
    Q_PROPERTY(double rowHeight READ rowHeight CONSTANT)
    Q_PROPERTY(double rowInset READ rowInset CONSTANT)
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(double symbolBox READ symbolBox CONSTANT)
    Q_PROPERTY(double gap READ gap CONSTANT)
    Q_PROPERTY(double dividerHeight READ dividerHeight CONSTANT)
    Q_PROPERTY(double dividerLeading READ dividerLeading CONSTANT)
    Q_PROPERTY(double dividerTrailing READ dividerTrailing CONSTANT)
    Q_PROPERTY(double radius READ radius CONSTANT)
    Q_PROPERTY(double highlightRadius READ highlightRadius CONSTANT)
    Q_PROPERTY(double ruleWidth READ ruleWidth CONSTANT)
    Q_PROPERTY(double shadowOpacity READ shadowOpacity CONSTANT)
    Q_PROPERTY(double shadowRadius READ shadowRadius CONSTANT)
    Q_PROPERTY(double shadowY READ shadowY CONSTANT)
    // The text sizes (Theme.textSize's steps): symbol and time, and title.
    Q_PROPERTY(int symbolType READ symbolType CONSTANT)
    Q_PROPERTY(int titleType READ titleType CONSTANT)
    Q_PROPERTY(int timeType READ timeType CONSTANT)

  public:
    struct Callbacks {
        // With the chosen row's choice.
        std::function<void(const LaterChoice&)> choose;
        std::function<void()> close;
    };

    LaterPickerModel(AppModel& model, QString loopId, Callbacks callbacks, QObject* parent = nullptr);

    // What the item panel does with a choice when it has nothing else to do
    // first: carries it out on the card as a later touch.
    static std::function<void(const LaterChoice&)> carryOut(AppModel& model, QString loopId);

    const std::vector<list::LaterPickerRow>& rowList() const { return rows_; }
    QVariantList rows() const;
    int highlighted() const { return highlighted_.value_or(-1); }
    QVariantList dividerOpacities() const;
    QString accessibleName() const;

    static double minimumWidth() { return list::LaterPickerLayout::minimumWidth; }
    static double margin() { return list::LaterPickerLayout::margin; }
    static double rowHeight() { return list::LaterPickerLayout::rowHeight; }
    static double rowInset() { return list::LaterPickerLayout::rowInset; }
    static double spacing() { return list::LaterPickerLayout::spacing; }
    static double symbolBox() { return list::LaterPickerLayout::symbolBox; }
    static double gap() { return list::LaterPickerLayout::gap; }
    static double dividerHeight() { return list::LaterPickerLayout::dividerHeight; }
    static double dividerLeading() { return list::LaterPickerLayout::dividerLeading; }
    static double dividerTrailing() { return list::LaterPickerLayout::dividerTrailing; }
    static double radius() { return list::LaterPickerLayout::radius; }
    static double highlightRadius() { return list::LaterPickerLayout::highlightRadius; }
    static double ruleWidth() { return list::LaterPickerLayout::ruleWidth; }
    static double shadowOpacity() { return list::LaterPickerLayout::shadowOpacity; }
    static double shadowRadius() { return list::LaterPickerLayout::shadowRadius; }
    static double shadowY() { return list::LaterPickerLayout::shadowY; }
    static int symbolType();
    static int titleType();
    static int timeType();

    // The picker is shown again: nothing highlighted.
    Q_INVOKABLE void shown();
    // A key while the picker holds the focus (a Qt::Key); true when handled,
    // false lets it go on to the window.
    Q_INVOKABLE bool pressKey(int key);
    // Moves the highlight by `d`; false (nothing changes) without rows.
    Q_INVOKABLE bool move(int d);
    // Return: picks the highlighted row; false when none in range is.
    Q_INVOKABLE bool returnKey();
    // Escape: asks to close.
    Q_INVOKABLE void escape();
    // The pointer enters or leaves row `row`; leaving clears the highlight
    // only when that row still has it.
    Q_INVOKABLE void hoverEnter(int row);
    Q_INVOKABLE void hoverLeave(int row);
    // A click on row `row`: picks it.
    Q_INVOKABLE void click(int row);
    // The width of a row and of the picker, from measured text widths.
    Q_INVOKABLE double rowWidth(double titleWidth, double timeWidth, bool hasTime) const;
    Q_INVOKABLE double pickerWidth(double widestRow) const;
    Q_INVOKABLE double pickerHeight(int rows) const;

  signals:
    void rowsChanged();
    void highlightedChanged();

  private:
    void readRows();
    void setHighlighted(std::optional<int> row);
    void pick(int row);

    AppModel& model_;
    QString loopId_;
    Callbacks callbacks_;
    std::vector<list::LaterPickerRow> rows_;
    std::optional<int> highlighted_;
};

} // namespace brx
