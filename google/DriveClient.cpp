/*
 * Turns addresses, words and card titles into Drive search text, and runs such a search into a
 * list of files that have a valid web link. The static builders only compose strings and send
 * nothing; what they return has the form listFiles takes as its `query`. listFiles sends it
 * through the account's request layer, decodes the answer and copies it into DriveFile records.
 * Values handed to the builders enter a query through quotedValue alone. The two title readers
 * share one word splitter but keep different characters, and both answer none instead of an empty
 * collection.
 */
#include "google/DriveClient.h"

#include "foundation/CodecImpl.h"
#include "foundation/HttpClient.h"
#include "foundation/Iso8601.h"
#include "foundation/Text.h"
#include "service/GoogleAuth.h"

#include <QSet>
#include <algorithm>

namespace brx {

// The field lists are the macros that also declare the members in the header. A field added there
// must be named in the `fields` parameter of listFiles as well, or Drive leaves it out of the
// answer.
BRX_RECORD_IMPL(DriveClient::Page::File, BRX_DRIVECLIENT_FILE_FIELDS)
BRX_RECORD_IMPL(DriveClient::Page, BRX_DRIVECLIENT_PAGE_FIELDS)

const QString kDriveMetadataScope = QStringLiteral("https://www.googleapis.com/auth/drive.metadata.readonly");

namespace {

const QString kNotFolder = QStringLiteral("mimeType != 'application/vnd.google-apps.folder'");

// A value as a Drive query literal: backslashes doubled, single quotes
// escaped, the whole in single quotes.
QString quotedValue(const QString& value) {
    QString s = value;
    // Backslashes must go first. For `it's` the result is `'it\'s'`; with the steps swapped, the
    // backslash added before the quote would itself be doubled and the quote would end the literal
    // early.
    s.replace(u'\\', QStringLiteral("\\\\"));
    s.replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + s + u'\'';
}

// The words of lowercased `text`: maximal runs of the characters `inWord`
// keeps, in order.
template <class InWord> QStringList wordRuns(const QString& text, InWord inWord) {
    // Works on whole code points, so a letter outside the basic plane isn't split into two
    // surrogates that fail the test. With letters, digits and the hyphen kept, "Q3 one-pager, v2"
    // gives "q3", "one-pager" and "v2".
    QStringList words;
    QString current;
    for (const char32_t c : lowercased(text).toUcs4()) {
        if (inWord(c)) {
            current += QString::fromUcs4(&c, 1);
        } else if (!current.isEmpty()) {
            words.append(current);
            current.clear();
        }
    }
    // A run that reaches the end of the text has no separator after it to close it.
    if (!current.isEmpty()) words.append(current);
    return words;
}

// Used twice by titleSearchWords: a title must hold one of these to count as naming a file, and
// the same words are then dropped from the search. Entries must be lowercase, since they are
// compared with lowercased words, and "one-pager" matches only because the splitter keeps hyphens.
const QSet<QString>& driveFileWords() {
    static const QSet<QString> words = {
        QStringLiteral("deck"),     QStringLiteral("doc"),          QStringLiteral("docs"),
        QStringLiteral("document"), QStringLiteral("proposal"),     QStringLiteral("plan"),
        QStringLiteral("spreadsheet"), QStringLiteral("sheet"),     QStringLiteral("slides"),
        QStringLiteral("slide"),    QStringLiteral("pdf"),          QStringLiteral("contract"),
        QStringLiteral("memo"),     QStringLiteral("one-pager"),    QStringLiteral("onepager"),
        QStringLiteral("brief"),    QStringLiteral("report"),       QStringLiteral("notes"),
        QStringLiteral("agenda"),   QStringLiteral("roadmap"),      QStringLiteral("draft"),
        QStringLiteral("presentation"), QStringLiteral("file"),     QStringLiteral("link"),
        QStringLiteral("template")};
    return words;
}

const QSet<QString>& driveStopWords() {
    static const QSet<QString> words = {
        QStringLiteral("send"),   QStringLiteral("share"), QStringLiteral("forward"), QStringLiteral("email"),
        QStringLiteral("the"),    QStringLiteral("a"),     QStringLiteral("an"),      QStringLiteral("our"),
        QStringLiteral("my"),     QStringLiteral("your"),  QStringLiteral("their"),   QStringLiteral("her"),
        QStringLiteral("his"),    QStringLiteral("them"),  QStringLiteral("him"),     QStringLiteral("to"),
        QStringLiteral("for"),    QStringLiteral("with"),  QStringLiteral("and"),     QStringLiteral("of"),
        QStringLiteral("on"),     QStringLiteral("in"),    QStringLiteral("over"),    QStringLiteral("by"),
        QStringLiteral("from"),   QStringLiteral("new"),   QStringLiteral("latest"),  QStringLiteral("updated"),
        QStringLiteral("final"),  QStringLiteral("copy"),  QStringLiteral("it"),      QStringLiteral("that"),
        QStringLiteral("this")};
    return words;
}

} // namespace

// Every failure comes back as the error value: one from the request layer is passed on unchanged,
// and a body that doesn't decode becomes `badResponse`. An answer without `files` is a success
// with an empty list. `query` and `cancel` are taken by value, so they last across the wait.
QCoro::Task<std::expected<std::vector<DriveFile>, RequestError>>
DriveClient::listFiles(QString query, qint64 pageSize, CancelToken cancel) const {
    using Result = std::expected<std::vector<DriveFile>, RequestError>;
    // Taken before the first suspension: the client may go meanwhile.
    const GoogleAPI google = api;
    // Without an auth object the address is only the path; the base otherwise comes from the
    // auth's services.
    QUrl address = google.auth ? google.auth->services().driveAPI : QUrl();
    address.setPath(address.path() + QStringLiteral("/files"));
    HttpRequest request;
    request.url = withQuery(address, {
                                         {QStringLiteral("q"), query},
                                         {QStringLiteral("fields"),
                                          QStringLiteral("files(id,name,mimeType,webViewLink,modifiedTime)")},
                                         {QStringLiteral("orderBy"), QStringLiteral("modifiedTime desc")},
                                         {QStringLiteral("pageSize"), QString::number(pageSize)},
                                         {QStringLiteral("includeItemsFromAllDrives"), QStringLiteral("true")},
                                         {QStringLiteral("supportsAllDrives"), QStringLiteral("true")},
                                     });
    request.timeoutSeconds = kTimeoutSeconds;
    QCoro::Task<GoogleAPI::Result> sending = google.data(std::move(request), {}, cancel);
    const GoogleAPI::Result answer = co_await std::move(sending);
    if (!answer) co_return Result(std::unexpected(answer.error()));
    const std::expected<Page, DecodeError> page = decodeJson<Page>(answer->body);
    if (!page)
        co_return Result(std::unexpected(APIError::of(APIError::Kind::badResponse,
                                                      QStringLiteral("Google Drive's answer: ") + page.error().message())));

    std::vector<DriveFile> files;
    for (const Page::File& f : page->files.value_or(std::vector<Page::File>{})) {
        // An entry without a valid link is passed over rather than failing the listing, so the
        // result can be shorter than `pageSize` even when Drive holds more matches.
        if (!f.webViewLink || !Url::isValidText(*f.webViewLink)) continue;
        DriveFile file;
        file.id = f.id;
        file.name = f.name;
        file.mimeType = f.mimeType;
        file.link = Url(*f.webViewLink);
        if (f.modifiedTime) file.modified = parseISO8601Date(*f.modifiedTime);
        files.push_back(std::move(file));
    }
    co_return Result(std::move(files));
}

// The words are joined with `and`, so each one added narrows the search. For "budget" the query
// begins `name contains 'budget' and trashed = false`. With no words only the last two conditions
// remain, which match every file that is neither a folder nor in the trash.
QString DriveClient::nameContainsQuery(const QStringList& words) {
    QStringList terms;
    for (const QString& word : words)
        terms.append(QStringLiteral("name contains ") + quotedValue(word));
    terms.append(QStringLiteral("trashed = false"));
    terms.append(kNotFolder);
    return terms.join(QStringLiteral(" and "));
}

QString DriveClient::quoted(const QString& value) { return quotedValue(value); }

QString DriveClient::sharedWithQuery(const QString& address) {
    const QString quoted = quotedValue(address);
    // The parentheses keep the `or` to the two access checks; without them a file found through
    // `writers` could get past the conditions before it.
    return QStringLiteral("trashed = false and ") + kNotFolder + QStringLiteral(" and 'me' in owners and (") +
           quoted + QStringLiteral(" in readers or ") + quoted + QStringLiteral(" in writers)");
}

// `types` must hold at least one entry, as an empty set would leave `and ()` at the end of the
// query. A set from mimeTypesForTitle is never empty.
QString DriveClient::sharedWithTypesQuery(const QString& address, const TextSet& types) {
    // A text set is ordered by its texts already.
    QStringList terms;
    for (const QString& type : types)
        terms.append(QStringLiteral("mimeType = ") + quotedValue(type));
    return sharedWithQuery(address) + QStringLiteral(" and (") + terms.join(QStringLiteral(" or ")) + u')';
}

// "Send the Q3 hiring budget doc" passes the first check through "doc". "send" and "the" are stop
// words, "q3" is shorter than 3 and "doc" is a file word, which leaves "hiring" and "budget".
// "Send the deck" names a file but leaves nothing to search for, so the answer is none.
std::optional<QStringList> DriveClient::titleSearchWords(const QString& title, const QString& counterpart) {
    const QStringList words =
        wordRuns(title, [](char32_t c) { return QChar::isLetterOrNumber(c) || c == U'-'; });
    const QSet<QString>& fileWords = driveFileWords();
    if (std::ranges::none_of(words, [&](const QString& w) { return fileWords.contains(w); }))
        return std::nullopt;
    // The name is split at spaces only, so punctuation stays attached to its parts and a title
    // word must equal a part exactly to be dropped.
    const QStringList theirs = lowercased(counterpart).split(u' ', Qt::SkipEmptyParts);
    QStringList kept;
    for (const QString& word : words)
        if (!driveStopWords().contains(word) && !theirs.contains(word) && !fileWords.contains(word) &&
            word.size() >= 3)
            kept.append(word);
    if (kept.isEmpty()) return std::nullopt;
    return kept.mid(0, 3);
}

std::optional<TextSet> DriveClient::mimeTypesForTitle(const QString& title) {
    // Digits end a word here, unlike in titleSearchWords, so "deck2" still reads as "deck" and
    // finds its kind.
    const QStringList words = wordRuns(title, [](char32_t c) { return QChar::isLetter(c) || c == U'-'; });
    struct Row {
        std::initializer_list<const char16_t*> words;
        std::initializer_list<const char16_t*> types;
    };
    static const Row rows[] = {
        {{u"deck", u"slides", u"slide", u"presentation"},
         {u"application/vnd.google-apps.presentation", u"application/pdf"}},
        {{u"doc", u"docs", u"document", u"memo", u"proposal", u"one-pager", u"onepager"},
         {u"application/vnd.google-apps.document", u"application/pdf"}},
        {{u"sheet", u"spreadsheet"}, {u"application/vnd.google-apps.spreadsheet"}},
        {{u"pdf"}, {u"application/pdf"}},
    };
    // Every matching row adds its types and the set keeps each once: "deck and memo" gives the
    // presentation, document and PDF types, three in all.
    TextSet types;
    for (const Row& row : rows)
        if (std::ranges::any_of(row.words, [&](const char16_t* w) { return words.contains(QStringView(w)); }))
            for (const char16_t* type : row.types)
                types.insert(QString::fromUtf16(type));
    if (types.empty()) return std::nullopt;
    return types;
}

} // namespace brx
