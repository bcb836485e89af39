#include "platform/LinkOpener.h"

#include "foundation/Url.h"

#include <QLoggingCategory>
#include <QtGui/QDesktopServices>
#include <QtGui/QGuiApplication>

namespace brx {

namespace {
Q_LOGGING_CATEGORY(lcLinks, "brenvix.links")
}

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
    return linkHandler() && linkHandler()(parsed);
}

} // namespace brx
