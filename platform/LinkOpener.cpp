#include "platform/LinkOpener.h"

#include "foundation/Url.h"

#include <QLoggingCategory>
#include <QProcess>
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
        // Only the app with windows hands links to the desktop; the
        // offscreen platform (tests, the gallery) has no desktop to take them.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ||
            QGuiApplication::platformName() == QLatin1String("offscreen"))
            return false;
        return openWithDesktop(url);
    };
    return handler;
}

LinkFailure& linkFailureHandler() {
    static LinkFailure failure;
    return failure;
}

QString linkFailureText(const QUrl& url) {
    if (!url.host().isEmpty())
        return QStringLiteral("Your desktop couldn't open the link to ") + url.host() + u'.';
    if (url.scheme() == QLatin1String("mailto"))
        return QStringLiteral("Your desktop couldn't open the mail link.");
    return QStringLiteral("Your desktop couldn't open the link.");
}

bool openWithDesktop(const QUrl& url, std::function<void(bool opened)> answered) {
    // Left without a parent, so that quitting the app does not end it (and
    // the browser it may have started); it goes once it has answered.
    auto* process = new QProcess;
    process->setProgram(QStringLiteral("xdg-open"));
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    const auto done = [process, url, answered = std::move(answered)](const char* failure) {
        if (failure) {
            qCWarning(lcLinks) << "the desktop could not open a link to" << url.host().left(64) << failure;
            if (const LinkFailure& tell = linkFailureHandler())
                tell(url);
        }
        if (answered)
            answered(!failure);
        process->deleteLater();
    };
    QObject::connect(process, &QProcess::finished, process, [done](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit)
            done("(xdg-open crashed)");
        else if (code != 0)
            done(code == 3 ? "(no program for it)" : "(xdg-open gave up)");
        else
            done(nullptr);
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [done](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            done("(no xdg-open)");
    });
    process->start();
    return true;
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

bool isAgentLink(const QUrl& url) {
    static const QStringList schemes = {
        QStringLiteral("claude-cli"),
        QStringLiteral("codex"),
        QStringLiteral("cursor"),
        QStringLiteral("grokbot"),
    };
    return url.isValid() && !url.isRelative() && schemes.contains(url.scheme());
}

bool isOpenableOutsideLink(const QUrl& url) { return isOpenableLink(url) && !isAgentLink(url); }

bool openOutsideLink(const Url& url) {
    if (isAgentLink(QUrl(url.text, QUrl::StrictMode))) {
        qCWarning(lcLinks) << "refused a coding agent's link that came from outside";
        return false;
    }
    return openLink(url);
}

bool openOwnFile(const QString& path) {
    return linkHandler() && linkHandler()(QUrl::fromLocalFile(path));
}

} // namespace brx
