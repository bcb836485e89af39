/*
 * Gives a QML engine a network access manager that passes "file" and "qrc" requests on to Qt and
 * answers the others with a reply that has already failed. The engine gets its managers from one
 * shared factory, and the check sits in createRequest, which each manager's requests go through.
 */
#include "ui/LocalOnlyNetwork.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QTimer>

namespace brx::shell {

namespace {

Q_LOGGING_CATEGORY(lcViews, "brenvix.views")

// A reply that fails at once with "access denied", having sent nothing.
class RefusedReply : public QNetworkReply {
  public:
    RefusedReply(QNetworkAccessManager::Operation op, const QNetworkRequest& request, QObject* parent)
        : QNetworkReply(parent) {
        setRequest(request);
        setUrl(request.url());
        setOperation(op);
        open(QIODevice::ReadOnly);
        setError(ContentAccessDenied, QStringLiteral("Views load nothing from the network"));
        setFinished(true);
        // The caller gets the reply only after this constructor returns, so signals sent from here
        // would reach no one; the zero timer sends them from the event loop, and not at all if the
        // reply is deleted first.
        QTimer::singleShot(0, this, [this] {
            emit errorOccurred(ContentAccessDenied);
            emit finished();
        });
    }
    void abort() override {}
    qint64 bytesAvailable() const override { return 0; }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
};

class LocalOnlyAccess : public QNetworkAccessManager {
  public:
    using QNetworkAccessManager::QNetworkAccessManager;

  protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) override {
        const QString scheme = request.url().scheme();
        // An address with no scheme is refused too.
        if (scheme == QLatin1String("file") || scheme == QLatin1String("qrc"))
            return QNetworkAccessManager::createRequest(op, request, data);
        qCInfo(lcViews) << "a view asked for a network address; refused";
        return new RefusedReply(op, request, this);
    }
};

class LocalOnlyFactory : public QQmlNetworkAccessManagerFactory {
  public:
    QNetworkAccessManager* create(QObject* parent) override {
        auto* access = new LocalOnlyAccess(parent);
        // A redirect is handed back to the requester as the answer instead of being followed.
        access->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        return access;
    }
};

} // namespace

void restrictToLocalFiles(QQmlEngine& engine) {
    // The engine asks the factory from its loader threads: one for the run.
    static LocalOnlyFactory factory;
    engine.setNetworkAccessManagerFactory(&factory);
}

} // namespace brx::shell
