#pragma once

// One entry of the People lists as its view draws it: the wide row of the
// People page, the compact card of the People column, and the heading of a
// group in the column. Each carries every text, the face to draw and what a
// screen reader says; the caller decides what it is, whether it is selected
// and what a click does. The list model follows a fresh list of entries by
// id with row inserts, moves and removals, never a reset, so the pick and
// the scrolling hold while people come and go.

#include "foundation/Url.h"
#include "model/records/Person.h"
#include "ui/FollowingRows.h"

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx::people {

struct PeopleRowTexts {
    enum class Look { row, card, heading };
    // The key of the entry's person or company; a heading without an
    // action has an id of its own.
    QString id;
    Look look = Look::row;
    Person person;
    // The name, or a heading's title.
    QString name;
    // The company after the name; empty for none.
    QString company;
    QString line;
    // The face: the logo (with its ink flag), else the avatar of the name
    // with its symbol and the photo.
    bool faceIsLogo = false;
    QString logo;
    bool logoInk = false;
    QString avatarSymbol;
    QString photo;
    double faceSize = 34;
    // An address standing as a name is cut in the middle.
    bool elideMiddle = false;
    // A person of a company on the People page stands indented.
    bool indented = false;
    // Whether a click does something (a heading may have no action).
    bool opens = true;
    bool selected = false;
    QString help;
    QString spoken;
    QString hint;
    bool operator==(const PeopleRowTexts&) const = default;
};

// What a row or a card shows of a person: the photo, the logo and its ink
// flag, the company and the line under the name.
struct PeopleFace {
    std::optional<Url> photo;
    std::optional<QString> logo;
    bool logoInk = false;
    std::optional<QString> company;
    QString line;
};

// The People page's row: a company shows the "building.2" avatar whatever
// logo is passed; a person without a photo shows the logo when given.
PeopleRowTexts peopleRow(const Person& person, const PeopleFace& face, bool selected);
// The People column's card: without a photo the logo when given, a
// company's included.
PeopleRowTexts peopleCard(const Person& person, const PeopleFace& face, bool selected);
// A heading of the column: with an action (a company, `person`) it is a
// button with its help; without one ("Others") it is plain text under `id`.
PeopleRowTexts peopleGroupHeading(const QString& title, const std::optional<Person>& person, bool selected,
                                  const QString& id = {});

} // namespace brx::people

namespace brx {

// The entries of a People list for the views.
class PeopleListModel : public FollowingRows<people::PeopleRowTexts> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the People page and column")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

  public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        LookRole,
        NameRole,
        CompanyRole,
        LineRole,
        FaceIsLogoRole,
        LogoRole,
        LogoInkRole,
        AvatarSymbolRole,
        PhotoRole,
        FaceSizeRole,
        ElideMiddleRole,
        IndentedRole,
        OpensRole,
        SelectedRole,
        HelpRole,
        SpokenRole,
        HintRole,
    };

    using FollowingRows::FollowingRows;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(rows_.size()); }
    // The row of `id`, or -1.
    Q_INVOKABLE int indexOf(const QString& id) const;
    // The entry of `id`, or none.
    const people::PeopleRowTexts* find(const QString& id) const;

    void follow(std::vector<people::PeopleRowTexts> fresh);

  signals:
    void countChanged();
};

} // namespace brx
