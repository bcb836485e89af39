/*
 * Judges from a display name and an address whether an organisation or an automated sender is
 * behind them. Names and addresses are lowercased before they meet the word lists here, so those
 * entries must be lower case. looksLikeOrganization keeps the name up to its first separator, then
 * decides by its last word or, for a shorter name, by the mailbox.
 */
#include "model/NameKinds.h"

#include "foundation/Text.h"
#include "model/EmailAddress.h"

namespace brx {

namespace {

QString localPart(QStringView address) {
    const QString lower = lowercased(address);
    const qsizetype at = lower.indexOf(u'@');
    // Without an "@" the result is empty, which matches no role mailbox.
    return at < 0 ? QString() : lower.left(at);
}

} // namespace

QStringList splitAtNameDelimiters(QStringView text, int maxSplits, bool omitEmpty) {
    QStringList parts;
    qsizetype start = 0;
    int splits = 0;
    for (qsizetype i = 0; i < text.size() && (maxSplits < 0 || splits < maxSplits); ++i) {
        const QChar c = text[i];
        if (c != u'(' && c != u'|' && c != QChar(0x00B7))
            continue;
        // A separator uses up a split even when its empty part is left out: "((a" with one split
        // and omitEmpty gives "(a".
        if (!omitEmpty || i > start)
            parts.append(text.mid(start, i - start).toString());
        start = i + 1;
        ++splits;
    }
    // Empty text gives one empty part, or an empty list with omitEmpty.
    if (!omitEmpty || start < text.size())
        parts.append(text.mid(start).toString());
    return parts;
}

bool isAutomatedAddress(QStringView address) {
    if (isNoReplyAddress(address))
        return true;
    const QString lower = lowercased(address);
    const qsizetype at = lower.indexOf(u'@');
    const QStringView local = at < 0 ? QStringView(lower) : QStringView(lower).left(at);
    return local.contains(u"notifications") || local.contains(u"mailer-daemon");
}

bool looksLikeOrganization(QStringView name, QStringView address) {
    const QString local = localPart(address);
    // "Acme Inc (Billing)" is judged as "acme inc"; a name that starts with a separator leaves no
    // words and falls through to the mailbox.
    const QStringList cut = splitAtNameDelimiters(lowercased(name), 1, false);
    const QStringList words = trimmedText(cut.isEmpty() ? QString() : cut.first()).split(u' ', Qt::SkipEmptyParts);
    if (words.size() >= 2) {
        const QString& last = words.last();
        // Tested with its full stop, before punctuation is trimmed, because a bare "co" is not in
        // the list.
        if (last == u"co.")
            return true;
        const QString bare =
            trimmedWhere(QStringView(last), [](char32_t c) { return QChar::isPunct(c); }).toString();
        static const QStringList orgWords{
            QStringLiteral("inc"),      QStringLiteral("llc"),      QStringLiteral("ltd"),     QStringLiteral("corp"),
            QStringLiteral("corporation"), QStringLiteral("company"), QStringLiteral("gmbh"),  QStringLiteral("team"),
            QStringLiteral("support"),  QStringLiteral("group"),    QStringLiteral("labs"),    QStringLiteral("studio"),
            QStringLiteral("agency"),   QStringLiteral("partners"), QStringLiteral("services")};
        // Two or more words settle it here: "Ann Lee" at an info mailbox is not an organisation.
        return orgWords.contains(bare);
    }
    static const QStringList roles{
        QStringLiteral("info"),    QStringLiteral("hello"),   QStringLiteral("hi"),      QStringLiteral("team"),
        QStringLiteral("support"), QStringLiteral("sales"),   QStringLiteral("contact"), QStringLiteral("admin"),
        QStringLiteral("office"),  QStringLiteral("billing"), QStringLiteral("help"),    QStringLiteral("hr"),
        QStringLiteral("careers"), QStringLiteral("jobs"),    QStringLiteral("accounts"), QStringLiteral("ops")};
    return roles.contains(local);
}

} // namespace brx
