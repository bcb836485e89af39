/*
 * Derives what is shown and remembered about a meeting from its record: a key for one occurrence,
 * a name short enough for a tight space, and the service its call runs on. The short name is
 * reached in stages, each tried only when the one before is still too long, with lengths counted
 * in characters as the user sees them. The call service comes from the host of the join link,
 * which linkHost cuts out by hand.
 */
#include "model/records/Meeting.h"

#include "foundation/CodecImpl.h"
#include "foundation/Text.h"
#include "model/records/FirstName.h"

#include <QTextBoundaryFinder>
#include <array>

namespace brx {

BRX_RECORD_IMPL(Meeting::Attendee, BRX_MEETING_ATTENDEE_FIELDS)
BRX_RECORD_IMPL(Meeting, BRX_MEETING_FIELDS)

QString meetingCheckKey(const Meeting& meeting) {
    // The start is part of the key, in whole seconds, so a meeting moved to another time gets a
    // new key, and occurrences that share a uid stay apart: "abc" starting at 1700000000 gives
    // "abc@1700000000".
    const QString& name = meeting.uid ? *meeting.uid : meeting.id;
    return name + u'@' + QString::number(static_cast<qint64>(meeting.start.unixSeconds()));
}

namespace {

// A name of up to 28 characters stays whole; a cut one keeps at most 27, which leaves room for the
// ellipsis.
constexpr int kWholeName = 28;
constexpr int kCutName = 27;

// The position after the first `count` characters the user sees, and how
// many the text holds when it has fewer.
qsizetype graphemeEnd(const QString& text, int count, int* total = nullptr) {
    // Works on grapheme boundaries, so a cut never splits an emoji or a letter from its accent,
    // though each may take several QChars.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    qsizetype at = 0;
    while (seen < count) {
        const qsizetype next = finder.toNextBoundary();
        if (next == -1)
            break;
        at = next;
        ++seen;
    }
    if (total)
        *total = seen;
    return at;
}

// Stops counting at atMost + 1, which is enough to tell that a text is too long without walking
// all of it.
int graphemes(const QString& text, int atMost) {
    int total = 0;
    graphemeEnd(text, atMost + 1, &total);
    return total;
}

// `host` is `domain` or one of its subdomains.
bool isHostOf(const QString& host, QLatin1StringView domain) {
    // The character before the suffix must be a dot: "us02.zoom.us" belongs to "zoom.us",
    // "notzoom.us" does not. The size test keeps that index from going below zero.
    return host == domain || (host.endsWith(domain) && host.size() > domain.size() &&
                              host[host.size() - domain.size() - 1] == u'.');
}

} // namespace

// With exactly one attendee the name starts from that person's first name, otherwise from the
// title.
QString Meeting::shortName() const {
    const QString base = attendees.size() == 1 ? firstName(attendees.front().name, attendees.front().email) : title;
    if (graphemes(base, kWholeName) <= kWholeName)
        return base;
    QString text = base;
    static const std::array<QString, 7> cuts{QStringLiteral(" ("),     QStringLiteral(" ["),
                                             QStringLiteral(" \u2013 "), QStringLiteral(" \u2014 "),
                                             QStringLiteral(" - "),    QStringLiteral(" | "),
                                             QStringLiteral(": ")};
    // Each separator is looked for in what the earlier ones left: "Roadmap sync: Q3 plans (draft)"
    // loses " (draft)", then ": Q3 plans". A separator at the very start is passed over, as
    // cutting there would leave nothing.
    for (const QString& cut : cuts) {
        const qsizetype at = text.indexOf(cut);
        if (at > 0)
            text = text.left(at);
    }
    text = trimSpacesAndTabs(text).toString();
    if (graphemes(text, kWholeName) <= kWholeName)
        return text;
    QStringList taken;
    // Starts at -1 because each word is counted with a space and the first has none: words of 5
    // and 6 characters give 5, then 12.
    int length = -1;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        const int more = graphemes(word, kCutName + 1) + 1;
        if (length + more > kCutName)
            break;
        length += more;
        taken.push_back(word);
    }
    if (!taken.isEmpty())
        return taken.join(u' ') + QChar(0x2026);
    // Not even the first word fits, so it is cut inside.
    return text.left(graphemeEnd(text, kCutName)) + QChar(0x2026);
}

// Gives an empty text when there is no "://" or nothing stands before it. The authority ends at
// the first slash, question mark or hash, or with the link.
QString linkHost(const QString& link) {
    const qsizetype scheme = link.indexOf(QLatin1StringView("://"));
    if (scheme <= 0)
        return {};
    const qsizetype from = scheme + 3;
    qsizetype to = from;
    while (to < link.size() && link[to] != u'/' && link[to] != u'?' && link[to] != u'#')
        ++to;
    QString authority = link.mid(from, to - from);
    // The last @ ends the user part, so one inside that part does not pass for the start of the
    // host.
    const qsizetype user = authority.lastIndexOf(u'@');
    if (user >= 0)
        authority = authority.mid(user + 1);
    // An IPv6 host has colons of its own, so it is taken up to its closing bracket, brackets
    // included, before the search for a port.
    if (authority.startsWith(u'[')) {
        const qsizetype close = authority.indexOf(u']');
        return close < 0 ? QString() : authority.left(close + 1);
    }
    const qsizetype port = authority.indexOf(u':');
    return port < 0 ? authority : authority.left(port);
}

std::optional<QString> Meeting::callService() const {
    if (!joinURL)
        return std::nullopt;
    const QString host = linkHost(joinURL->text);
    if (host.isEmpty())
        return std::nullopt;
    if (isHostOf(host, QLatin1StringView("zoom.us")))
        return QStringLiteral("Zoom");
    if (isHostOf(host, QLatin1StringView("meet.google.com")))
        return QStringLiteral("Google Meet");
    if (isHostOf(host, QLatin1StringView("teams.microsoft.com")))
        return QStringLiteral("Teams");
    // A host that matches none of the three services is shown as it is.
    return host;
}

} // namespace brx
