#pragma once

// The Advanced tab's preview of the service reading the user's Gmail: a
// "Connect…" row that opens Google's consent page for the service, a line of
// what the last connect or disconnect said, and one row per mailbox the
// service reads, each with "Disconnect". Shown only while the user default
// "BrenvixServerReading" is set. While the tab is shown the list is fetched
// again 10 seconds after a list came back and 60 seconds after a failure, on
// the model's clock; closing the tab cancels the wait. Each fetch has a
// number, and an answer older than the one shown is dropped, so a slow fetch
// never brings back a row a disconnect removed.

#include "foundation/Clock.h"
#include "service/ServerInbox.h"
#include "service/ServerReadingRows.h"
#include "windows/SettingsView.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {

// The waits of the watch: after a list, after a failure.
inline constexpr double kInboxesAgainSeconds = 10;
inline constexpr double kInboxesRetrySeconds = 60;

class ServerReadingSection : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SettingsView* view READ view WRITE setView NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString header READ header CONSTANT)
    Q_PROPERTY(QString headerHelp READ headerHelp CONSTANT)
    Q_PROPERTY(QString connectLabel READ connectLabel CONSTANT)
    Q_PROPERTY(QString connectTitle READ connectTitle CONSTANT)
    Q_PROPERTY(QString connectHelp READ connectHelp CONSTANT)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString disconnectTitle READ disconnectTitle CONSTANT)
    Q_PROPERTY(ServerReadingRows* inboxes READ inboxes CONSTANT)
    Q_PROPERTY(int gap READ gap CONSTANT)

  public:
    explicit ServerReadingSection(QObject* parent = nullptr);
    // Going away ends the watch.
    ~ServerReadingSection() override;

    SettingsView* view() const { return view_; }
    void setView(SettingsView* view);
    // For the tests and the gallery: the model, without a settings window.
    void setModel(AppModel& model);

    // The user default "BrenvixServerReading".
    bool shown() const;
    QString header() const { return QStringLiteral("Server reading (preview)"); }
    QString headerHelp() const;
    QString connectLabel() const { return QStringLiteral("Read on Brenvix's server too"); }
    QString connectTitle() const { return QStringLiteral("Connect\u2026"); }
    QString connectHelp() const;
    QString message() const { return message_.value_or(QString()); }
    QString disconnectTitle() const { return QStringLiteral("Disconnect"); }
    ServerReadingRows* inboxes() const { return rows_; }
    int gap() const { return 8; }
    bool connecting() const { return connecting_; }
    // Where the list comes from: the service (service::serverInboxes) unless
    // the gallery gives its own.
    using Fetcher =
        std::function<QCoro::Task<std::optional<std::vector<BrenvixServer::ServerInbox>>>(AppModel&)>;
    void setFetcher(Fetcher fetcher) { fetcher_ = std::move(fetcher); }
    bool watching() const { return watch_.has_value(); }

    // "Connect…": one request at a time.
    Q_INVOKABLE void startConnecting();
    // A row's "Disconnect", by its address.
    Q_INVOKABLE void disconnectInbox(const QString& address);
    // The tab appeared: the watch starts when the section is shown.
    Q_INVOKABLE void startWatching();
    // The tab went away: the watch ends, and no answer still coming is shown.
    Q_INVOKABLE void stopWatching();

  signals:
    void changed();

  private:
    QCoro::Task<> watch(CancelToken token);
    // Fetches the list once and shows it unless a later fetch was shown.
    QCoro::Task<bool> fetch();

    SettingsView* view_ = nullptr;
    QPointer<AppModel> model_;
    ServerReadingRows* rows_;
    std::optional<QString> message_;
    bool connecting_ = false;
    std::optional<CancelToken> watch_;
    Fetcher fetcher_;
    quint64 fetchesStarted_ = 0;
    quint64 fetchShown_ = 0;
};

} // namespace brx::windows
