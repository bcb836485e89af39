#include "model/AboutYouFile.h"

#include "foundation/CodecImpl.h"
#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "platform/AtomicFile.h"
#include "platform/SmallFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringConverter>
#include <QStringDecoder>
#include <QStringList>

#include <vector>

namespace brx {

BRX_RECORD_IMPL(AboutYouFact, BRX_ABOUTYOUFACT_FIELDS)

namespace {

Q_LOGGING_CATEGORY(lcAboutYou, "brenvix.aboutyou")

void logReadFailure(const QString& why) {
    qCWarning(lcAboutYou).noquote() << QStringLiteral("Brenvix: couldn't read about-you.md: ") + why;
}

void logWriteFailure(const QString& why) {
    qCWarning(lcAboutYou).noquote() << QStringLiteral("Brenvix: couldn't save about-you.md: ") + why;
}

// The file's bytes as text: UTF-8 unless a byte-order mark says UTF-16 or
// UTF-32. None when the bytes are not valid in that encoding.
std::optional<QString> decodeProfile(const QByteArray& bytes) {
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    qsizetype unit = 1;
    if (const auto marked = QStringConverter::encodingForData(bytes)) {
        // Only a byte-order mark decides; without one the data must be UTF-8.
        const bool hasMark = bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFE\xFF") ||
                             bytes.startsWith("\xFF\xFE") ||
                             bytes.startsWith(QByteArray("\x00\x00\xFE\xFF", 4));
        if (hasMark) encoding = *marked;
    }
    switch (encoding) {
    case QStringConverter::Utf16:
    case QStringConverter::Utf16LE:
    case QStringConverter::Utf16BE:
        unit = 2;
        break;
    case QStringConverter::Utf32:
    case QStringConverter::Utf32LE:
    case QStringConverter::Utf32BE:
        unit = 4;
        break;
    default:
        break;
    }
    if (bytes.size() % unit != 0) return std::nullopt;
    // Drops a leading byte-order mark. Stateless: a sequence cut off at the
    // end of the file is an error, not a rest kept for more bytes to come.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || !text.isValidUtf16()) return std::nullopt;
    return text;
}

const IcuRegex& headingPattern() {
    static const IcuRegex re(QStringLiteral("^ {0,3}(#{1,6})(?:[ \\t]|$)"));
    return re;
}

const IcuRegex& openingFencePattern() {
    static const IcuRegex re(QStringLiteral("^ {0,3}(`{3,}|~{3,})"));
    return re;
}

const IcuRegex& closingFencePattern() {
    static const IcuRegex re(QStringLiteral("^ {0,3}(`{3,}|~{3,})[ \\t]*$"));
    return re;
}

// The text of capture group 1 of a match at the start of `line`, or none.
std::optional<QStringView> leadingRun(const IcuRegex& re, QStringView line) {
    const auto m = re.firstMatch(line);
    if (!m || m->range.start != 0 || m->groups.empty() || !m->groups[0]) return std::nullopt;
    const TextRange g = *m->groups[0];
    return line.sliced(g.start, g.end - g.start);
}

// Every HTML comment removed; one that never closes takes the rest.
QString withoutComments(QString text) {
    static const QString open = QStringLiteral("<!--");
    static const QString close = QStringLiteral("-->");
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    while (true) {
        const qsizetype start = text.indexOf(open, from);
        if (start < 0) {
            out += QStringView(text).sliced(from);
            break;
        }
        out += QStringView(text).sliced(from, start - from);
        const qsizetype end = text.indexOf(close, start + open.size());
        if (end < 0) break;
        from = end + close.size();
    }
    return out;
}

QString withUnixLineEnds(QStringView text) {
    QString t = text.toString();
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

} // namespace

const QString& aboutYouTemplate() {
    static const QString text =
        QStringList{
            QStringLiteral("# About me"),
            QString(),
            QStringLiteral("<!-- Brenvix reads this when it writes your drafts and decides what needs you. "
                           "Say what helps: your "
                           "role, what you're responsible for, who and what comes first, what can wait. "
                           "Anything between these "
                           "marks is left out, and so is a heading with nothing under it. -->"),
            QString(),
            QStringLiteral("## My role"),
            QString(),
            QString(),
            QStringLiteral("## What I'm responsible for"),
            QString(),
            QString(),
            QStringLiteral("## People and work that come first"),
            QString(),
            QString(),
            QStringLiteral("## What can wait"),
            QString(),
            QString(),
            QStringLiteral("## How I like to come across"),
            QString(),
        }
            .join(QLatin1Char('\n'));
    return text;
}

namespace AboutYouFile {

namespace {
// A note the user writes about themselves: far below this.
constexpr qint64 kLargestProfile = qint64(4) << 20;
} // namespace

AboutYouRead read(const QString& path) {
    // Read as a small file: a FIFO, a device or a huge file in its place
    // never holds the start up.
    std::expected<QByteArray, SmallFileFailure> bytes = readSmallFile(path, kLargestProfile);
    if (!bytes) {
        // A link whose target is gone is not missing: writing would replace the link.
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymbolicLink())
            return AboutYouRead::missing();
        logReadFailure(bytes.error().reason.isEmpty() ? QStringLiteral("it isn't there") : bytes.error().reason);
        return AboutYouRead::unreadable();
    }
    std::optional<QString> text = decodeProfile(*bytes);
    if (!text) {
        logReadFailure(QStringLiteral("the text is in an encoding Brenvix doesn't know"));
        return AboutYouRead::unreadable();
    }
    return AboutYouRead::ofText(std::move(*text));
}

bool write(const QString& text, const QString& path) {
    QString error;
    // A file the user keeps elsewhere behind a link (in a synced folder, say)
    // stays there: the write replaces the link's target, not the link.
    const QFileInfo info(path);
    QString target = path;
    if (info.isSymLink())
        target = info.canonicalFilePath().isEmpty() ? info.symLinkTarget() : info.canonicalFilePath();
    const QString folder = QFileInfo(target).absolutePath();
    if (!makeFolders(folder, &error) ||
        !writeFileAtomically(target, text.toUtf8(), QFile::ReadOwner | QFile::WriteOwner, &error)) {
        logWriteFailure(error);
        return false;
    }
    return true;
}

bool isFilledIn(QStringView text) {
    const QString t = trimmedText(withUnixLineEnds(text));
    if (t.isEmpty()) return false;
    static const QString blank = trimmedText(withUnixLineEnds(aboutYouTemplate()));
    return !textEquals(t, blank);
}

std::optional<int> headingLevel(QStringView line) {
    const auto run = leadingRun(headingPattern(), line);
    if (!run) return std::nullopt;
    return int(run->size());
}

bool closesFence(QStringView line, QStringView openFence) {
    const auto run = leadingRun(closingFencePattern(), line);
    if (!run || openFence.isEmpty()) return false;
    return run->front() == openFence.front() && run->size() >= openFence.size();
}

std::optional<QString> cleaned(QStringView text) {
    QString t = withUnixLineEnds(text);
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t = withoutComments(std::move(t));

    struct Heading {
        QStringView line;
        int level;
    };
    std::vector<QStringView> output;
    std::vector<Heading> pending;
    std::optional<QString> fence;

    const auto lastIsBlank = [&] { return output.empty() || output.back().isEmpty(); };
    const QStringView all(t);
    for (QStringView line : all.split(u'\n')) {
        if (fence) {
            if (closesFence(line, *fence)) fence.reset();
            // Inside a code block every line is content, the closing one too.
        } else if (const auto level = headingLevel(line)) {
            std::erase_if(pending, [&](const Heading& h) { return h.level >= *level; });
            pending.push_back({line, *level});
            continue;
        } else if (const auto run = leadingRun(openingFencePattern(), line)) {
            fence = run->toString();
        }
        const bool content = fence.has_value() || !trimmedText(line).isEmpty();
        if (content) {
            if (!pending.empty()) {
                if (!lastIsBlank()) output.push_back({});
                for (const Heading& h : pending)
                    output.push_back(h.line);
                pending.clear();
            }
            output.push_back(line);
        } else if (pending.empty() && !lastIsBlank()) {
            output.push_back({});
        }
    }

    QString joined;
    for (size_t i = 0; i < output.size(); ++i) {
        if (i) joined += QLatin1Char('\n');
        joined += output[i];
    }
    joined = trimmedText(joined);
    if (joined.isEmpty()) return std::nullopt;
    return joined;
}

} // namespace AboutYouFile

} // namespace brx
