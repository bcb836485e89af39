/*
 * Turns a meeting's attendees into one line of first names. Up to four are all named, joined by
 * ICU's list formatter in the given locale; from five on, three are named, those with the most
 * open items first, and the rest are counted in fixed English wording.
 */
#include "day/AttendeeNames.h"

#include "foundation/Text.h"
#include "model/AppWiring.h"
#include "model/records/FirstName.h"
#include "model/records/Person.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <unicode/listformatter.h>

namespace brx::day {

namespace {

QString icuAndList(const QStringList& items, const QString& localeName) {
    if (items.isEmpty()) {
        return {};
    }
    QString name = localeName;
    // An empty name means the default locale; the C locale names no language, so US English stands
    // in.
    if (name.isEmpty()) {
        const QLocale locale;
        name = locale.language() == QLocale::C ? QStringLiteral("en_US") : locale.name();
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::ListFormatter> formatter(icu::ListFormatter::createInstance(
        icu::Locale(name.toUtf8().constData()), ULISTFMT_TYPE_AND, ULISTFMT_WIDTH_WIDE, status));
    // A list that ICU cannot format still comes out, joined by commas.
    if (U_FAILURE(status) || !formatter) {
        return items.join(QStringLiteral(", "));
    }
    std::vector<icu::UnicodeString> texts;
    texts.reserve(std::size_t(items.size()));
    for (const QString& item : items) {
        texts.emplace_back(reinterpret_cast<const char16_t*>(item.utf16()), int32_t(item.size()));
    }
    icu::UnicodeString out;
    formatter->format(texts.data(), int32_t(texts.size()), out, status);
    if (U_FAILURE(status)) {
        return items.join(QStringLiteral(", "));
    }
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

Person attendeePerson(const Meeting::Attendee& attendee) {
    Person person;
    person.name = attendee.name.isEmpty() ? attendee.email : attendee.name;
    person.email = lowercased(attendee.email);
    return person;
}

} // namespace

QString attendeeNames(const AppModel& model, const Meeting::AttendeeList& attendees, const QString& locale) {
    if (attendees.size() < 5) {
        QStringList names;
        for (const Meeting::Attendee& a : attendees) {
            names.append(firstName(a.name, a.email));
        }
        return icuAndList(names, locale);
    }
    const auto& openItems = appWiring().openItemsWithPerson;
    std::vector<std::pair<std::size_t, const Meeting::Attendee*>> counted;
    for (const Meeting::Attendee& a : attendees) {
        // Without the wired function every count is 0, and the stable sort then leaves the
        // attendees in their list order.
        counted.emplace_back(openItems ? openItems(model, attendeePerson(a)) : 0, &a);
    }
    std::stable_sort(counted.begin(), counted.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
    QStringList names;
    // At least five entries exist here, so the three reads stay in range and the remainder is 2 or
    // more: five attendees end in "and 2 others".
    for (std::size_t i = 0; i < 3; ++i) {
        names.append(firstName(counted[i].second->name, counted[i].second->email));
    }
    return names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + QString::number(attendees.size() - 3) +
           QStringLiteral(" others");
}

} // namespace brx::day
