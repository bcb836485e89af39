#pragma once

// The People column that stands beside a person's page: a search field over
// the people book, companies first, each as a heading with its people under
// it, then everyone else under "Others". The person whose page stands
// beside is highlighted; the keys typed into the field walk the people, or
// the items of the open page, without leaving the field.

#include "foundation/SoonOnce.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/PeopleBook.h"
#include "model/records/Person.h"
#include "people/PeopleRows.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
class ChangeHandler;

namespace people {

// The words of a query: folded, split at white space, empty parts dropped.
QStringList queryWords(const QString& query);
// Whether every word occurs in the person's name, address, domain and
// company label, joined and folded.
bool matches(const Person& person, const QStringList& words);
// The rows that stay for the query, in their order: a company that matches
// stays whole; else it keeps only its people that match, and goes when none
// does. A blank query keeps every row.
std::vector<PeopleBook::Row> matching(const std::vector<PeopleBook::Row>& rows, const QString& query);
// The company rows in their order, then the person rows in theirs.
std::vector<PeopleBook::Row> companiesFirst(std::vector<PeopleBook::Row> rows);

// A person's open items that stand on the shown list: what the user owes and
// promised them, what they promised, the other waits, and what to bring up.
std::vector<Loop> pageItems(AppModel& model, const Person& person);

// The column's entries: a heading and the cards of each company, then the
// cards of everyone else, under one "Others" heading when companies come
// before them. The card or heading of `besideKey` is selected.
std::vector<PeopleRowTexts> peopleColumnRows(const std::vector<PeopleBook::Row>& rows, const QString& besideKey,
                                             Timestamp now, const Calendar& calendar,
                                             const std::optional<Timestamp>& shared);

// The id of the "Others" heading.
QString othersHeadingId();

// What stands in place of the rows: "No one matches “…”" for a query that
// is not blank, else "Nothing open with anyone".
QString columnEmptyText(const QString& query);

} // namespace people

class PeopleColumnModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the list panel")
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QString prompt READ prompt CONSTANT)
    Q_PROPERTY(brx::PeopleListModel* rows READ rows CONSTANT)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    // The row of the person beside, -1 for none: the list keeps it in view.
    Q_PROPERTY(int besideIndex READ besideIndex NOTIFY changed)

  public:
    explicit PeopleColumnModel(AppModel& model, QObject* parent = nullptr);
    ~PeopleColumnModel() override;

    QString query() const { return query_; }
    void setQuery(const QString& query);
    static QString prompt() { return QStringLiteral("Find someone or a company"); }
    PeopleListModel* rows() const { return rows_; }
    bool empty() const { return rows_->count() == 0; }
    QString emptyText() const { return emptyText_; }
    int besideIndex() const { return besideIndex_; }
    // The people of the column from top to bottom.
    const std::vector<Person>& order() const { return order_; }

    // A key typed into the search field: Down and Up move, Return opens
    // what stands beside, Escape goes back; true when handled.
    Q_INVOKABLE bool press(int key, int modifiers);
    // Steps through the open page's items while one is open, else through
    // the people (from the person beside, or from an end).
    bool move(int step);
    // Opens the first item of the page beside, or the first person of the
    // column when the person beside is filtered out.
    bool openBeside();
    // Closes the open item, else People.
    bool back();
    // Opens the person or company of an entry.
    Q_INVOKABLE void openKey(const QString& key);
    Q_INVOKABLE QObject* menuFor(const QString& key);

  signals:
    void queryChanged();
    void changed();
    // The search field is to take the keyboard focus (the find command).
    void focusAsked();

  private:
    void refresh();
    std::optional<Person> personOfKey(const QString& key) const;

    AppModel& model_;
    PeopleListModel* rows_;
    QString query_;
    std::vector<Person> order_;
    QString besideKey_;
    int besideIndex_ = -1;
    QString emptyText_;
    qint64 findAsked_ = 0;
    std::shared_ptr<ChangeHandler> tracking_;
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
    QPointer<QObject> menu_;
};

} // namespace brx
