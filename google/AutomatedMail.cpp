/*
 * Decides from a message's headers, labels, addresses and text whether it counts as personal mail
 * to the user. `automatedVerdict` runs its tests in a fixed order and the first that matches names
 * the reason, so moving a test can change both the outcome and the reason. The two exceptions for
 * list mail sit in the middle: what stands above them still rejects, what stands below them is
 * skipped. The text tests read the body, or the preview when there is no body, and the footer
 * phrases are shared with the follow-up cards.
 */
#include "google/AutomatedMail.h"

#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "model/records/AddressList.h"

namespace brx {

namespace {

// An exact, case-sensitive comparison: addresses and header values must be lowercased first, while
// Gmail's label ids are compared in their own capitals.
bool isOneOf(const QString& text, std::initializer_list<const char16_t*> items) {
    for (const char16_t* i : items)
        if (text == QStringView(i))
            return true;
    return false;
}

// The body, or the preview when the body is empty.
const QString& messageText(const EmailMessage& m) { return m.body.isEmpty() ? m.snippet : m.body; }

// Narrower than the header tests in `automatedVerdict`: a precedence of "bulk" or "junk" doesn't
// count as a list here.
bool looksLikeListMail(const EmailMessage& m) {
    if (m.headers.contains(QStringLiteral("list-id")) || m.headers.contains(QStringLiteral("list-unsubscribe")))
        return true;
    const std::optional<QString> precedence = m.header(QStringLiteral("precedence"));
    return precedence && lowercased(*precedence) == u"list";
}

} // namespace

bool isReplyOrForward(const EmailMessage& m) {
    if (m.references && !trimmedText(*m.references).isEmpty())
        return true;
    // The header's presence is enough here, while References above must also hold more than
    // blanks.
    if (m.headers.contains(QStringLiteral("in-reply-to")))
        return true;
    const QString subject = lowercased(trimmedText(m.subject));
    // The subject is already trimmed and lowercased, so " AW: Angebot" is tested as "aw: angebot"
    // and matches.
    for (const char16_t* prefix : {u"re:", u"fwd:", u"fw:", u"aw:", u"wg:", u"sv:", u"rv:", u"tr:"})
        if (subject.startsWith(QStringView(prefix)))
            return true;
    const QString text = lowercased(messageText(m));
    return text.contains(u"forwarded message ---") || text.contains(u"begin forwarded message");
}

bool hasUnsubscribeFooter(const EmailMessage& m) {
    // A reply can quote the newsletter it answers, footer included, so its last characters prove
    // nothing about its sender.
    if (isReplyOrForward(m))
        return false;
    const QString& text = messageText(m);
    QString tail = lowercased(lastCharacters(text, 600));
    // The phrases use the plain apostrophe; without this a typographic "you’re receiving this"
    // would be missed.
    tail.replace(QChar(0x2019), u'\'');
    for (const QString& phrase : unsubscribePhrases())
        if (tail.contains(phrase))
            return true;
    return false;
}

const QStringList& unsubscribePhrases() {
    static const QStringList phrases{
        QStringLiteral("unsubscribe"),
        QStringLiteral("you're getting this because"),
        QStringLiteral("you are getting this because"),
        QStringLiteral("you're receiving this"),
        QStringLiteral("you are receiving this"),
        QStringLiteral("you received this email because"),
        QStringLiteral("receiving this email because"),
        QStringLiteral("manage your email preferences"),
        QStringLiteral("update your email preferences"),
        QStringLiteral("to stop receiving these"),
    };
    return phrases;
}

bool namesUserInGroupMail(const EmailMessage& m, const QString& userFirstName, const TextSet& ownAddresses) {
    const QString name = trimmedText(userFirstName);
    if (name.isEmpty())
        return false;
    // The forum label alone marks group mail; without it the list headers must show it, and the
    // user must not be addressed directly.
    const bool forums = std::ranges::find(m.labelIds, QStringLiteral("CATEGORY_FORUMS")) != m.labelIds.end();
    if (!forums) {
        if (!looksLikeListMail(m))
            return false;
        TextSet own;
        for (const QString& a : ownAddresses)
            own.insert(lowercased(a));
        // An own address in To or Cc ends the exception, whatever the text says. Both sides are
        // lowercased, so the set may come in any case.
        for (const EmailAddresses* list : {&m.to, &m.cc})
            for (const EmailAddress& a : *list)
                if (own.contains(lowercased(a.email)))
                    return false;
    }
    const QString escaped = IcuRegex::literal(name);
    const QString capitalised = IcuRegex::literal(upperFirst(name));
    const QString& text = messageText(m);
    // The characters around the mention may not be letters or digits: for "anna", "@Anna, look"
    // matches, but "@Annabel" and "joe@anna" don't.
    const IcuRegex mention(QStringLiteral("(?<![\\p{L}\\p{N}])@") + escaped + QStringLiteral("(?![\\p{L}\\p{N}])"),
                           IcuRegex::CaseInsensitive);
    if (mention.search(text))
        return true;
    const IcuRegex opening(QStringLiteral("(?:^|[\\n.!?:;])\\s*") + capitalised + QStringLiteral("\\s*,"));
    if (opening.search(text))
        return true;
    // Case is ignored for the greeting word but not for the name: "HEY Anna" matches, "hey anna"
    // and "Hi Annabel" don't.
    const IcuRegex greeting(QStringLiteral("(?i:\\b(?:hi|hey|hello|dear))\\s+") + capitalised +
                            QStringLiteral("(?![\\p{L}\\p{N}])"));
    return greeting.search(text);
}

AutomatedVerdict automatedVerdict(const EmailMessage& m, const TextSet& ownAddresses, const QString& userFirstName,
                                  bool keepListMail, bool skipFooterTest) {
    const auto no = [](const char* reason) { return AutomatedVerdict{false, QString::fromUtf8(reason)}; };
    const QString sender = lowercased(m.from.email);
    // The sender is lowercased but the set is not, so `ownAddresses` must already hold lowercase
    // addresses.
    if (ownAddresses.contains(sender))
        return no("from you");
    for (const QString& label : m.labelIds)
        if (isOneOf(label, {u"CATEGORY_PROMOTIONS", u"CATEGORY_SOCIAL", u"SPAM", u"TRASH"}))
            return no("Gmail category");
    if (m.isCalendarInvite)
        return no("calendar invitation");
    // "no" is the header's value for mail a person sent; a different value counts as automatic.
    if (const std::optional<QString> auto_ = m.header(QStringLiteral("auto-submitted")); auto_ && lowercased(*auto_) != u"no")
        return no("automated");
    const QList<QStringView> segments = QStringView(sender).split(u'@', Qt::SkipEmptyParts);
    const QString local = segments.isEmpty() ? sender : segments.front().toString();
    if (isOneOf(local, {u"noreply", u"no-reply", u"no_reply", u"donotreply", u"do-not-reply", u"do_not_reply",
                        u"notifications", u"notification", u"mailer-daemon", u"postmaster", u"bounce", u"bounces"}))
        return no("automated sender");
    if (const std::optional<QString> replyTo = m.header(QStringLiteral("reply-to"))) {
        // The header may list several addresses, and one no-reply address among them is enough to
        // reject the message.
        if (const std::optional<AddressHeaderParse> parsed = parseAddressHeader(*replyTo); parsed && parsed->list())
            for (const EmailAddress& a : *parsed->list())
                if (isNoReplyAddress(a.email))
                    return no("no-reply address");
    }
    if (m.replyTo && isNoReplyAddress(m.replyTo->email))
        return no("no-reply address");
    if (keepListMail)
        return {};
    // This must come before the header tests, which would reject the very group mail it is meant
    // to keep. It also skips the footer test.
    if (namesUserInGroupMail(m, userFirstName, ownAddresses))
        return {};
    if (m.headers.contains(QStringLiteral("list-unsubscribe")) || m.headers.contains(QStringLiteral("list-id")))
        return no("mailing list");
    if (const std::optional<QString> precedence = m.header(QStringLiteral("precedence"));
        precedence && isOneOf(lowercased(*precedence), {u"bulk", u"list", u"junk"}))
        return no("bulk mail");
    // Priority senders escape the footer test alone; the list and bulk headers above have already
    // been applied to them.
    if (skipFooterTest)
        return {};
    if (hasUnsubscribeFooter(m))
        return no("unsubscribe footer");
    return {};
}

} // namespace brx
