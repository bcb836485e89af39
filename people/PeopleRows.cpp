/*
 * Builds the entries that the People lists draw and hands their fields to the views by role.
 * peopleRow and peopleCard both start from entryTexts and then set what differs between the two
 * looks, while peopleGroupHeading fills an entry of its own. PeopleListModel takes each fresh list
 * through follow, and answers data and the lookups by id from rows_.
 */
#include "people/PeopleRows.h"

#include <algorithm>

namespace brx::people {

namespace {

// Fills what rows and cards have in common. A missing logo, photo or company becomes an empty
// string; look, face size and help are left to the caller.
PeopleRowTexts entryTexts(const Person& person, const PeopleFace& face, bool selected) {
    PeopleRowTexts t;
    t.id = person.key();
    t.person = person;
    t.name = person.name;
    t.company = face.company.value_or(QString());
    t.line = face.line;
    t.logo = face.logo.value_or(QString());
    t.logoInk = face.logoInk;
    t.photo = face.photo ? face.photo->text : QString();
    t.elideMiddle = person.name.contains(u'@');
    t.selected = selected;
    // Without a line the name stands alone, so that no trailing comma is spoken.
    t.spoken = face.line.isEmpty() ? person.name : person.name + QStringLiteral(", ") + face.line;
    return t;
}

QString everyoneAt(const QString& name) {
    return QStringLiteral("Everyone at ") + name + QStringLiteral(", together");
}

} // namespace

PeopleRowTexts peopleRow(const Person& person, const PeopleFace& face, bool selected) {
    PeopleRowTexts t = entryTexts(person, face, selected);
    const bool company = person.domain.has_value();
    t.look = PeopleRowTexts::Look::row;
    // A photo wins over the logo, and a company keeps its avatar. The test is whether a logo was
    // passed, not whether its text is empty; t.logo stays filled even when the face does not use
    // it.
    t.faceIsLogo = !face.photo && !company && face.logo;
    t.avatarSymbol = company ? QStringLiteral("building.2") : QString();
    t.faceSize = 34;
    t.help = company ? everyoneAt(person.name) : QStringLiteral("Everything with ") + person.firstName();
    t.hint = QStringLiteral("Opens their page");
    return t;
}

PeopleRowTexts peopleCard(const Person& person, const PeopleFace& face, bool selected) {
    PeopleRowTexts t = entryTexts(person, face, selected);
    t.look = PeopleRowTexts::Look::card;
    t.faceIsLogo = !face.photo && face.logo;
    // Depends on faceIsLogo just set: a logo alone gives 28, a logo together with a photo gives
    // 26.
    t.faceSize = t.faceIsLogo ? 28 : 26;
    t.help = QStringLiteral("Everything with ") + person.firstName();
    t.hint = QStringLiteral("Shows their page beside the list");
    return t;
}

PeopleRowTexts peopleGroupHeading(const QString& title, const std::optional<Person>& person, bool selected,
                                  const QString& id) {
    PeopleRowTexts t;
    t.look = PeopleRowTexts::Look::heading;
    t.name = title;
    t.spoken = title;
    // Set in both cases because opens starts as true. With a person the heading takes that
    // person's key and ignores the id passed in; without one it ignores selected.
    t.opens = person.has_value();
    if (person) {
        t.id = person->key();
        t.person = *person;
        t.selected = selected;
        t.help = everyoneAt(title);
    } else {
        t.id = id;
    }
    return t;
}

} // namespace brx::people

namespace brx {

QVariant PeopleListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const people::PeopleRowTexts& r = rows_[std::size_t(index.row())];
    switch (role) {
    case IdRole: return r.id;
    case LookRole:
        switch (r.look) {
        case people::PeopleRowTexts::Look::row: return QStringLiteral("row");
        case people::PeopleRowTexts::Look::card: return QStringLiteral("card");
        case people::PeopleRowTexts::Look::heading: return QStringLiteral("heading");
        }
        return {};
    // Views that ask for the standard display text get the name.
    case Qt::DisplayRole:
    case NameRole: return r.name;
    case CompanyRole: return r.company;
    case LineRole: return r.line;
    case FaceIsLogoRole: return r.faceIsLogo;
    case LogoRole: return r.logo;
    case LogoInkRole: return r.logoInk;
    case AvatarSymbolRole: return r.avatarSymbol;
    case PhotoRole: return r.photo;
    case FaceSizeRole: return r.faceSize;
    case ElideMiddleRole: return r.elideMiddle;
    case IndentedRole: return r.indented;
    case OpensRole: return r.opens;
    case SelectedRole: return r.selected;
    case HelpRole: return r.help;
    case SpokenRole: return r.spoken;
    case HintRole: return r.hint;
    default: return {};
    }
}

// These names are what QML delegates bind to, so a renamed one breaks them. A new role needs its
// place in the enum, in data and here.
QHash<int, QByteArray> PeopleListModel::roleNames() const {
    return {{IdRole, "rowId"},
            {LookRole, "look"},
            {NameRole, "name"},
            {CompanyRole, "company"},
            {LineRole, "line"},
            {FaceIsLogoRole, "faceIsLogo"},
            {LogoRole, "logo"},
            {LogoInkRole, "logoInk"},
            {AvatarSymbolRole, "avatarSymbol"},
            {PhotoRole, "photo"},
            {FaceSizeRole, "faceSize"},
            {ElideMiddleRole, "elideMiddle"},
            {IndentedRole, "indented"},
            {OpensRole, "opens"},
            {SelectedRole, "selected"},
            {HelpRole, "help"},
            {SpokenRole, "spoken"},
            {HintRole, "hint"}};
}

// Searches from the top, so with a repeated id the first entry is found.
int PeopleListModel::indexOf(const QString& id) const {
    const auto it = std::ranges::find(rows_, id, &people::PeopleRowTexts::id);
    return it == rows_.end() ? -1 : int(it - rows_.begin());
}

// The pointer leads into rows_ and must not be kept past the next follow, which may move or remove
// the entry.
const people::PeopleRowTexts* PeopleListModel::find(const QString& id) const {
    const int i = indexOf(id);
    return i < 0 ? nullptr : &rows_[std::size_t(i)];
}

void PeopleListModel::follow(std::vector<people::PeopleRowTexts> fresh) {
    // Taken before the base class changes rows_. Swapping one entry for another leaves the count
    // equal, and then countChanged is not emitted.
    const int before = count();
    FollowingRows::follow(std::move(fresh));
    if (count() != before)
        emit countChanged();
}

} // namespace brx
