/*
 * Reads a first name out of a display name or a mail address, and gives a fallback label when a
 * check fails. personFirstName trims the text, then sends it to fromAddress if it holds an at sign
 * and to fromDisplayName otherwise. Both test their candidate with isNameWord and the word lists,
 * and style it with capitalizeName. The lists are in lower case, so words must be lowercased
 * before each lookup.
 */
#include "model/records/PersonFirstName.h"

#include "foundation/Text.h"
#include "model/records/WordSet.h"

#include <QSet>
#include <QTextBoundaryFinder>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace brx {

namespace {

// Titles skipped before a first name.
const QSet<QString>& honorifics() {
    // Built on the first call and shared by the later ones, as are the two sets below.
    static const QSet<QString> words =
        wordSet({u"dr", u"mr", u"mrs", u"ms", u"mx", u"prof", u"sir", u"dame", u"rev"});
    return words;
}

// Words that mark a team, a company or a mailbox.
const QSet<QString>& roleWords() {
    // The pieces of "no-reply" and "do not reply" are entries of their own, because fromAddress
    // cuts at hyphens and fromDisplayName at spaces before looking words up.
    static const QSet<QString> words =
        wordSet({u"support",    u"team",       u"billing",   u"sales",    u"legal",
                 u"finance",    u"help",       u"helpdesk",  u"desk",     u"success",
                 u"ops",        u"operations", u"hr",        u"admin",    u"accounts",
                 u"accounting", u"info",       u"office",    u"inc",      u"llc",
                 u"ltd",        u"corp",       u"group",     u"partners", u"notifications",
                 u"noreply",    u"careers",    u"press",     u"security", u"service",
                 u"services",   u"customer",   u"customers", u"hello",    u"contact",
                 u"no",         u"reply",      u"do",        u"not"});
    return words;
}

// Every role word, and names of shared mailboxes.
const QSet<QString>& mailboxWords() {
    static const QSet<QString> words =
        roleWords() +
        wordSet({u"hi",           u"hey",        u"jobs",      u"marketing",  u"mail",       u"inbox",
                 u"founders",     u"media",      u"news",      u"newsletter", u"orders",     u"bookings",
                 u"reservations", u"feedback",   u"enquiries", u"inquiries",  u"invoices",   u"payments",
                 u"webmaster",    u"postmaster", u"events",    u"hiring",     u"recruiting", u"talent",
                 u"donotreply",   u"no-reply"});
    return words;
}

bool isLetter(char32_t c) {
    return u_isalpha(UChar32(c));
}

// Strips only the ends of a word: "Dr." becomes "Dr" and so meets the title list, while "no-reply"
// keeps its hyphen.
QString trimNonLetters(QStringView s) {
    return trimmedWhere(s, [](char32_t c) { return !isLetter(c); }).toString();
}

PersonFirstName notFound(QString fallback) {
    return {std::move(fallback), false};
}

// Accepts the first piece of the part before the at sign, and only when there are at least two
// pieces: "jane.doe" gives "Jane", but "jane" alone gives the whole address as the label.
PersonFirstName fromAddress(const QString& trimmed) {
    const QStringList atParts = trimmed.split(u'@', Qt::SkipEmptyParts);
    const QString local = atParts.isEmpty() ? QString() : atParts.first();

    QStringList parts;
    QString current;
    for (QChar c : local) {
        if (c == u'.' || c == u'_' || c == u'-' || c == u'+') {
            if (!current.isEmpty()) parts.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    if (!current.isEmpty()) parts.append(current);
    // Camel case is tried only when no separator cut the text. It has to come before the
    // lowercasing below, which removes the capitals it looks for.
    if (parts.size() == 1) parts = splitCamelCase(parts.first());
    for (QString& p : parts)
        p = lowercased(p);
    if (parts.size() <= 1) return notFound(trimmed);

    const QString& candidate = parts.first();
    // The whole local part is tested besides its first piece: "webMaster" splits into "web" and
    // "master", and only the joined "webmaster" is in the list.
    if (isNameWord(candidate) && !mailboxWords().contains(candidate) &&
        !mailboxWords().contains(lowercased(local)))
        return {capitalizeName(candidate), true};
    return notFound(trimmed);
}

// Narrows the text step by step, and returns the narrowed text as the label when no first name
// comes out of it.
PersonFirstName fromDisplayName(const QString& trimmed) {
    QString working = trimmed;
    {
        QStringList parts;
        QString current;
        for (QChar c : trimmed) {
            if (c == u'(' || c == u'|') {
                if (!current.isEmpty()) parts.append(current);
                current.clear();
            } else {
                current.append(c);
            }
        }
        if (!current.isEmpty()) parts.append(current);
        // Only the first piece is used, so "Jane Doe (Acme)" is read as "Jane Doe". A text made
        // only of these marks has no piece and stays as it was.
        if (!parts.isEmpty()) working = trimSpacesAndTabs(parts.first()).toString();
    }

    const QStringList words = working.split(u' ', Qt::SkipEmptyParts);
    // One role word anywhere refuses the whole text: "Acme Support" gives that label and not the
    // first name "Acme".
    for (const QString& word : words)
        if (roleWords().contains(lowercased(trimNonLetters(word)))) return notFound(working);
    // The wider mailbox list is applied to a lone word only, so "Media" is refused but a longer
    // name may contain such a word.
    if (words.size() == 1 && mailboxWords().contains(lowercased(trimNonLetters(words.first()))))
        return notFound(working);

    // "Doe, Jane" is written surname first.
    bool reversed = false;
    QStringView taken = working;
    if (const qsizetype comma = working.indexOf(u','); comma >= 0) {
        const QStringView second = QStringView(working).mid(comma + 1);
        // The part after the comma is used if it holds anything; otherwise the comma is dropped
        // and the part before it is read as a plain name.
        if (!trimSpacesAndTabs(second).isEmpty()) {
            taken = second;
            reversed = true;
        } else {
            taken = QStringView(working).first(comma);
        }
    }

    const QStringList tokens = taken.toString().split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (honorifics().contains(lowercased(trimNonLetters(tokens[i])))) continue;
        // After a skipped title a word counts only if another follows: "Dr Jane Doe" gives "Jane",
        // but "Dr Doe" gives the label. In "Doe, Dr Jane" the surname has already been set aside,
        // so "Jane" is accepted although it comes last.
        if (i == 0 || reversed || i + 1 < tokens.size()) {
            // Digits are left on the word so that isNameWord refuses "Jane2"; trimNonLetters would
            // have turned it into "Jane".
            const QString name = trimmedWhere(tokens[i], [](char32_t c) {
                                     return !isLetter(c) && !u_isdigit(UChar32(c));
                                 }).toString();
            if (isNameWord(name)) return {capitalizeName(name), true};
            return notFound(working);
        }
        // What is left after a title is a surname.
        return notFound(working);
    }
    // Reached when there was no word to read or each one was a title.
    return notFound(working);
}

} // namespace

PersonFirstName personFirstName(QStringView text) {
    const QString trimmed = trimSpacesAndTabs(text).toString();
    if (trimmed.isEmpty()) return {QString(), false};
    if (trimmed.contains(u'@')) return fromAddress(trimmed);
    return fromDisplayName(trimmed);
}

bool isNameWord(QStringView text) {
    // "\p{L}+(?:['’-]\p{L}+)*" over the whole text, read in one pass.
    int letters = 0;
    qsizetype w = 0;
    // Each round reads one run of letters and the joiner after it. An empty text, a joiner at
    // either end and two joiners in a row all fail at the start of a round, where a letter is
    // required.
    for (qsizetype i = 0;;) {
        // A run of letters must start here.
        if (i >= text.size() || !isLetter(codePointAt(text, i, &w))) return false;
        while (i < text.size() && isLetter(codePointAt(text, i, &w))) {
            ++letters;
            i += w;
        }
        // Letters are counted across all runs, so "O'B" passes with two and "J" fails with one.
        if (i == text.size()) return letters >= 2;
        if (text[i] != u'\'' && text[i] != u'’' && text[i] != u'-') return false;
        // Each of the three joiners is a single code unit, so one step passes it.
        ++i;
    }
}

QString capitalizeName(QStringView text) {
    const QString lower = lowercased(text);
    // "JEAN-LUC" equals its upper-case form and is rebuilt from the lower-case one, while "McKay"
    // equals neither form and is returned untouched.
    if (!textEquals(text, lower) && !textEquals(text, uppercased(text))) return text.toString();
    QStringList parts = lower.split(u'-');
    for (QString& part : parts)
        part = upperFirst(part);
    return parts.join(u'-');
}

QStringList splitCamelCase(QStringView text) {
    QStringList parts;
    QString current;
    char32_t last = 0;
    for (qsizetype i = 0, w = 0; i < text.size(); i += w) {
        const char32_t c = codePointAt(text, i, &w);
        // Only a step from lower to upper case cuts, so "JDoe" stays one piece: its D follows a
        // capital.
        if (u_isUUppercase(UChar32(c)) && !current.isEmpty() && u_isULowercase(UChar32(last))) {
            parts.append(current);
            current.clear();
        }
        // Copies the full width of the code point, which keeps a surrogate pair together.
        current.append(text.mid(i, w));
        last = c;
    }
    if (!current.isEmpty()) parts.append(current);
    return parts;
}

} // namespace brx
