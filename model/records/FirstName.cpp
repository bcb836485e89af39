/*
 * Turns a display name or an e-mail address into the name to greet someone by. firstName cuts the
 * display name down to its name part; if what remains looks like an address, it tries
 * nameFromAddress and then localPartName, otherwise it picks a word by comma and title rules.
 * localPartName picks a word from the part before the "@", or the company's name for a role
 * address.
 */
#include "model/records/FirstName.h"

#include "foundation/Text.h"
#include "model/records/RecipientName.h"
#include "model/records/PeopleLookup.h"

#include <QSet>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <unicode/uchar.h>

namespace brx {

namespace {

// Titles passed over when looking for a first name.
const QSet<QString>& honorificTitles() {
    // Entries are lowercase and without dots, because isHonorific strips both before looking up;
    // localPartName checks its lowercased tokens against the same set.
    static const QSet<QString> titles{QStringLiteral("dr"), QStringLiteral("mr"), QStringLiteral("mrs"),
                                      QStringLiteral("ms"), QStringLiteral("mx"), QStringLiteral("prof")};
    return titles;
}

// Local parts of addresses that belong to a role, not a person.
const QSet<QString>& roleLocalParts() {
    static const QSet<QString> parts = [] {
        QSet<QString> s;
        for (const char* p : {"info",     "hello",   "hi",            "hey",      "support",  "help",
                              "team",     "sales",   "contact",       "admin",    "office",   "billing",
                              "accounts", "accounting", "finance",    "hr",       "jobs",     "careers",
                              "noreply",  "no-reply", "notifications", "mail",    "inbox",    "founders",
                              "partners", "press",   "media",         "legal",    "security", "ops",
                              "operations"})
            s.insert(QString::fromLatin1(p));
        return s;
    }();
    return parts;
}

// Horizontal white space: the Unicode space separators and tab (not line breaks).
bool isHorizontalSpace(char32_t c) { return c < 0x10000 && isSpaceOrTab(char16_t(c)); }

// Covers straight single and double quotes and curly double ones; curly single quotes are left in
// place.
bool isNameQuote(char32_t c) { return c == U'"' || c == U'\'' || c == 0x201C || c == 0x201D; }

bool isHonorific(QStringView word) {
    const QString lower = lowercased(word);
    const QStringView bare = trimmedWhere(QStringView(lower), [](char32_t c) { return c == U'.'; });
    return honorificTitles().contains(bare.toString());
}

// Splits at the first occurrence of the separator only, dropping empty pieces.
QList<QStringView> splitAtFirst(QStringView s, QChar separator) {
    QList<QStringView> out;
    const qsizetype at = s.indexOf(separator);
    // "a@b@c" gives "a" and "b@c", while "@b" gives just "b", so callers must check the size
    // before relying on two halves. The pieces are views into `s`, whose text must outlive them.
    for (QStringView piece : at < 0 ? QList<QStringView>{s} : QList<QStringView>{s.left(at), s.mid(at + 1)})
        if (!piece.isEmpty())
            out.append(piece);
    return out;
}

// Grapheme clusters whose first scalar is alphabetic.
int letterCount(QStringView s) {
    int count = 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s.constData(), s.size());
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end > 0; start = end, end = finder.toNextBoundary()) {
        char32_t c = s[start].unicode();
        // Joins a surrogate pair into one code point, since half a pair has no alphabetic property
        // of its own. An accent stored as a separate mark belongs to its letter's cluster and adds
        // nothing to the count.
        if (QChar::isHighSurrogate(c) && start + 1 < s.size() && s[start + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(s[start], s[start + 1]);
        if (u_hasBinaryProperty(UChar32(c), UCHAR_ALPHABETIC))
            ++count;
    }
    return count;
}

} // namespace

QString firstName(const QString& displayName, const QString& fallback) {
    // The first piece before any "(" or "|", without spaces and quotes around it.
    const QStringView name(displayName);
    // Skipping leading separators keeps the first piece from being empty: "| Jane Doe | Acme"
    // yields "Jane Doe".
    qsizetype begin = 0;
    while (begin < name.size() && (name[begin] == u'(' || name[begin] == u'|'))
        ++begin;
    qsizetype end = begin;
    while (end < name.size() && name[end] != u'(' && name[end] != u'|')
        ++end;
    const QStringView cut =
        trimmedWhere(name.mid(begin, end - begin), [](char32_t c) { return isHorizontalSpace(c) || isNameQuote(c); });
    const QString working = cut.isEmpty() ? fallback : cut.toString();

    // An "@" together with a space, as in "Jane @ Acme", is read as a name, not an address.
    if (working.contains(u'@') && !working.contains(u' ')) {
        if (const auto full = nameFromAddress(working))
            return firstName(*full, QString());
        return localPartName(working);
    }

    // "Doe, Jane": the given name follows the comma.
    QStringView source(working);
    bool commaForm = false;
    const QList<QStringView> halves = splitAtFirst(working, u',');
    if (halves.size() == 2 && !trimmedWhere(halves[1], isHorizontalSpace).isEmpty()) {
        source = halves[1];
        commaForm = true;
    }

    const QList<QStringView> words = source.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return {};
    qsizetype g = 0;
    while (g < words.size() && isHonorific(words[g]))
        ++g;
    auto allWords = [&words] {
        QStringList parts;
        for (QStringView w : words)
            parts.append(w.toString());
        return parts.join(u' ');
    };
    // Nothing but titles, as in "Dr. Prof.", is returned whole, since there is no word at index
    // `g`.
    if (g == words.size())
        return allWords();
    // "Dr. Jane Doe" has g = 1 and two words left, giving "Jane"; "Doe, Dr. Jane" gives "Jane"
    // through the comma form. "Dr. Smith" leaves one word and falls through to keep its title.
    if (commaForm || words.size() - g >= 2 || g == 0)
        return words[g].toString();
    // Titles then a single word: keep the title rather than greet by a bare surname.
    return allWords();
}

QString localPartName(const QString& address) {
    const QString lower = lowercased(address);
    const QList<QStringView> segments = splitAtFirst(lower, u'@');
    if (segments.isEmpty())
        return address;
    const QStringView local = segments.front();

    QStringView chosen;
    qsizetype tokenStart = 0;
    // Running `i` up to and including the size lets the end of the text close the last token.
    for (qsizetype i = 0; i <= local.size(); ++i) {
        if (i < local.size() && local[i] != u'.' && local[i] != u'_' && local[i] != u'-' && local[i] != u'+')
            continue;
        const QStringView token = local.mid(tokenStart, i - tokenStart);
        tokenStart = i + 1;
        // Single initials and titles are passed over: a local part "j.smith" skips "j" and picks
        // "smith", which ends up as "Smith".
        if (!token.isEmpty() && letterCount(token) >= 2 && !honorificTitles().contains(token.toString())) {
            chosen = token;
            break;
        }
    }

    // The whole local part is compared, not the chosen token, so that "no-reply" can match despite
    // its dash. Both halves must exist, and if no company name is found the token is used after
    // all.
    if (segments.size() == 2 && roleLocalParts().contains(local.toString())) {
        if (const auto company = companyNameFromEmail(address))
            return *company;
    }
    // With no usable token, as in "j", the local part itself is capitalised.
    return upperFirst(chosen.isEmpty() ? local : chosen);
}

} // namespace brx
