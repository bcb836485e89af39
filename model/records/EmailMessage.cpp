/*
 * Answers questions about one mail from its decoded fields: whether someone else sent it in the
 * user's name, the sender's clock offset, its mailing list's addresses, and whether a machine
 * wrote it. The header-based answers go through header(), so they rely on the map being keyed by
 * lowercased names, and text is lowercased before it is compared with fixed words.
 * droppingTrailingAutomatic combines the two machine-mail tests to cut a thread back to the last
 * message that counts.
 */
#include "model/records/EmailMessage.h"

#include "foundation/CodecImpl.h"
#include "foundation/Text.h"
#include "model/records/AddressList.h"

namespace brx {

BRX_RECORD_IMPL(EmailAttachment, BRX_EMAILATTACHMENT_FIELDS)
BRX_RECORD_IMPL(EmailMessage, BRX_EMAILMESSAGE_FIELDS)

namespace {

// A no-break space counts as well, being a Unicode space separator, while a vertical tab does not.
bool isPatternSpace(QChar c) {
    return c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r' || c == u' ' ||
           (c.unicode() >= 0x80 && (c.category() == QChar::Separator_Space || c.category() == QChar::Separator_Line ||
                                    c.category() == QChar::Separator_Paragraph));
}

} // namespace

// The lookup is exact, so "Sender" finds nothing where "sender" does. A header that is present but
// empty gives an empty string rather than none, and isAutoReply relies on that difference.
std::optional<QString> EmailMessage::header(const QString& lowercasedName) const {
    const auto it = headers.find(lowercasedName);
    if (it == headers.end())
        return std::nullopt;
    return it->second;
}

bool EmailMessage::isSentOnBehalf(const TextSet& ownAddresses) const {
    // Lowercasing here lets callers pass the set in any case; droppingTrailingAutomatic, in
    // contrast, looks addresses up in its set as given.
    TextSet own;
    for (const QString& a : ownAddresses)
        own.insert(lowercased(a));
    if (!own.contains(lowercased(from.email)))
        return false;
    const std::optional<QString> sender = header(QStringLiteral("sender"));
    if (!sender)
        return false;
    const std::vector<EmailAddress> addresses = parseAddressList(*sender);
    if (addresses.empty() || addresses.front().email.isEmpty())
        return false;
    return !own.contains(lowercased(addresses.front().email));
}

std::optional<int> EmailMessage::senderUTCOffset() const {
    const std::optional<QString> date = header(QStringLiteral("date"));
    if (!date)
        return std::nullopt;
    // A sign and four digits at the end, maybe followed by a comment in
    // parentheses ("+0530", "-0800 (PST)"). Read from the end: trailing space,
    // then an optional comment, then space, then the offset.
    const QStringView s(*date);
    qsizetype end = s.size();
    while (end > 0 && isPatternSpace(s[end - 1]))
        --end;
    // `e` is the position just past the five characters to read. "+0530" gives 5 * 3600 + 30 * 60
    // = 19800; hours above 14 or minutes above 59 give none, so "+9999" is refused.
    auto offsetEndingAt = [&](qsizetype e) -> std::optional<int> {
        if (e < 5)
            return std::nullopt;
        const QStringView o = s.sliced(e - 5, 5);
        if (o[0] != u'+' && o[0] != u'-')
            return std::nullopt;
        int digits[4];
        for (int k = 0; k < 4; ++k) {
            if (!o[k + 1].isDigit())
                return std::nullopt;
            digits[k] = o[k + 1].digitValue();
        }
        const int hours = digits[0] * 10 + digits[1], minutes = digits[2] * 10 + digits[3];
        if (hours > 14 || minutes > 59)
            return std::nullopt;
        const int seconds = hours * 3600 + minutes * 60;
        return o[0] == u'-' ? -seconds : seconds;
    };
    // The first match of the pattern wins; the offset right before the end is
    // tried after one followed by a comment, since the comment form starts
    // earlier in the text.
    if (end > 0 && s[end - 1] == u')') {
        // Any "(" with no ")" between it and the final one opens the comment.
        for (qsizetype open = s.first(end - 1).lastIndexOf(u'('); open >= 0;
             open = open > 0 ? s.first(open).lastIndexOf(u'(') : -1) {
            // A ")" between this "(" and the final one would also lie in the span of every "("
            // further left, so the search can stop here.
            if (s.sliced(open + 1, end - 2 - open).contains(u')'))
                break;
            // For "10:00 -0800 (PST)" this steps from the "(" back over the space, leaving `e`
            // just past "-0800", and the result is -28800.
            qsizetype e = open;
            while (e > 0 && isPatternSpace(s[e - 1]))
                --e;
            if (std::optional<int> offset = offsetEndingAt(e))
                return offset;
        }
    }
    return offsetEndingAt(end);
}

TextSet EmailMessage::mailingListAddresses() const {
    TextSet out;
    if (const std::optional<QString> post = header(QStringLiteral("list-post"))) {
        const QStringView s(*post);
        for (qsizetype at = s.indexOf(u"mailto:", 0, Qt::CaseInsensitive); at >= 0;
             at = s.indexOf(u"mailto:", at + 1, Qt::CaseInsensitive)) {
            // The address starts after the seven characters of "mailto:". Stopping at "?" keeps
            // link parameters such as "?subject=hi" out of it.
            qsizetype end = at + 7;
            while (end < s.size() && s[end] != u'>' && s[end] != u',' && s[end] != u'?' && !isPatternSpace(s[end]))
                ++end;
            if (end > at + 7) {
                out.insert(lowercased(s.sliced(at + 7, end - at - 7)));
                // The loop step searches from at + 1, so this resumes right behind the address. An
                // empty "mailto:" leaves `at` alone and the search still moves on by one.
                at = end - 1;
            }
        }
    }
    if (const std::optional<QString> listId = header(QStringLiteral("list-id"))) {
        QStringView id(*listId);
        // Takes the first non-empty <...> pair, passing over "<>"; without such a pair the whole
        // header value serves as the id.
        for (qsizetype lt = id.indexOf(u'<'); lt >= 0; lt = id.indexOf(u'<', lt + 1)) {
            const qsizetype gt = id.indexOf(u'>', lt + 1);
            if (gt < 0)
                break;
            if (gt > lt + 1) {
                id = id.sliced(lt + 1, gt - lt - 1);
                break;
            }
        }
        const QString name = lowercased(trimSpacesAndTabs(id));
        // The first dot parts the list's name from its host: "dev.lists.example" splits into "dev"
        // and "lists.example". An id without a dot adds nothing.
        const qsizetype dot = name.indexOf(u'.');
        if (dot >= 0)
            out.insert(name.first(dot) + u'@' + name.sliced(dot + 1));
    }
    return out;
}

bool EmailMessage::isAutoReply() const {
    if (const auto submitted = header(QStringLiteral("auto-submitted")); submitted && lowercased(*submitted) != u"no")
        return true;
    // Presence alone decides here; the values of these headers are not looked at.
    for (const char* name : {"x-autoreply", "x-autorespond", "x-auto-response-suppress"})
        if (header(QString::fromLatin1(name)))
            return true;
    if (const auto precedence = header(QStringLiteral("precedence"))) {
        const QString value = lowercased(*precedence);
        if (value == u"auto_reply" || value == u"bulk" || value == u"junk")
            return true;
    }
    const QString opening = lowercased(subject);
    // The phrases must be written in lower case, since they are compared with the lowercased
    // subject. They match only at its start, so "Re: Out of office" is not caught by them.
    static const char16_t* const phrases[] = {
        u"automatic reply",      u"auto-reply",          u"auto reply",          u"autoreply",
        u"out of office",        u"out of the office",   u"ooo:",                u"away:",
        u"abwesenheitsnotiz",    u"automatische antwort", u"automatisch antwoord", u"automatiskt svar",
        u"automatisk svar",      u"réponse automatique", u"respuesta automática", u"risposta automatica",
        u"resposta automática", u"自動応答",            u"自动回复",            u"자동 응답"};
    for (const char16_t* phrase : phrases)
        if (opening.startsWith(QStringView(phrase)))
            return true;
    return false;
}

bool EmailMessage::isDeliveryFailure() const {
    const QString lowerSubject = lowercased(subject);
    // The delay tests come before the sender test because a mailer daemon also sends notices about
    // mail it is still trying to deliver, and those would otherwise count as failures.
    if (lowerSubject.contains(u"delay"))
        return false;
    const QString text = lowercased(QString(snippet + u' ' + body));
    for (const char16_t* delayed : {u"will retry", u"delivery is delayed", u"has been delayed"})
        if (text.contains(QStringView(delayed)))
            return false;
    // With empty pieces dropped, a missing sender address gives an empty list, hence the check
    // before first() is called.
    const QStringList parts = lowercased(from.email).split(u'@', Qt::SkipEmptyParts);
    if (!parts.isEmpty() && (parts.first() == u"mailer-daemon" || parts.first() == u"postmaster"))
        return true;
    for (const char16_t* opening :
         {u"delivery status notification (failure)", u"undeliverable:", u"undelivered mail returned to sender",
          u"mail delivery failed", u"delivery failure", u"returned mail:", u"failure notice"})
        if (lowerSubject.startsWith(QStringView(opening)))
            return true;
    return false;
}

std::vector<EmailMessage> droppingTrailingAutomatic(std::vector<EmailMessage> thread, const TextSet& ownAddresses) {
    while (!thread.empty()) {
        const EmailMessage& last = thread.back();
        // One of the user's own messages ends the walk even if it looks automatic. A thread made
        // up only of automatic mail from others comes back empty.
        if (ownAddresses.contains(lowercased(last.from.email)) || (!last.isAutoReply() && !last.isDeliveryFailure()))
            break;
        thread.pop_back();
    }
    return thread;
}

} // namespace brx
