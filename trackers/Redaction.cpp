#include "trackers/Redaction.h"

#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "foundation/TextSplice.h"
#include "model/Loop.h"

#include <QSet>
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

const WordSet& freeMailDomains() {
    static const WordSet set =
        wordSet({"gmail", "googlemail", "outlook", "hotmail", "live", "msn", "yahoo", "icloud", "me", "mac", "aol",
                 "proton", "protonmail", "pm", "hey", "fastmail", "gmx", "yandex", "zoho"});
    return set;
}

const WordSet& signOffWords() {
    static const WordSet set = wordSet(
        {"thanks", "thank", "you", "best", "cheers", "regards", "kind", "warm", "sent", "from", "my", "iphone",
         "sincerely"});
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
    QStringList nameSet;
    for (const QString& n : nameWords)
        nameSet.append(lowercased(n));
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

std::optional<QString> replacedBy(const QString& text, const QString& pattern, const QString& by, int options = 0) {
    return replaced(text, IcuRegex(pattern, options), [&](QStringView) { return by; });
}

} // namespace

std::optional<QString> companyFromAddress(QStringView address) {
    if (!address.contains(u'@'))
        return std::nullopt;
    const QStringList pieces = splitDropEmpty(address, u'@');
    if (pieces.isEmpty())
        return std::nullopt;
    QStringList labels = splitDropEmpty(lowercased(pieces.last()), u'.');
    if (labels.size() < 2)
        return std::nullopt;
    labels.removeLast();
    static const QStringList secondLevels = {QStringLiteral("co"), QStringLiteral("com"), QStringLiteral("org"),
                                             QStringLiteral("net"), QStringLiteral("ac"), QStringLiteral("gov")};
    if (labels.size() > 1 && secondLevels.contains(labels.last()))
        labels.removeLast();
    const QString candidate = labels.last();
    if (length(candidate) < 3 || freeMailDomains().contains(candidate))
        return std::nullopt;
    return candidate;
}

std::optional<QString> companyPhrase(QStringView line, const QStringList& excluded) {
    // The first piece between the separators, the empty ones dropped.
    const auto isSeparator = [](QChar c) { return c == u'·' || c == u'|' || c == u'•' || c == u'/'; };
    QStringView piece = line;
    qsizetype begin = 0;
    while (begin < line.size() && isSeparator(line[begin]))
        ++begin;
    if (begin < line.size()) {
        qsizetype end = begin;
        while (end < line.size() && !isSeparator(line[end]))
            ++end;
        piece = line.sliced(begin, end - begin);
    }
    const QStringView trimmed = trimmedWhere(piece, [](char32_t c) {
        return QStringView(u" ,()-–—:.").contains(QChar(c)) || c == u'\t' || QChar::isSpace(c);
    });
    const QStringList words = splitDropEmpty(trimmed, u' ');
    if (words.isEmpty() || words.size() > 5)
        return std::nullopt;
    if (!QChar::isUpper(words.front().toUcs4().value(0)))
        return std::nullopt;
    for (const char32_t c : trimmed.toUcs4())
        if (QChar::isNumber(c) || c == u'@')
            return std::nullopt;
    for (const QString& word : words) {
        const QString lower = lowercased(word);
        if (signOffWords().contains(lower) || excluded.contains(lower))
            return std::nullopt;
    }
    return trimmed.toString();
}

std::vector<FixReporter> fixReporters(const Loop& card) {
    std::vector<FixReporter> reporters;
    if (!card.promise || !card.promise->fixes)
        return reporters;
    FixReporter own;
    own.name = card.counterpart;
    own.email = card.counterpartEmail;
    own.words = card.message.value_or(card.preview.value_or(QString()));
    own.subject = card.promise->subject;
    own.reportedAt = card.receivedAt;
    const PromiseRef& promise = *card.promise;
    if (!card.slack && promise.threadId) {
        own.gmail = FixThread{promise.account, *promise.threadId, promise.subject.value_or(card.title),
                              promise.inReplyTo, promise.references};
        own.senderConfirmed = card.senderConfirmed;
    }
    if (card.slack)
        own.slack = *card.slack;
    own.draft = card.draft;
    reporters.push_back(std::move(own));
    if (card.promise->reporters)
        reporters.insert(reporters.end(), card.promise->reporters->begin(), card.promise->reporters->end());
    return reporters;
}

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
    return terms;
}

QString redactCustomerText(QStringView input, const RedactionTerms& terms, qsizetype limit) {
    std::optional<QString> text =
        strippingInvisibles(limit < 0 ? input.toString() : firstCharacters(input, limit + 256));
    const auto step = [&](const QString& pattern, const QString& by, int options = 0) {
        if (text)
            text = replacedBy(*text, pattern, by, options);
    };
    step(QStringLiteral("<!--[\\s\\S]*?(?:-->|$)"), QString());
    step(QStringLiteral("<\\/?[A-Za-z][A-Za-z0-9-]*(?:\\s[^<>]*)?\\/?>"), QString());
    step(QStringLiteral("[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}"), QStringLiteral("[email]"));
    step(QStringLiteral("<@[A-Z0-9]+(?:\\|[^>]*)?>"), QStringLiteral("[name]"));
    step(QStringLiteral("@(?!(?:here|channel|everyone)\\b)[\\p{L}\\p{N}][\\p{L}\\p{N}._'-]*(?: \\p{Lu}[\\p{L}'-]+)?"),
         QStringLiteral("@[name]"));
    if (text)
        text = replaced(*text, IcuRegex(QStringLiteral("\\+?\\(?\\d[\\d ().-]{6,}\\d")), [](QStringView match) {
            const auto digits = std::count_if(match.begin(), match.end(), [](QChar c) { return c.isDigit(); });
            return digits >= 9 && digits <= 15 ? QStringLiteral("[phone]") : match.toString();
        });
    const auto terms_ = [&](const QStringList& list, const QString& by) {
        for (const QString& term : list) {
            const IcuRegex pattern(QStringLiteral("\\b") + IcuRegex::literal(term) + QStringLiteral("\\b"),
                                   IcuRegex::CaseInsensitive);
            if (text && pattern.isValid())
                text = replaced(*text, pattern, [&](QStringView) { return by; });
        }
    };
    terms_(terms.companies, QStringLiteral("[company]"));
    terms_(terms.names, QStringLiteral("[name]"));
    return text.value_or(QString::fromLatin1(kRedacted));
}

} // namespace brx::trackers
