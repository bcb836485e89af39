#pragma once

// The People page: everyone the user has something open with, as the people
// book arranges them, under a heading that counts them, with Close and a
// key hint at the foot. A click, or Return on the row picked with the keys,
// opens that person's or company's page; moving with the keys only picks.

#include "foundation/SoonOnce.h"
#include "foundation/Timestamp.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/PeopleBook.h"
#include "model/records/Person.h"
#include "people/PeopleRows.h"
#include "ui/RowKeys.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
class ChangeHandler;

namespace people {

// The people of the rows from top to bottom as they are drawn: a person
// row's person; a company, then each of its people.
std::vector<Person> peopleInOrder(const std::vector<PeopleBook::Row>& rows);

// The people the rows stand for, companies opened into their people.
std::vector<PeopleBook::Entry> bookEntries(const std::vector<PeopleBook::Row>& rows);

// "One person with something open", "3 people with something open" or
// "Nothing open with anyone".
QString peopleCountLine(qsizetype count);

// The page's entries for the rows: a row for each person; for a company a
// row, then its people indented under it. `picked` is drawn selected.
std::vector<PeopleRowTexts> peoplePageRows(const std::vector<PeopleBook::Row>& rows, Timestamp now,
                                           const Calendar& calendar, const QString& picked);

} // namespace people

class PeoplePageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the list panel")
    Q_PROPERTY(brx::PeopleListModel* rows READ rows CONSTANT)
    Q_PROPERTY(brx::RowKeys* keys READ keys CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString countLine READ countLine NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
    Q_PROPERTY(QString closeText READ closeText CONSTANT)
    Q_PROPERTY(QString closeHelp READ closeHelp CONSTANT)
    Q_PROPERTY(QString hintText READ hintText CONSTANT)
    Q_PROPERTY(QString hintBack READ hintBack CONSTANT)
    Q_PROPERTY(QString picked READ picked NOTIFY pickedChanged)
    // The row of the picked key, -1 for none: the list keeps it in view.
    Q_PROPERTY(int pickedIndex READ pickedIndex NOTIFY pickedChanged)

  public:
    explicit PeoplePageModel(AppModel& model, QObject* parent = nullptr);
    ~PeoplePageModel() override;

    PeopleListModel* rows() const { return rows_; }
    RowKeys* keys() const { return keys_; }
    static QString title() { return QStringLiteral("People"); }
    QString countLine() const { return countLine_; }
    bool empty() const { return empty_; }
    static QString emptyText();
    static QString closeText() { return QStringLiteral("Close"); }
    static QString closeHelp() { return QStringLiteral("Close People and go back to your list (esc)"); }
    static QString hintText() { return QStringLiteral("Click anyone to see everything with them"); }
    static QString hintBack() { return QStringLiteral("close"); }
    QString picked() const { return picked_; }
    int pickedIndex() const;

    // Picks the first person drawn with that key and opens their page;
    // nothing when nobody has it.
    Q_INVOKABLE void openKey(const QString& key);
    void openPerson(const Person& person);
    // Closes People (leaving a person page first).
    Q_INVOKABLE void close();
    // The person menu of the row `key`, with the same open action.
    Q_INVOKABLE QObject* menuFor(const QString& key);

  signals:
    void changed();
    void pickedChanged();

  private:
    void refresh();
    void setPicked(const QString& key);

    AppModel& model_;
    PeopleListModel* rows_;
    RowKeys* keys_;
    std::vector<Person> order_;
    QString picked_;
    QString countLine_;
    bool empty_ = true;
    std::shared_ptr<ChangeHandler> tracking_;
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
    QPointer<QObject> menu_;
};

} // namespace brx
