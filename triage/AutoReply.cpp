/*
 * Looks for signs that a program wrote the mail, from headers that state it outright down to the
 * wording of the subject, and answers true at the first hit, so a later test runs only when the
 * earlier ones found nothing.
 */
#include "triage/AutoReply.h"

#include "foundation/Text.h"

namespace brx {

bool triage::isAutoReply(const EmailMessage& message) {
    // A missing header falls through to the next tests, as does "No" in any case; a value such as
    // "auto-replied" ends here.
    if (const std::optional<QString> submitted = message.header(QStringLiteral("auto-submitted"));
        submitted && lowercased(*submitted) != u"no")
        return true;
    // Being present is enough for these three; their values are not read.
    for (const char* name : {"x-autoreply", "x-autorespond", "x-auto-response-suppress"})
        if (message.header(QString::fromLatin1(name)))
            return true;
    if (const std::optional<QString> precedence = message.header(QStringLiteral("precedence"))) {
        const QString value = lowercased(*precedence);
        if (value == u"auto_reply" || value == u"bulk" || value == u"junk")
            return true;
    }
    // Entries must be in lower case, since they are compared with the lowercased subject.
    static const QStringList openings{
        QStringLiteral("automatic reply"),      QStringLiteral("auto-reply"),
        QStringLiteral("auto reply"),           QStringLiteral("autoreply"),
        QStringLiteral("out of office"),        QStringLiteral("out of the office"),
        QStringLiteral("ooo:"),                 QStringLiteral("away:"),
        QStringLiteral("abwesenheitsnotiz"),    QStringLiteral("automatische antwort"),
        QStringLiteral("automatisch antwoord"), QStringLiteral("automatiskt svar"),
        QStringLiteral("automatisk svar"),      QString::fromUtf8("réponse automatique"),
        QString::fromUtf8("respuesta automática"), QStringLiteral("risposta automatica"),
        QString::fromUtf8("resposta automática"),  QString::fromUtf8("自動応答"),
        QString::fromUtf8("自动回复"),          QString::fromUtf8("자동 응답"),
    };
    const QString subject = lowercased(message.subject);
    // Only the start counts: "Automatic reply: Budget" matches, "Re: Automatic reply" does not.
    for (const QString& opening : openings)
        if (subject.startsWith(opening))
            return true;
    return false;
}

} // namespace brx
