// The files of a mail thread for its brief.

#include "triage/ThreadFiles.h"

#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "model/records/DriveFile.h"
#include "model/records/EmailMessage.h"
#include "model/records/FirstName.h"
#include "model/records/WordSet.h"

#include <algorithm>
#include <set>

namespace brx::triage {

namespace {

// "[label](address)": a label of escaped characters or characters other
// than "]" and backslash, then an http or https address up to the first ")"
// or white space.
const IcuRegex& markdownLink() {
    static const IcuRegex re(QStringLiteral(R"(\[((?:\\.|[^\]\\])*)\]\((https?://[^)\s]+)\))"));
    return re;
}

// A Docs or Drive address written out in plain text, up to the first white
// space or bracket or quotation mark.
const IcuRegex& plainGoogleAddress() {
    static const IcuRegex re(
        QStringLiteral(R"(https?://(?:docs\.google\.com|drive\.google\.com)/[^\s<>()\[\]"']*)"));
    return re;
}

// A Docs address: the kind, an optional numbered account, "d/", an optional
// "e/", then the file id.
const IcuRegex& docsAddress() {
    static const IcuRegex re(QStringLiteral(
        R"(^https?://docs\.google\.com/(document|spreadsheets|presentation|forms|drawings)/(?:u/\d+/)?d/(?:e/)?([A-Za-z0-9_-]{10,}))"));
    return re;
}

// A Drive address: a file, an "open?id=" link or a folder.
const IcuRegex& driveAddress() {
    static const IcuRegex re(QStringLiteral(
        R"(^https?://drive\.google\.com/(?:file/(?:u/\d+/)?d/|open\?id=|drive/(?:u/\d+/)?folders/)([A-Za-z0-9_-]{10,}))"));
    return re;
}

QString groupText(QStringView text, const std::optional<TextRange>& range) {
    if (!range) return {};
    return text.sliced(range->start, range->end - range->start).toString();
}

QString docsType(const QString& kind) {
    if (kind == u"document") return QStringLiteral("application/vnd.google-apps.document");
    if (kind == u"spreadsheets") return QStringLiteral("application/vnd.google-apps.spreadsheet");
    if (kind == u"presentation") return QStringLiteral("application/vnd.google-apps.presentation");
    if (kind == u"forms") return QStringLiteral("application/vnd.google-apps.form");
    return QStringLiteral("application/vnd.google-apps.drawing");
}

// The label with the backslash taken away before the characters Markdown
// lets one escape, trimmed.
QString unescapedLabel(QStringView label) {
    static const QString escapable = QStringLiteral("\\`*_[]~#+-.!()");
    QString out;
    out.reserve(label.size());
    for (qsizetype i = 0; i < label.size(); ++i) {
        if (label[i] == u'\\' && i + 1 < label.size() && escapable.contains(label[i + 1])) {
            out += label[i + 1];
            ++i;
            continue;
        }
        out += label[i];
    }
    return trimmedText(out);
}

// Adds the file of `address` unless it is no Google file, no URL, or was
// seen before in this message.
void addLinked(std::vector<LinkedFile>& out, std::set<QString>& seen, const QString& address,
               const std::optional<QString>& label) {
    const std::optional<GoogleFileRef> file = googleFile(address);
    if (!file || !Url::isValidText(address)) return;
    if (!seen.insert(file->id).second) return;
    QString name;
    if (label) {
        const QString unescaped = unescapedLabel(*label);
        name = isNameLike(unescaped) ? unescaped : DriveFile::kindLabel(file->mimeType);
    } else {
        name = DriveFile::kindLabel(file->mimeType);
    }
    out.push_back(LinkedFile{file->id, name, file->mimeType, Url(address)});
}

} // namespace

std::optional<GoogleFileRef> googleFile(const QString& address) {
    if (const auto docs = docsAddress().firstMatch(address))
        return GoogleFileRef{groupText(address, docs->groups[1]),
                             docsType(groupText(address, docs->groups[0]))};
    if (const auto drive = driveAddress().firstMatch(address)) {
        const QString type = address.contains(u"/folders")
                                 ? QStringLiteral("application/vnd.google-apps.folder")
                                 : QStringLiteral("application/octet-stream");
        return GoogleFileRef{groupText(address, drive->groups[0]), type};
    }
    return std::nullopt;
}

bool isNameLike(const QString& label) {
    static const QSet<QString> stock = wordSet({
        u"here",
        u"link",
        u"this",
        u"open",
        u"view",
        u"click here",
        u"this link",
        u"open in docs",
        u"open in sheets",
        u"open in slides",
        u"open in drive",
        u"open document",
        u"open file",
        u"view document",
        u"view file",
        u"the doc",
        u"the deck",
        u"google docs",
    });
    if (label.isEmpty() || characterCount(label) > 120) return false;
    if (label.contains(u"://") || label.startsWith(u"www.")) return false;
    return !stock.contains(lowercased(label));
}

std::vector<LinkedFile> linkedFiles(const EmailMessage& message) {
    std::vector<LinkedFile> out;
    std::set<QString> seen;
    const QString& rich = message.richBody;
    // The whole match is found first, then read for its parts, so that each
    // link costs one pass over its own text.
    for (const TextRange& range : markdownLink().matches(rich)) {
        const QStringView link = QStringView(rich).sliced(range.start, range.end - range.start);
        const std::optional<IcuRegex::Match> parts = markdownLink().firstMatch(link);
        if (!parts) continue;
        addLinked(out, seen, groupText(link, parts->groups[1]), groupText(link, parts->groups[0]));
    }
    const QString& body = message.body;
    for (const TextRange& range : plainGoogleAddress().matches(body))
        addLinked(out, seen, body.sliced(range.start, range.end - range.start), std::nullopt);
    return out;
}

ThreadFileList threadFiles(const std::vector<EmailMessage>& messages, const TextSet& ownAddresses) {
    TextSet own;
    for (const QString& address : ownAddresses)
        own.insert(lowercased(address));
    std::vector<const EmailMessage*> newestFirst;
    newestFirst.reserve(messages.size());
    for (const EmailMessage& message : messages)
        newestFirst.push_back(&message);
    std::stable_sort(newestFirst.begin(), newestFirst.end(),
                     [](const EmailMessage* a, const EmailMessage* b) { return a->date > b->date; });

    std::set<QString> seen;
    ThreadFileList out;
    for (const EmailMessage* message : newestFirst) {
        const QString from = own.contains(lowercased(message->from.email))
                                 ? QStringLiteral("You")
                                 : firstName(message->from.name, message->from.email);
        for (const EmailAttachment& attachment : message->attachments) {
            if (!seen.insert(QStringLiteral("name:") + lowercased(attachment.name)).second) continue;
            out.push_back(ThreadFile{message->id + u'/' + attachment.name, attachment.name,
                                     attachment.mimeType, std::nullopt, message->id, from, message->date});
        }
        for (const LinkedFile& file : linkedFiles(*message)) {
            if (!seen.insert(QStringLiteral("drive:") + file.id).second) continue;
            out.push_back(
                ThreadFile{file.id, file.name, file.mimeType, file.link, message->id, from, message->date});
        }
    }
    if (out.size() > kThreadFilesKept) out.resize(kThreadFilesKept);
    return out;
}

} // namespace brx::triage
