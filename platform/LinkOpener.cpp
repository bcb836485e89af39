#include "platform/LinkOpener.h"

#include "foundation/Url.h"

#include <QLoggingCategory>
#include <QtGui/QDesktopServices>
#include <QtGui/QGuiApplication>

namespace brx {

namespace {
Q_LOGGING_CATEGORY(lcLinks, "brenvix.links")

// A mail link keeps only the fields a message is written from. Mail programs
// also honour fields such as "attach" or "attachment" with a local file, so a
// link taken from mail could make the user send one of their files.
QUrl withMailFieldsOnly(QUrl url) {
    static const QStringList kept = {
        QStringLiteral("to"), QStringLiteral("cc"), QStringLiteral("bcc"), QStringLiteral("subject"),
        QStringLiteral("body"),
    };
    QStringList fields;
    for (const QString& field : url.query(QUrl::FullyEncoded).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        // Field names are matched in any case and with their escapes read.
        const QString name = QUrl::fromPercentEncoding(field.section(QLatin1Char('='), 0, 0).toUtf8());
        if (kept.contains(name, Qt::CaseInsensitive))
            fields.push_back(field);
        else
            qCWarning(lcLinks) << "dropped a mail link field" << name.left(32);
    }
    url.setQuery(fields.isEmpty() ? QString() : fields.join(QLatin1Char('&')), QUrl::StrictMode);
    url.setFragment(QString());
    return url;
}
} // namespace

bool isOpenableLink(const QUrl& url) {
    if (!url.isValid() || url.isRelative())
        return false;
    static const QStringList allowed = {
        QStringLiteral("https"),     QStringLiteral("http"),  QStringLiteral("mailto"),
        QStringLiteral("brenvix"),   QStringLiteral("claude-cli"), QStringLiteral("codex"),
        QStringLiteral("cursor"),    QStringLiteral("grokbot"),
    };
    // QUrl keeps schemes lower-cased already; compare exactly.
    return allowed.contains(url.scheme());
}

LinkHandler& linkHandler() {
    static LinkHandler handler = [](const QUrl& url) {
        // The desktop services need the GUI application (the tray app has one).
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return false;
        return QDesktopServices::openUrl(url);
    };
    return handler;
}

bool openLink(const Url& url) {
    const QUrl parsed(url.text, QUrl::StrictMode);
    if (!isOpenableLink(parsed)) {
        qCWarning(lcLinks) << "refused to open a link with scheme" << parsed.scheme().left(32);
        return false;
    }
    const QUrl target = parsed.scheme() == QLatin1String("mailto") ? withMailFieldsOnly(parsed) : parsed;
    return linkHandler() && linkHandler()(target);
}

bool openOwnFile(const QString& path) {
    return linkHandler() && linkHandler()(QUrl::fromLocalFile(path));
}

} // namespace brx
