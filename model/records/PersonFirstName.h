#pragma once

// The first name that greetings and card wording use for a person, read
// cautiously from a display name or a bare mail address: a team, a company, a
// mailbox or a surname alone gives no first name, only a fallback label.

#include <QString>
#include <QStringList>

namespace brx {

struct PersonFirstName {
    // The first name when found; otherwise a fallback label for the person.
    QString name;
    // True only when `name` is a first name that passed every check.
    bool found = false;

    friend bool operator==(const PersonFirstName&, const PersonFirstName&) = default;
};

PersonFirstName personFirstName(QStringView text);

// Runs of letters joined by an apostrophe (straight or typographic) or a
// hyphen, holding at least two letters.
bool isNameWord(QStringView text);

// An all-lower or all-upper text becomes "Jean-Luc" style; mixed case is kept.
QString capitalizeName(QStringView text);

// Cuts before an upper-case letter that follows a lower-case one:
// "janeDoe" gives "jane" and "Doe".
QStringList splitCamelCase(QStringView text);

} // namespace brx
