#pragma once

// Three small rows of the day timelines: a free stretch with what the plan
// clears there, the work that won't fit into today's free time (with its
// move to tomorrow), and the chips of the people whose messages come first.
// The models are plain values; the QObjects below hand them to QML
// (FreeRow, WontFitRow and FirstPicker in day/qml).

#include "foundation/SoonOnce.h"
#include "model/DayTimeline.h"
#include "model/Loop.h"
#include "model/records/Person.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
class ChangeHandler;
} // namespace brx

namespace brx::day {

// The rows' fixed measures, in points.
struct DayRowLayout {
    static constexpr double timeColumn = 62;
    static constexpr double columnGap = 10;
    static constexpr double rail = 10;
    static constexpr double ring = 9;
    static constexpr double ringBorder = 1.2;
    static constexpr double ringOpacity = 0.8;
    static constexpr double line = 1.4;
    static constexpr double lineOpacity = 0.22;
    static constexpr double gapBelow = 12;
    static constexpr double partGap = 4;
    static constexpr double headerGap = 6;
    static constexpr double pillUnder = 3;
    static constexpr double pillOpacity = 0.14;
    static constexpr double pillPadX = 6;
    static constexpr double pillPadY = 1.5;
    static constexpr double plannedRadius = 7;
    static constexpr double plannedOpacity = 0.12;
    static constexpr double plannedPadX = 7;
    static constexpr double plannedPadY = 4;
    static constexpr double plannedIconGap = 4;
    static constexpr double timeSize = 11.5;
    static constexpr double titleSize = 12.5;
    static constexpr double plannedSize = 11.5;
    static constexpr double plannedIconSize = 9.5;
    static constexpr double yoursSize = 11.5;
    static constexpr double wontFitGap = 6;
    static constexpr double chipSpacing = 6;
    static constexpr double chipsAbove = 4;
};

// A row read out as one: its texts that are not empty, joined by ", ".
QString joinedSpoken(const QStringList& parts);

// One free stretch as its row shows it.
struct FreeRowModel {
    QString time;   // the start as a time of day
    QString title;  // "Free until wind-down", "Free until 3:00 PM"
    QString length; // the stretch's length in words, on the pill
    // "Clear … here · 25 min" when the plan put work here, else empty.
    QString planned;
    // The planned label opens the first planned item; then `opens` names it.
    std::optional<QString> opens;
    QString openHelp;
    // "Nothing to fit in. It's yours." when nothing is planned and the
    // stretch is the user's own, else empty.
    QString yoursLine;
    // The rail's line down to the next row and the gap below the content:
    // both absent on the last row.
    bool line = true;
    double gapBelow = DayRowLayout::gapBelow;
    // The row read as one.
    QString spoken;
    friend bool operator==(const FreeRowModel&, const FreeRowModel&) = default;
};

// `canShow`: the host can open an item (the planned label becomes a button).
FreeRowModel freeRowModel(const DayTimeline::Free& stretch, bool untilWindDown, bool isLast,
                          const std::vector<Loop>& planned, bool canShow, bool yours);
// The row for QML, its measures under "layout".
QVariantMap freeRowMap(const FreeRowModel& row);
// The rows' measures for QML.
QVariantMap dayRowLayoutMap();

// The won't-fit row; `shown` false when nothing is left over.
struct WontFitModel {
    bool shown = false;
    bool nearlyOver = false;
    QString lead; // "Won't fit today:" when nearly over, else empty
    QString text; // the rest of the label, after the lead and a space
    // The move button; absent when nothing may move.
    std::optional<QString> moveTitle;
    QString moveHelp;
    QString spoken;
    friend bool operator==(const WontFitModel&, const WontFitModel&) = default;
};
WontFitModel wontFitModel(AppModel& model);

// One chip of the first-people picker.
struct FirstPickerChip {
    Person person;
    QString label;
    bool first = false;
    QString symbol; // "star.fill" or "star"
    QString help;
    friend bool operator==(const FirstPickerChip&, const FirstPickerChip&) = default;
};
// The short name of a chip: a company's full name, else the person's first
// name (their address, or nothing, when the name gives none).
QString chipShortName(const Person& person);
std::vector<FirstPickerChip> firstPickerChips(const AppModel& model, const std::vector<Person>& people);

} // namespace brx::day

namespace brx {

// The won't-fit row for QML: follows the model, moves the leftovers.
class WontFitRowView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the day view that shows it")

    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool nearlyOver READ nearlyOver NOTIFY changed)
    Q_PROPERTY(QString lead READ lead NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool canMove READ canMove NOTIFY changed)
    Q_PROPERTY(QString moveTitle READ moveTitle NOTIFY changed)
    Q_PROPERTY(QString moveHelp READ moveHelp NOTIFY changed)
    Q_PROPERTY(QString spoken READ spoken NOTIFY changed)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    explicit WontFitRowView(AppModel& model, QObject* parent = nullptr);

    bool shown() const { return row_.shown; }
    bool nearlyOver() const { return row_.nearlyOver; }
    QString lead() const { return row_.lead; }
    QString text() const { return row_.text; }
    bool canMove() const { return row_.moveTitle.has_value(); }
    QString moveTitle() const { return row_.moveTitle.value_or(QString()); }
    QString moveHelp() const { return row_.moveHelp; }
    QString spoken() const { return row_.spoken; }
    static QVariantMap layout();

    Q_INVOKABLE void moveToTomorrow();

    // Whether the host draws the row. A row not drawn reads nothing as the
    // model changes, and catches up when it is drawn again. Drawn from the
    // start.
    void setDrawn(bool drawn);

  signals:
    void changed();

  private:
    // A change the row follows: read now while drawn, else once drawn again.
    void follow();
    void refresh();
    AppModel& model_;
    day::WontFitModel row_;
    bool drawn_ = true;
    bool behind_ = false;
    // Armed on every field the last reading read (the calendar, the end of
    // the day, the card being edited, ...).
    std::shared_ptr<ChangeHandler> tracking_;
    SoonOnce followSoon_{this, [this] { follow(); }};
};

// The first-people picker for QML: one chip per person, toggled by a tap.
class FirstPickerView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the day view that shows it")

    // One map per chip: label, first, symbol, help.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    FirstPickerView(AppModel& model, std::vector<Person> people, QObject* parent = nullptr);

    QVariantList chips() const;
    static QVariantMap layout();
    const std::vector<day::FirstPickerChip>& rows() const { return chips_; }

    Q_INVOKABLE void toggle(int index);

  signals:
    void changed();

  private:
    void refresh();
    AppModel& model_;
    std::vector<Person> people_;
    std::vector<day::FirstPickerChip> chips_;
};

} // namespace brx
