#include "windows/WorkRole.h"

#include "foundation/Text.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/PersonStanding.h"
#include "model/SettingsSave.h"
#include "model/records/Person.h"
#include "state/Preferences.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brx::windows {

namespace {

const QString kNameKey = QStringLiteral("name:");

// Every run of white space (line breaks too) as one space.
QString singleSpaced(const QString& text) {
    QString out;
    out.reserve(text.size());
    bool inSpace = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            if (!inSpace)
                out += QLatin1Char(' ');
            inSpace = true;
        } else {
            out += c;
            inSpace = false;
        }
    }
    return out;
}

// The "name:" key a person's whole name or first name gives, as typed.
QString nameKey(const QString& name) { return kNameKey + singleSpaced(lowercased(trimmedText(name))); }

// The one person with an address and no company whose whole name or first
// name gives `key`; none for nobody, or for people of different addresses.
std::optional<Person> onlyMatch(const std::vector<Person>& known, const QString& key) {
    std::optional<Person> found;
    for (const Person& person : known) {
        if (!person.email || person.domain)
            continue;
        const QString first = trimmedText(person.name).section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        if (nameKey(person.name) != key && nameKey(first) != key)
            continue;
        if (found && lowercased(*found->email) != lowercased(*person.email))
            return std::nullopt;
        found = person;
    }
    return found;
}

// The one place this file saves the settings.
void saveSettings(AppModel& model) { saveSettingsSoon(model); }

} // namespace

// The text lowercased with the fold of the people's keys (Person::key), so
// that a typed address meets the key of the person who writes from it.
std::optional<QString> typedPersonKey(const QString& typed) {
    const QString t = lowercased(trimmedText(typed));
    if (t.isEmpty())
        return std::nullopt;
    const bool handle = t.startsWith(QLatin1Char('@'));
    if (!handle && t.contains(QLatin1Char('@')) && t.contains(QLatin1Char('.')) &&
        t.split(QLatin1Char('@'), Qt::SkipEmptyParts).size() == 2)
        return t;
    const QString s = handle ? t.mid(1) : t;
    if (s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char(' ')))
        return QStringLiteral("org:") + s;
    if (handle)
        return std::nullopt;
    return kNameKey + singleSpaced(t);
}

bool addPriorityPerson(AppModel& model, const QString& typed) {
    std::optional<QString> key = typedPersonKey(typed);
    if (!key)
        return false;
    if (key->startsWith(kNameKey))
        if (const std::optional<Person> person = onlyMatch(list::knownPeople(model), *key))
            key = person->key();
    if (std::ranges::find(coreState(model).prefs().priorityPeople, *key) !=
        coreState(model).prefs().priorityPeople.end())
        return false;
    coreState(model).mutatePrefs([&](Preferences& p) { p.priorityPeople.push_back(*key); });
    coreState(model).mutatePrefs([&](Preferences& p) { std::erase(p.fewerFromPeople, *key); });
    saveSettings(model);
    return true;
}

void removePriorityPerson(AppModel& model, const QString& key) {
    coreState(model).mutatePrefs([&](Preferences& p) { std::erase(p.priorityPeople, key); });
    saveSettings(model);
}

} // namespace brx::windows
