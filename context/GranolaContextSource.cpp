/*
 * Turns a context query into one plain-language question for a question-answering service, and its
 * prose answer into context items. A search builds the question, awaits the injected asker, then
 * splits the answer by the notes its lines cite, or keeps it as one item when no usable citation
 * is found. Each item's ref carries what a later read needs: a note and its link, or the question
 * itself. Reading builds a new question from that ref and asks again, so no answer is stored
 * between the two steps.
 */
#include "context/GranolaContextSource.h"

#include "connectors/GranolaNotes.h"
#include "context/ContextRefs.h"
#include "foundation/IcuRegex.h"
#include "foundation/SystemZone.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "foundation/ZonedDateText.h"
#include "meetings/MeetingNotesRead.h"
#include "platform/DateDetector.h"

#include <QStringList>
#include <QUrl>

namespace brx {

namespace {

// At most the first `kAnswerLimit` characters of an answer.
QStringView readablePart(QStringView answer) {
    // The cut position comes from characterBoundaryBefore rather than the bare limit, so the
    // result can be a little shorter than the limit. The returned view points into the caller's
    // text, which must outlive it.
    if (answer.size() <= GranolaContextSource::kAnswerLimit) return answer;
    return answer.first(characterBoundaryBefore(answer, GranolaContextSource::kAnswerLimit));
}

// A CR LF pair counts as two line ends with an empty line between them, which the caller skips.
bool isLineEnd(QChar c) {
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == u'\v' || u == u'\f' || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// The line's text without bullets and white space at its ends.
QString lineText(const QString& line) {
    // Only the ends are stripped, so dashes inside the text stay: "- * Follow-up agreed " becomes
    // "Follow-up agreed". A line of nothing but bullets comes out empty.
    const auto drop = [](QChar c) { return c == u'-' || c == u'*' || c == u'\u2022' || c.isSpace(); };
    qsizetype start = 0, end = line.size();
    while (start < end && drop(line[start]))
        ++start;
    while (end > start && drop(line[end - 1]))
        --end;
    return line.mid(start, end - start);
}

// The note a citation's link names: the last part of its path; none for a
// link that is no address or names no note.
std::optional<QString> noteOfLink(const QString& link) {
    const QUrl url(link, QUrl::StrictMode);
    // A relative link such as "notes/abc" is still a valid QUrl, so the missing scheme is what
    // rejects it.
    if (!url.isValid() || url.scheme().isEmpty()) return std::nullopt;
    QString path = url.path();
    if (path.isEmpty()) return std::nullopt;
    // Trailing slashes go first, so "/d/abc/" yields "abc" and not an empty last part. The loop
    // stops at one character, which leaves a bare "/" for the next check to refuse.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    if (path == QStringLiteral("/")) return std::nullopt;
    const QString last = path.mid(path.lastIndexOf(u'/') + 1);
    if (last.isEmpty()) return std::nullopt;
    return last;
}

// The ref is stored as JSON in the item, and is the only thing a later read has to go by.
ContextItem notesItem(QString key, const ContextRef& ref, Timestamp at, QString title, QString gist) {
    ContextItem item;
    item.key = std::move(key);
    item.source = ContextItem::Source::granola;
    item.ref = ref.json();
    item.at = at;
    item.title = std::move(title);
    item.gist = std::move(gist);
    return item;
}

// Shared by meetingNotesItems, which builds the key of a whole-answer item with it, and isRecord,
// which recognises such items by it. Both must keep using the same prefix.
const QString kAnswerPrefix = QStringLiteral("granola:answer:");

} // namespace

// Naming this source always wins; naming only others keeps it out. With no source named, the scope
// decides, and a query without a scope is left alone.
bool GranolaContextSource::takesPart(const ContextQuery& query) const {
    if (query.sources.contains(ContextItem::Source::granola)) return true;
    if (!query.sources.empty()) return false;
    return query.scope && (query.scope->kind == ContextQuery::Scope::Kind::person ||
                           query.scope->kind == ContextQuery::Scope::Kind::meeting);
}

bool GranolaContextSource::isRecord(const ContextItem& item) const { return !item.key.startsWith(kAnswerPrefix); }

QString GranolaContextSource::meetingNotesQuestion(const ContextQuery& query, const QLocale& locale,
                                                   const QTimeZone& zone) {
    const QString text = query.text.trimmed();
    QString topic = QStringLiteral("what we discussed");
    // Text is trimmed before the test, so a search of blanks falls back to the general topic
    // instead of quoting nothing.
    if (!text.isEmpty())
        topic = u'\u201C' + context::cutWithEllipsis(text, kTopicLimit) + u'\u201D';
    if (const std::optional<ContextQuery::Scope>& scope = query.scope) {
        // The scope is named by the first of these it has: its name, its first address, its first
        // domain. With none of them the topic gets no "with" part.
        QString name;
        if (scope->name)
            name = *scope->name;
        else if (!scope->emails.empty())
            name = scope->emails.front();
        else if (!scope->domains.empty())
            name = scope->domains.front();
        QString suffix;
        if (scope->kind == ContextQuery::Scope::Kind::person && !scope->emails.empty())
            suffix = QStringLiteral(" (") + scope->emails.front() + u')';
        if (!name.isEmpty()) topic += QStringLiteral(" with ") + name + suffix;
    }
    const QString dateSkeleton = QStringLiteral("yMMMd");
    if (query.after) topic += QStringLiteral(", after ") + zonedSkeletonText(*query.after, dateSkeleton, locale, zone);
    if (query.before)
        topic += QStringLiteral(", before ") + zonedSkeletonText(*query.before, dateSkeleton, locale, zone);
    return QStringLiteral("In my meeting notes, what was said about ") + topic +
           QStringLiteral("? In at most 5 short bullet points, most recent first, each with the meeting's date and a "
                          "citation of its notes. If nothing in my notes is about it, reply only with NONE.");
}

std::vector<ContextItem> GranolaContextSource::meetingNotesItems(QStringView whole, const QString& question,
                                                                 Timestamp now, const QLocale& locale,
                                                                 const QTimeZone& zone) {
    // Matches a marker like "[[2]](link)" and captures the link, which ends at the first white
    // space or closing bracket. Being static, the pattern is built once and reused.
    static const IcuRegex citation(QStringLiteral("\\[\\[\\d+\\]\\]\\(([^)\\s]+)\\)"));
    const QStringView answer = readablePart(whole);
    struct Group {
        QString note;
        QString link;
        QStringList texts;
    };
    std::vector<Group> groups;
    qsizetype start = 0;
    // Runs one step past the last character so that a final line without a line end is still
    // handled; the size test comes first so that step never indexes the text.
    for (qsizetype i = 0; i <= answer.size(); ++i) {
        if (i < answer.size() && !isLineEnd(answer[i])) continue;
        const QString line = answer.mid(start, i - start).toString();
        start = i + 1;
        if (line.isEmpty()) continue;
        const std::vector<IcuRegex::Match> cited = citation.allMatches(line);
        // Lines without a citation, such as headings or an introduction, belong to no note and are
        // dropped from the per-note items.
        if (cited.empty()) continue;
        const QString text = lineText(meetings::stripCitations(line));
        // A line citing two different notes gives its text to both groups.
        for (const IcuRegex::Match& match : cited) {
            if (match.groups.empty() || !match.groups[0]) continue;
            const QString link = line.mid(match.groups[0]->start, match.groups[0]->end - match.groups[0]->start);
            const std::optional<QString> note = noteOfLink(link);
            if (!note) continue;
            // The linear search keeps groups in the order first cited, and a group keeps the link
            // of its first citation even if later ones differ.
            const auto found = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.note == *note; });
            if (found != groups.end())
                found->texts.append(text);
            else
                groups.push_back({*note, link, {text}});
        }
    }
    std::vector<ContextItem> items;
    for (Group& group : groups) {
        // A line holding only bullets and citations leaves an empty text, which would otherwise
        // add a stray space to the joined gist.
        group.texts.removeAll(QString());
        const QString gist = context::cutWithEllipsis(group.texts.join(u' '), kGistLimit);
        ContextRef ref;
        ref.note = group.note;
        ref.link = group.link;
        // The date is looked for in the shortened gist, so one mentioned beyond the cut has no
        // effect.
        const Timestamp at = firstDetectedDate(gist, now, zone, locale).value_or(now);
        items.push_back(notesItem(QStringLiteral("granola:") + group.note, ref, at,
                                  QStringLiteral("Granola meeting notes"), gist));
    }
    // An answer whose citations all have unusable links leaves no groups and so takes the
    // whole-answer path too.
    if (!items.empty()) return items;
    ContextRef ref;
    ref.question = question;
    // The key hashes the question, not the answer, so asking the same question again gives the
    // same key even if the wording of the answer changes.
    items.push_back(notesItem(kAnswerPrefix + context::stableHash(question), ref, now, QStringLiteral("Granola's answer"),
                              context::cutWithEllipsis(meetings::stripCitations(answer.toString()).trimmed(), kGistLimit)));
    return items;
}

ContextSource::Result<std::vector<ContextItem>> GranolaContextSource::search(ContextQuery query,
                                                                             CancelToken cancel) const {
    const QLocale locale;
    const QTimeZone zone = systemZone();
    const QString question = meetingNotesQuestion(query, locale, zone);
    // The asker and the time are copied into the coroutine before it suspends, so nothing after
    // the await reads a member of this object.
    const Ask ask = ask_;
    const Timestamp now = now_;
    std::expected<std::optional<QString>, RequestError> answer = co_await ask(question, cancel);
    if (!answer) co_return std::unexpected(ContextSourceError(std::move(answer.error())));
    // No answer is an empty result here, not an error; read treats the same case as not found.
    if (!*answer) co_return std::vector<ContextItem>{};
    co_return meetingNotesItems(**answer, question, now, locale, zone);
}

ContextSource::Result<ContextBody> GranolaContextSource::read(ContextRef ref, qint64 limit, qint64 offset,
                                                              CancelToken cancel) const {
    QString question;
    // The link is preferred over the bare note, and the stored question is used only when the ref
    // has neither. A ref with none of the three fails without asking the service.
    if (const std::optional<QString>& at = ref.link ? ref.link : ref.note)
        question = QStringLiteral("Give me the notes of the meeting at ") + *at +
                   QStringLiteral(" in full: when it was, who was there, what was discussed and decided, and what "
                                  "each person said they'd do.");
    else if (ref.question)
        question = *ref.question;
    else
        co_return std::unexpected(ContextSourceProblem::notFound());
    const Ask ask = ask_;
    std::expected<std::optional<QString>, RequestError> answer = co_await ask(question, cancel);
    if (!answer) co_return std::unexpected(ContextSourceError(std::move(answer.error())));
    if (!*answer) co_return std::unexpected(ContextSourceProblem::notFound());
    // The answer is capped before its markup is stripped. The limit and offset are applied only
    // afterwards, to the cleaned text, so the whole answer is requested whatever window the caller
    // wants.
    const QString full = GranolaNotes::stripMarkup(readablePart(**answer).toString()).trimmed();
    co_return context::bodyWindow(ContextItem::Source::granola, QStringLiteral("Granola meeting notes"), std::nullopt,
                                  full, limit, offset);
}

} // namespace brx
