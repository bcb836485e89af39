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
#include <bitset>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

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
    // A run of letters is one slice of the text, copied once it ends.
    qsizetype start = -1;
    qsizetype i = 0, w = 0;
    for (; i < text.size(); i += w) {
        const char32_t c = codePointAt(text, i, &w);
        if (QChar::isLetter(c)) {
            if (start < 0)
                start = i;
            continue;
        }
        if (start >= 0)
            words.push_back({text.sliced(start, i - start).toString(), i});
        start = -1;
    }
    if (start >= 0)
        words.push_back({text.sliced(start, i - start).toString(), i});
    return words;
}

// The user-perceived characters of a term; printable ASCII has one a unit.
qsizetype length(const QString& s) {
    const bool plain = std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
    return plain ? s.size() : characterCount(s);
}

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
std::optional<QString> spliced(const QString& text, const std::optional<std::vector<IcuRegex::Match>>& matches,
                               With with) {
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

template <class With>
std::optional<QString> replaced(const QString& text, const IcuRegex& pattern, With with) {
    return spliced(text, pattern.allMatchesIfFinished(text), with);
}

// The units an address is made of: ASCII letters and digits, ".", "_", "%",
// "+", "-" and "@".
bool inAddress(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'.' ||
           u == u'_' || u == u'%' || u == u'+' || u == u'-' || u == u'@';
}

// The matches of the address pattern, searched for only in the runs of
// address units that hold an "@". The pattern's matches are made of such
// units and look at nothing around them, so these are the matches a search
// of the whole text finds, without that search trying every start of every
// word on its way. None when a run did not finish.
std::optional<std::vector<IcuRegex::Match>> addressMatches(const QString& text, const IcuRegex& pattern) {
    std::vector<IcuRegex::Match> all;
    for (qsizetype i = 0; i < text.size();) {
        if (!inAddress(text[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        bool at = false;
        for (; end < text.size() && inAddress(text[end]); ++end)
            at = at || text[end] == u'@';
        if (at) {
            const auto found = pattern.allMatchesIfFinished(QStringView(text).sliced(i, end - i));
            if (!found)
                return std::nullopt;
            for (IcuRegex::Match m : *found) {
                m.range.start += i;
                m.range.end += i;
                for (std::optional<TextRange>& g : m.groups)
                    if (g) {
                        g->start += i;
                        g->end += i;
                    }
                all.push_back(std::move(m));
            }
        }
        i = end;
    }
    return all;
}

// The company and name patterns, in list order: a word boundary, the term
// as a literal, a word boundary, ignoring case. A term whose pattern does not
// compile has none and stays in the text.
std::shared_ptr<const RedactionPatterns> patternsOf(const QStringList& companies, const QStringList& names);

} // namespace

// A term's pattern and its full case fold: the pattern ignores case, so a
// text whose fold does not hold the term's fold has no match of it. Most
// terms are in none of the texts, so the pattern is compiled the first time
// a text holds the fold.
struct RedactionTerm {
    RedactionTerm(QString source, QString folded) : source(std::move(source)), folded(std::move(folded)) {}
    const IcuRegex& pattern() const {
        std::call_once(compiled, [this] { regex.emplace(source, IcuRegex::CaseInsensitive); });
        return *regex;
    }
    QString source;
    QString folded;

  private:
    mutable std::once_flag compiled;
    mutable std::optional<IcuRegex> regex;
};

struct RedactionPatterns {
    // A deque: a term, once made, stays where it is.
    std::deque<RedactionTerm> companies, names;
};

namespace {

// The text with ICU's full case folding, the one its case-blind matching
// compares by.
QString folded(const QString& text) {
    icu::UnicodeString u(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    u.foldCase(U_FOLD_CASE_DEFAULT);
    return QString(reinterpret_cast<const QChar*>(u.getBuffer()), u.length());
}

std::deque<RedactionTerm> termPatterns(const QStringList& terms) {
    std::deque<RedactionTerm> patterns;
    for (const QString& term : terms)
        patterns.emplace_back(QStringLiteral("\\b") + IcuRegex::literal(term) + QStringLiteral("\\b"), folded(term));
    return patterns;
}

// A sieve of the four-unit runs of a folded text, for a quick "not in it":
// a term whose first four units hash to a bit the text never set is not
// held by the text. Shorter terms are looked for as they are.
class FoldSieve {
  public:
    explicit FoldSieve(QStringView text) {
        if (text.size() < kRun)
            return;
        // The hash of each run from the one before: the unit leaving taken
        // out, the unit coming in added.
        std::size_t h = hash(text.first(kRun));
        bits_.set(h % kBits);
        for (qsizetype i = kRun; i < text.size(); ++i) {
            h = (h - text[i - kRun].unicode() * kLeading) * kBase + text[i].unicode();
            bits_.set(h % kBits);
        }
    }
    bool mayHold(QStringView term) const { return term.size() < kRun || bits_.test(hash(term.first(kRun)) % kBits); }

  private:
    static constexpr qsizetype kRun = 4;
    static constexpr std::size_t kBase = 131;
    static constexpr std::size_t kLeading = kBase * kBase * kBase; // the weight of a run's first unit
    static std::size_t hash(QStringView run) {
        std::size_t h = 0;
        for (const QChar c : run)
            h = h * kBase + c.unicode();
        return h;
    }
    // Room enough that a report's few hundred runs leave most bits clear.
    static constexpr std::size_t kBits = 1 << 13;
    std::bitset<kBits> bits_;
};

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
    QSet<QString> taken;
    for (const QString& c : all)
        if (!taken.contains(c) && length(c) >= 3 && !lowerNames.contains(lowercased(c))) {
            terms.companies.append(c);
            taken.insert(c);
        }
    // Each length counted once, not at every comparison.
    std::vector<std::pair<qsizetype, QString>> byLength;
    byLength.reserve(std::size_t(terms.companies.size()));
    for (const QString& c : terms.companies)
        byLength.emplace_back(length(c), c);
    std::sort(byLength.begin(), byLength.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    terms.companies.clear();
    for (auto& [_, c] : byLength)
        terms.companies.append(std::move(c));
    taken.clear();
    for (const QString& n : nameWords)
        if (!taken.contains(n)) {
            terms.names.append(n);
            taken.insert(n);
        }
    std::sort(terms.names.begin(), terms.names.end());
    terms.patterns = patternsOf(terms.companies, terms.names);
    return terms;
}

QString redactCustomerText(QStringView input, const RedactionTerms& terms) {
    static const IcuRegex comments(QStringLiteral("<!--[\\s\\S]*?(?:-->|$)"));
    static const IcuRegex tags(QStringLiteral("<\\/?[A-Za-z][A-Za-z0-9-]*(?:\\s[^<>]*)?\\/?>"));
    static const IcuRegex addresses(QStringLiteral("[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}"));
    static const IcuRegex slackMentions(QStringLiteral("<@[A-Z0-9]+(?:\\|[^>]*)?>"));
    static const IcuRegex mentions(
        QStringLiteral("@(?!(?:here|channel|everyone)\\b)[\\p{L}\\p{N}][\\p{L}\\p{N}._'-]*(?: \\p{Lu}[\\p{L}'-]+)?"));
    static const IcuRegex phones(QStringLiteral("\\+?\\(?\\d[\\d ().-]{6,}\\d"));

    std::optional<QString> text = strippingInvisibles(input);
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
        text = spliced(*text, addressMatches(*text, addresses), [](QStringView) { return QStringLiteral("[email]"); });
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
    // Most terms are not in a given text: the fold tells without a match,
    // and the sieve tells most of the time without a search.
    QString foldedText = text ? folded(*text) : QString();
    std::optional<FoldSieve> sieve(std::in_place, foldedText);
    const auto termStep = [&](const RedactionTerm& term, const QString& by) {
        if (!text || !sieve->mayHold(term.folded) || !foldedText.contains(term.folded) || !term.pattern().isValid())
            return;
        const QString before = *text;
        step(term.pattern(), by);
        if (text && *text != before) {
            foldedText = folded(*text);
            sieve.emplace(foldedText);
        }
    };
    for (const RedactionTerm& term : patterns->companies)
        termStep(term, QStringLiteral("[company]"));
    for (const RedactionTerm& term : patterns->names)
        termStep(term, QStringLiteral("[name]"));
    return text.value_or(QString::fromLatin1(kRedacted));
}

} // namespace brx::trackers
