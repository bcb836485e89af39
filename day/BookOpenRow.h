#pragma once

// Two small views the day book's pages share: one open item as a row that
// closes the book and brings the item up in the list, and the people the
// user will see, under "Today" and "Tomorrow" and by meeting. The words,
// marks and action are here; BookOpenRow and BookSeeingList in day/qml draw
// them with the measures of bookOpenRowLayout.

#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/records/Book.h"
#include "model/records/CalendarDayNumber.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// The row's help: "Bring it up now in the list" while the item is set aside
// beyond `now`, else "Open it in the list".
QString bookOpenRowHelp(const Loop& loop, Timestamp now);

// Pressing the row: the book closes; an item set aside beyond the model's
// exact time (read at the press) comes back and takes the focus, any other
// item is focused in the list that holds it.
void openFromBook(AppModel& model, const Loop& loop);

// What the row writes: the counterpart's label, the shortened ask (empty:
// the name alone) and the plan line, coral when it says "Overdue".
struct BookOpenRowText {
    QString name;
    QString ask;
    std::optional<QString> plan;
    bool overdue = false;
    friend bool operator==(const BookOpenRowText&, const BookOpenRowText&) = default;
};
BookOpenRowText bookOpenRowText(const Loop& loop, const std::optional<QString>& plan);

// One group of the who-you'll-see list: "Today" or "Tomorrow" with its
// meetings; groups without people are left out.
struct SeeingGroup {
    QString heading;
    bool tomorrow = false;
    std::vector<Book::Gathering> gatherings;
};
std::vector<SeeingGroup> seeingGroups(const std::vector<Book::Seeing>& people);

// A meeting's start as hour and minute on the locale's clock without the
// AM/PM mark ("9:30", "14:05").
QString gatheringTime(Timestamp start, const Calendar& calendar);

// The measures of the row and the list, in points.
QVariantMap bookOpenRowLayout();

// One row for QML. Its help is read again by refresh() (the page calls it
// as the clock moves); open() acts on the item it was made with.
class BookOpenRowModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the page that shows the row")
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString ask READ ask CONSTANT)
    Q_PROPERTY(QString plan READ plan CONSTANT)
    Q_PROPERTY(bool overdue READ overdue CONSTANT)
    Q_PROPERTY(bool showsLogo READ showsLogo CONSTANT)
    Q_PROPERTY(QString logoAsset READ logoAsset CONSTANT)
    Q_PROPERTY(bool logoInk READ logoInk CONSTANT)
    Q_PROPERTY(QString help READ help NOTIFY changed)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    BookOpenRowModel(AppModel& model, Loop loop, std::optional<QString> plan, bool showsLogo,
                     QObject* parent = nullptr);

    QString name() const { return text_.name; }
    QString ask() const { return text_.ask; }
    QString plan() const { return text_.plan.value_or(QString()); }
    bool overdue() const { return text_.overdue; }
    bool showsLogo() const { return showsLogo_; }
    QString logoAsset() const;
    bool logoInk() const;
    QString help() const { return help_; }
    QVariantMap layout() const { return bookOpenRowLayout(); }
    const Loop& loop() const { return loop_; }
    // The name in bold, then " · " and the ask in `soft` when there is one,
    // as escaped styled text.
    Q_INVOKABLE QString titleText(const QColor& soft) const;

    void refresh();
    Q_INVOKABLE void open();

  signals:
    void changed();

  private:
    AppModel& model_;
    Loop loop_;
    BookOpenRowText text_;
    bool showsLogo_ = false;
    QString help_;
};

// The who-you'll-see list for QML: `groups`, each {heading, tomorrow,
// rows: [{id, time}]}, and the text of each row.
class BookSeeingListModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the page that shows the list")
    Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    explicit BookSeeingListModel(QObject* parent = nullptr);

    QVariantList groups() const { return groups_; }
    QVariantMap layout() const { return bookOpenRowLayout(); }
    void setPeople(const AppModel& model, const std::vector<Book::Seeing>& people, const Calendar& calendar);
    // The names of one meeting, a space, then "· " and its title in `soft`,
    // as escaped styled text.
    Q_INVOKABLE QString lineText(int group, int row, const QColor& soft) const;

  signals:
    void changed();

  private:
    std::vector<SeeingGroup> seeing_;
    // The attendees' names of each gathering, group by group.
    std::vector<QStringList> names_;
    QVariantList groups_;
};

} // namespace brx::day
