#include "trackers/Redaction.h"

#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "foundation/TextSplice.h"
#include "trackers/FixCards.h"

#include <QSet>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <algorithm>

namespace brx::trackers {

namespace {

using WordSet = QSet<QString>;

WordSet wordSet(std::initializer_list<const char*> words) {
    WordSet set;
    for (const char* w : words)
        set.insert(QString::fromLatin1(w));
    return set;
}

// Words of a mailbox, never a person's name.
const WordSet& mailboxWords() {
    static const WordSet set = wordSet(
        {"support", "hello", "hi", "hey", "info", "team", "bugs", "bug", "help", "helpdesk", "noreply", "no", "reply",
         "donotreply", "do", "not", "contact", "admin", "sales", "billing", "feedback", "mail", "office", "ops", "care",
         "service", "customer", "customers", "success", "accounts", "finance", "hr", "jobs", "careers", "press",
         "security", "notifications", "alerts", "news", "marketing", "enquiries", "inquiries", "orders", "shop",
         "store", "web", "webmaster", "postmaster", "mailer", "daemon", "root", "general", "all", "staff"});
    return set;
}

// Words of company names that are not redacted on their own.
const WordSet& companyWords() {
    static const WordSet set = wordSet(
        {"the", "and", "of", "labs", "lab", "inc", "ltd", "llc", "llp", "plc", "corp", "corporation", "company", "co",
         "group", "systems", "solutions", "technologies", "technology", "tech", "software", "studio", "studios",
         "partners", "holdings", "international", "global", "digital", "health", "capital", "ventures", "consulting",
         "services", "media", "networks", "data", "cloud", "ai", "hq", "gmbh", "limited", "team", "support", "agency",
         "works", "industries", "foundation", "university", "school", "bank", "app", "apps"});
    return set;
}

// Words that mark a signature line as a job title.
const WordSet& jobTitleWords() {
    static const WordSet set = wordSet(
        {"head", "director", "manager", "ceo", "cto", "coo", "cfo", "cpo", "vp", "svp", "evp", "founder", "cofounder",
         "co", "engineer", "lead", "president", "owner", "partner", "analyst", "designer", "developer", "product",
         "operations", "ops", "senior", "junior", "principal", "staff", "chief", "officer", "specialist",
         "coordinator", "consultant", "administrator", "associate", "assistant", "managing", "general"});
    return set;
}

// The maximal runs of letters, with where each ends (UTF-16).
struct Word {
    QString text;
    qsizetype end = 0;
};
std::vector<Word> letterWords(QStringView text) {
    std::vector<Word> words;
    QString run;
    qsizetype i = 0, w = 0;
    for (; i < text.size(); i += w) {
        const char32_t c = codePointAt(text, i, &w);
        if (QChar::isLetter(c)) {
            run.append(text.sliced(i, w));
            continue;
        }
        if (!run.isEmpty())
            words.push_back({std::exchange(run, {}), i});
    }
    if (!run.isEmpty())
        words.push_back({run, i});
    return words;
}

qsizetype length(const QString& s) { return characterCount(s); }

QStringList splitDropEmpty(QStringView text, QChar at) {
    QStringList parts;
    for (const QStringView part : text.split(at, Qt::SkipEmptyParts))
        parts.append(part.toString());
    return parts;
}

// The companies in a signature: after the reporter's name on a line, and on
// the line after the name unless it is a job title.
QStringList signatureCompanies(QStringView words, const QStringList& nameWords) {
    QStringList found;
    if (nameWords.isEmpty())
        return found;
    QSet<QString> nameSet;
    for (const QString& n : nameWords)
        nameSet.insert(lowercased(n));
    QStringList lines;
    for (const QStringView line : nonEmptyLines(words))
        if (const QString t = trimmedText(line); !t.isEmpty())
            lines.append(t);
    if (lines.size() > 6)
        lines = lines.mid(lines.size() - 6);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::vector<Word> ws = letterWords(lines[i]);
        const auto name = std::find_if(ws.rbegin(), ws.rend(),
                                       [&](const Word& w) { return nameSet.contains(lowercased(w.text)); });
        if (name == ws.rend())
            continue;
        if (const auto phrase = companyPhrase(QStringView(lines[i]).sliced(name->end), nameSet))
            found.append(*phrase);
        if (i + 1 < lines.size()) {
            const QStringList parts = splitDropEmpty(lines[i + 1], u',');
            const QString part = parts.isEmpty() ? lines[i + 1] : parts.last();
            const std::vector<Word> partWords = letterWords(part);
            const QString first = partWords.empty() ? QString() : lowercased(partWords.front().text);
            if (!jobTitleWords().contains(first))
                if (const auto phrase = companyPhrase(part, nameSet))
                    found.append(*phrase);
        }
    }
    return found;
}

constexpr const char* kRedacted = "[redacted]";

// Every match of `pattern` replaced through `with`; none when the run did not
// finish.
template <class With>
std::optional<QString> replaced(const QString& text, const IcuRegex& pattern, With with) {
    const auto matches = pattern.allMatchesIfFinished(text);
    if (!matches)
        return std::nullopt;
    QString out;
    qsizetype at = 0;
    for (const IcuRegex::Match& m : *matches) {
        out.append(QStringView(text).sliced(at, m.range.start - at));
        out.append(with(QStringView(text).sliced(m.range.start, m.range.end - m.range.start)));
        at = m.range.end;
    }
    out.append(QStringView(text).sliced(at));
    return out;
}

// The company and name patterns, in list order: a word boundary, the term
// as a literal, a word boundary, ignoring case. A term whose pattern does not
// compile has none and stays in the text.
std::shared_ptr<const RedactionPatterns> patternsOf(const QStringList& companies, const QStringList& names);

} // namespace

// A term's pattern and its full case fold: the pattern ignores case, so a
// text whose fold does not hold the term's fold has no match of it.
struct RedactionTerm {
    IcuRegex pattern;
    QString folded;
};

struct RedactionPatterns {
    std::vector<RedactionTerm> companies, names;
};

namespace {

// The text with ICU's full case folding, the one its case-blind matching
// compares by.
QString folded(const QString& text) {
    icu::UnicodeString u(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    u.foldCase(U_FOLD_CASE_DEFAULT);
    return QString(reinterpret_cast<const QChar*>(u.getBuffer()), u.length());
}

std::vector<RedactionTerm> termPatterns(const QStringList& terms) {
    std::vector<RedactionTerm> patterns;
    patterns.reserve(std::size_t(terms.size()));
    for (const QString& term : terms)
        patterns.push_back({IcuRegex(QStringLiteral("\\b") + IcuRegex::literal(term) + QStringLiteral("\\b"),
                                     IcuRegex::CaseInsensitive),
                            folded(term)});
    return patterns;
}

std::shared_ptr<const RedactionPatterns> patternsOf(const QStringList& companies, const QStringList& names) {
    auto patterns = std::make_shared<RedactionPatterns>();
    patterns->companies = termPatterns(companies);
    patterns->names = termPatterns(names);
    return patterns;
}

} // namespace

RedactionTerms redactionTerms(const std::vector<FixReporter>& reporters) {
    static const QString separators[] = {QStringLiteral(" ("), QStringLiteral(" | "), QStringLiteral(" - "),
                                         QStringLiteral(" – "), QStringLiteral(" — "), QStringLiteral(" at "),
                                         QStringLiteral(" @ "), QStringLiteral(", ")};
    QStringList nameWords;
    QStringList candidates;
    for (const FixReporter& reporter : reporters) {
        QString name = reporter.name;
        for (const QString& sep : separators) {
            const qsizetype at = name.indexOf(sep);
            if (at < 0)
                continue;
            const QString company = trimmedWhere(QStringView(name).sliced(at + sep.size()), [](char32_t c) {
                                        return c == u' ' || c == u'(' || c == u')' || c == u'|';
                                    }).toString();
            if (!company.isEmpty())
                candidates.append(company);
            name = name.left(at);
            break;
        }
        QStringList own;
        for (const Word& w : letterWords(name))
            if (length(w.text) >= 2 && !mailboxWords().contains(lowercased(w.text)))
                own.append(w.text);
        nameWords += own;

        const QString address = lowercased(reporter.email.value_or(QString()));
        const QStringList atParts = splitDropEmpty(address, u'@');
        const QString beforeAt = atParts.isEmpty() ? QString() : atParts.first();
        const QStringList plusParts = splitDropEmpty(beforeAt, u'+');
        const QString local = plusParts.isEmpty() ? beforeAt : plusParts.first();
        if (!mailboxWords().contains(local))
            for (const Word& w : letterWords(local))
                if (length(w.text) >= 3 && !mailboxWords().contains(w.text))
                    nameWords.append(w.text);
        if (const auto company = companyFromAddress(address))
            candidates.append(*company);
        candidates += signatureCompanies(reporter.words, own);
    }

    QStringList all = candidates;
    for (const QString& candidate : candidates)
        for (const QString& part : splitDropEmpty(candidate, u' '))
            if (length(part) >= 3 && !companyWords().contains(lowercased(part)))
                all.append(part);
    QSet<QString> lowerNames;
    for (const QString& n : nameWords)
        lowerNames.insert(lowercased(n));
    RedactionTerms terms;
    for (const QString& c : all)
        if (length(c) >= 3 && !lowerNames.contains(lowercased(c)) && !terms.companies.contains(c))
            terms.companies.append(c);
    std::sort(terms.companies.begin(), terms.companies.end(), [](const QString& a, const QString& b) {
        const qsizetype la = length(a), lb = length(b);
        return la != lb ? la > lb : a < b;
    });
    for (const QString& n : nameWords)
        if (!terms.names.contains(n))
            terms.names.append(n);
    std::sort(terms.names.begin(), terms.names.end());
    terms.patterns = patternsOf(terms.companies, terms.names);
    return terms;
}

QString redactCustomerText(QStringView input, const RedactionTerms& terms, qsizetype limit) {
    static const IcuRegex comments(QStringLiteral("<!--[\\s\\S]*?(?:-->|$)"));
    static const IcuRegex tags(QStringLiteral("<\\/?[A-Za-z][A-Za-z0-9-]*(?:\\s[^<>]*)?\\/?>"));
    static const IcuRegex addresses(QStringLiteral("[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}"));
    static const IcuRegex slackMentions(QStringLiteral("<@[A-Z0-9]+(?:\\|[^>]*)?>"));
    static const IcuRegex mentions(
        QStringLiteral("@(?!(?:here|channel|everyone)\\b)[\\p{L}\\p{N}][\\p{L}\\p{N}._'-]*(?: \\p{Lu}[\\p{L}'-]+)?"));
    static const IcuRegex phones(QStringLiteral("\\+?\\(?\\d[\\d ().-]{6,}\\d"));

    std::optional<QString> text =
        strippingInvisibles(limit < 0 ? input.toString() : firstCharacters(input, limit + 256));
    const auto step = [&](const IcuRegex& pattern, const QString& by) {
        if (text)
            text = replaced(*text, pattern, [&](QStringView) { return by; });
    };
    // Each pattern needs a sign of its own; a text without it is passed over.
    const auto holds = [&](QStringView sign) { return text && text->contains(sign); };
    if (holds(u"<!--"))
        step(comments, QString());
    if (holds(u"<"))
        step(tags, QString());
    if (holds(u"@"))
        step(addresses, QStringLiteral("[email]"));
    if (holds(u"<@"))
        step(slackMentions, QStringLiteral("[name]"));
    if (holds(u"@"))
        step(mentions, QStringLiteral("@[name]"));
    if (text)
        text = replaced(*text, phones, [](QStringView match) {
            const QList<uint> points = match.toUcs4();
            const auto digits = std::count_if(points.begin(), points.end(),
                                              [](uint c) { return QChar::category(char32_t(c)) == QChar::Number_DecimalDigit; });
            return digits >= 9 && digits <= 15 ? QStringLiteral("[phone]") : match.toString();
        });
    const std::shared_ptr<const RedactionPatterns> patterns =
        terms.patterns ? terms.patterns : patternsOf(terms.companies, terms.names);
    // Most terms are not in a given text: the fold tells without a match.
    QString foldedText = text ? folded(*text) : QString();
    const auto termStep = [&](const RedactionTerm& term, const QString& by) {
        if (!text || !term.pattern.isValid() || !foldedText.contains(term.folded))
            return;
        const QString before = *text;
        step(term.pattern, by);
        if (text && *text != before)
            foldedText = folded(*text);
    };
    for (const RedactionTerm& term : patterns->companies)
        termStep(term, QStringLiteral("[company]"));
    for (const RedactionTerm& term : patterns->names)
        termStep(term, QStringLiteral("[name]"));
    return text.value_or(QString::fromLatin1(kRedacted));
}

} // namespace brx::trackers
