/*
 * Plays the posting and reading side of Slack on the fake HTTP server, with messages kept per
 * channel in memory. Posts over HTTP and messages added by a test both go through add, which
 * stamps them and stores the text as keptText rewrites it. Reads then pick a channel's messages by
 * thread and time and hand them out in pages. The handlers hold a pointer to this object, so it
 * must stay in place while the server may answer.
 */
#include "tests/support/FakeSlack.h"

#include "foundation/Timestamp.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <iterator>
#include <utility>

namespace brx::test {

// Named: the test support is built in unity files.
namespace fakeslack {

using Reply = FakeHttpServer::Reply;

Reply answer(QJsonObject body) {
    body.insert("ok", true);
    return Reply::json(200, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// "&" escaped unless it begins one of Slack's escapes; "<" and ">" always.
QString escaped(QStringView text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QStringView rest = text.sliced(i);
        // Text that is already escaped is not escaped twice: "Q&A &amp; <b>" becomes "Q&amp;A
        // &amp; &lt;b&gt;".
        if (text[i] == u'&' && !rest.startsWith(u"&amp;") && !rest.startsWith(u"&lt;") && !rest.startsWith(u"&gt;"))
            out += QStringLiteral("&amp;");
        else if (text[i] == u'<')
            out += QStringLiteral("&lt;");
        else if (text[i] == u'>')
            out += QStringLiteral("&gt;");
        else
            out += text[i];
    }
    return out;
}

// Text outside any markup: its web and mail addresses made links, the rest
// escaped.
QString linkedAndEscaped(QStringView text) {
    // The first group matches a web address, the second a mail address. A web address may not end
    // in punctuation, so the full stop that closes a sentence stays outside the link.
    static const QRegularExpression addresses(
        QStringLiteral(R"((https?://[^\s<>]*[^\s<>.,;:!?)'"])|([A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,}))"));
    QString out;
    qsizetype from = 0;
    for (auto it = addresses.globalMatch(text.toString()); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += escaped(text.sliced(from, m.capturedStart() - from));
        const QString found = escaped(m.capturedView());
        // The first group is empty when the mail pattern matched. A web address is wrapped as it
        // is; a mail address becomes a mailto link with itself as the label.
        out += m.capturedLength(1) > 0 ? u'<' + found + u'>'
                                       : QStringLiteral("<mailto:") + found + u'|' + found + u'>';
        from = m.capturedEnd();
    }
    return out + escaped(text.sliced(from));
}

// The emoji written as their codes, as Slack writes them; joined sequences
// before their parts. A skin tone is a code of its own after its emoji's.
QString withEmojiCodes(QString text) {
    // Replacement runs from top to bottom. A thumbs-up followed by the tone U+1F3FD ends as
    // ":+1::skin-tone-4:". Emoji not listed here stay as characters.
    static const std::pair<QString, QString> codes[] = {
        {QStringLiteral("\U0001F469\u200D\U0001F4BB"), QStringLiteral(":female-technologist:")},
        {QStringLiteral("1\uFE0F\u20E3"), QStringLiteral(":one:")},
        {QStringLiteral("\U0001F1E9\U0001F1EA"), QStringLiteral(":flag-de:")},
        {QStringLiteral("\U0001F389"), QStringLiteral(":tada:")},
        {QStringLiteral("\U0001F44D"), QStringLiteral(":+1:")},
        {QStringLiteral("\U0001F680"), QStringLiteral(":rocket:")},
        {QStringLiteral("\U0001F3FB"), QStringLiteral(":skin-tone-2:")},
        {QStringLiteral("\U0001F3FC"), QStringLiteral(":skin-tone-3:")},
        {QStringLiteral("\U0001F3FD"), QStringLiteral(":skin-tone-4:")},
        {QStringLiteral("\U0001F3FE"), QStringLiteral(":skin-tone-5:")},
        {QStringLiteral("\U0001F3FF"), QStringLiteral(":skin-tone-6:")},
    };
    for (const auto& [emoji, code] : codes)
        text.replace(emoji, code);
    return text;
}

// Whether `inside`, the text between "<" and ">", is Slack's markup.
bool isMarkup(QStringView inside) {
    // Accepts a mention, channel or command ("@U1", "#C1", "!here") or a scheme with a colon, with
    // no space before an optional "|label". Plain text such as "b" or " 2 " does not match.
    static const QRegularExpression markup(QStringLiteral(R"(^(?:[@#!][^\s|]+|[A-Za-z][A-Za-z0-9+.-]*:[^\s|]+)(?:\|.*)?$)"));
    return markup.match(inside.toString()).hasMatch();
}

} // namespace fakeslack


// The clock is kept by address and read for each new message, so it must outlive this object.
FakeSlack::FakeSlack(FakeHttpServer& server, QString base, QString me, const Clock& clock)
    : me_(std::move(me)), clock_(&clock) {
    server.on("POST", base + QStringLiteral("/chat.postMessage"), [this](const auto& r) { return post(r); });
    server.on("GET", base + QStringLiteral("/conversations.history"), [this](const auto& r) { return read(r, false); });
    server.on("GET", base + QStringLiteral("/conversations.replies"), [this](const auto& r) { return read(r, true); });
}

QString FakeSlack::keptText(const QString& sent, const std::map<QString, QString>& channelNames) {
    QString text = fakeslack::withEmojiCodes(sent);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString out;
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype open = text.indexOf(u'<', from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'>', open);
        const qsizetype lineEnd = open < 0 ? -1 : text.indexOf(u'\n', open);
        // Markup has to close on the line where it opens. When it does not, everything left is
        // taken as plain text and the walk ends.
        if (open < 0 || close < 0 || (lineEnd >= 0 && lineEnd < close)) {
            out += fakeslack::linkedAndEscaped(QStringView(text).sliced(from));
            return out;
        }
        const QStringView inside = QStringView(text).sliced(open + 1, close - open - 1);
        // Only the text up to and including this "<" is consumed, so real markup further on is
        // still found. In "1 < 2 <@U1>" the first span is " 2 <@U1", which is no markup; the walk
        // resumes after the first "<" and the result is "1 &lt; 2 <@U1>".
        if (!fakeslack::isMarkup(inside) || inside.contains(u'<')) {
            out += fakeslack::linkedAndEscaped(QStringView(text).sliced(from, open + 1 - from));
            from = open + 1;
            continue;
        }
        out += fakeslack::linkedAndEscaped(QStringView(text).sliced(from, open - from));
        QString span = fakeslack::escaped(inside);
        // A channel reference without a label gets one: "<#C1>" becomes "<#C1|general>" when
        // channelNames maps C1 to general. An unknown id is labelled with itself in lower case, as
        // in "<#C9|c9>".
        if (inside.startsWith(u'#') && !inside.contains(u'|')) {
            const QString id = inside.sliced(1).toString();
            const auto name = channelNames.find(id);
            span += u'|' + (name != channelNames.end() ? name->second : id.toLower());
        }
        out += u'<' + span + u'>';
        from = close + 1;
    }
    return out;
}

QString FakeSlack::nextTs() {
    // Takes the clock's time, or a small step past the last stamp when the clock stands still or
    // was set back.
    lastTs_ = std::max(clock_->now().unixSeconds(), lastTs_ + 0.000001);
    // The fixed format is needed because the default one would shorten a time of this size to an
    // exponent form such as "1.7e+09".
    return QString::number(lastTs_, 'f', 6);
}

QString FakeSlack::add(const QString& channel, const QString& user, const QString& text,
                       std::optional<QString> thread) {
    Message message{nextTs(), user, keptText(text, channelNames), std::move(thread)};
    channels_[channel].push_back(message);
    return message.ts;
}

void FakeSlack::addOthers(const QString& channel, int count, std::optional<QString> thread) {
    for (int i = 0; i < count; ++i)
        add(channel, QStringLiteral("U2"), QStringLiteral("Busy day, message %1").arg(i + 1), thread);
}

std::vector<FakeSlack::Message> FakeSlack::messagesBy(const QString& channel, const QString& user) const {
    std::vector<Message> out;
    if (const auto it = channels_.find(channel); it != channels_.end())
        std::ranges::copy_if(it->second, std::back_inserter(out), [&](const Message& m) { return m.user == user; });
    return out;
}

FakeHttpServer::Reply FakeSlack::post(const FakeHttpServer::Request& request) {
    const QJsonObject body = request.json();
    std::optional<QString> thread;
    // Without this field the message stays top-level, which decides whether a history or a replies
    // read lists it.
    if (body.contains("thread_ts"))
        thread = body.value("thread_ts").toString();
    const QString ts = add(body.value("channel").toString(), me_, body.value("text").toString(), thread);
    // The message is already stored at this point. A test can thus play a post that arrived
    // although its sender never got the answer.
    if (postEnds != FakeHttpServer::Reply::Behaviour::answer) {
        FakeHttpServer::Reply lost;
        lost.behaviour = postEnds;
        return lost;
    }
    return fakeslack::answer(QJsonObject{{"ts", ts}, {"channel", body.value("channel")}});
}

FakeHttpServer::Reply FakeSlack::read(const FakeHttpServer::Request& request, bool replies) {
    // History and replies reads share one count that starts at 1, and a failed read counts as
    // well. With failingReads holding 2, the second read fails and a retry, being the third,
    // succeeds.
    if (failingReads.contains(++reads_))
        return FakeHttpServer::Reply::json(500, R"({"ok":false,"error":"internal_error"})");
    const auto value = [&](const char* name) { return request.query.queryItemValue(name, QUrl::FullyDecoded); };
    const std::vector<Message>& all = channels_[value("channel")];
    const double oldest = value("oldest").isEmpty() ? 0 : value("oldest").toDouble();
    const QString parent = value("ts");
    std::optional<Message> head;
    std::vector<Message> listed;
    for (const Message& m : all) {
        // The parent is set apart from its replies and is not subject to the oldest limit. A
        // history read lists only messages outside threads, and oldest itself is exclusive.
        if (replies && m.ts == parent)
            head = m;
        else if ((replies ? m.thread == parent : !m.thread) && m.ts.toDouble() > oldest)
            listed.push_back(m);
    }
    // Messages are stored in the order they were added; history is served newest first, replies in
    // stored order.
    if (!replies)
        std::ranges::reverse(listed);
    // A missing limit means 100; a given one is held between 1 and 999, so "0" gives 1.
    const int limit = value("limit").isEmpty() ? 100 : std::clamp(value("limit").toInt(), 1, 999);
    // A cursor is the base64 form of "page:" and an index into the list; the slice drops those
    // five characters. It must be a cursor that an earlier answer gave.
    const qsizetype start =
        value("cursor").isEmpty() ? 0 : QByteArray::fromBase64(value("cursor").toLatin1()).sliced(5).toLongLong();
    const qsizetype end = std::min<qsizetype>(listed.size(), start + limit);
    QJsonArray page;
    const auto json = [](const Message& m) {
        QJsonObject o{{"type", "message"}, {"ts", m.ts}, {"user", m.user}, {"text", m.text}};
        if (m.thread)
            o.insert("thread_ts", *m.thread);
        return o;
    };
    // The parent leads each page of replies and does not count towards the limit. Five replies
    // read with limit 2 give pages of 3, 3 and 2 messages, with cursors for the indexes 2 and 4.
    if (head)
        page.append(json(*head));
    for (qsizetype i = start; i < end; ++i)
        page.append(json(listed[size_t(i)]));
    const bool more = end < qsizetype(listed.size());
    const QString next = more ? QString::fromLatin1(("page:" + QByteArray::number(end)).toBase64()) : QString();
    return fakeslack::answer(QJsonObject{
        {"messages", page}, {"has_more", more}, {"response_metadata", QJsonObject{{"next_cursor", next}}}});
}

} // namespace brx::test
