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
#include "model/ModelParts.h"
#include "service/ServerDifference.h"
#include "service/ServerInbox.h"
#include "service/ServerReadingRows.h"
#include "windows/SettingsView.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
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
    // The mailboxes whose week has cards only one side made: their rows
    // offer "Differences…", which opens the sheet of those cards.
    Q_PROPERTY(QStringList differencesOffered READ differencesOffered NOTIFY changed)
    Q_PROPERTY(QString differencesTitle READ differencesTitle CONSTANT)
    Q_PROPERTY(QString differencesHelp READ differencesHelp CONSTANT)
    Q_PROPERTY(bool differencesOpen READ differencesOpen NOTIFY differencesChanged)
    Q_PROPERTY(QString differencesAddress READ differencesAddress NOTIFY differencesChanged)
    // The sentence in place of the list (no answer, or no differences);
    // empty while there are rows.
    Q_PROPERTY(QString differencesNote READ differencesNote NOTIFY differencesChanged)
    // {title, detail, threadId, gmailShown} per card.
    Q_PROPERTY(QVariantList differences READ differences NOTIFY differencesChanged)
    Q_PROPERTY(QString openInGmailTitle READ openInGmailTitle CONSTANT)
    Q_PROPERTY(QString doneTitle READ doneTitle CONSTANT)
    Q_PROPERTY(int sheetWidth READ sheetWidth CONSTANT)
    Q_PROPERTY(int sheetPadding READ sheetPadding CONSTANT)
    Q_PROPERTY(int sheetListHeight READ sheetListHeight CONSTANT)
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
    QStringList differencesOffered() const { return offered_; }
    QString differencesTitle() const { return QStringLiteral("Differences\u2026"); }
    QString differencesHelp() const { return QStringLiteral("The cards only the server or only this computer made this week"); }
    bool differencesOpen() const { return shownDifferences_.has_value(); }
    QString differencesAddress() const { return shownDifferences_ ? shownDifferences_->address : QString(); }
    QString differencesNote() const;
    QVariantList differences() const;
    QString openInGmailTitle() const { return QStringLiteral("Open in Gmail"); }
    QString doneTitle() const { return QStringLiteral("Done"); }
    int sheetWidth() const { return 520; }
    int sheetPadding() const { return 20; }
    int sheetListHeight() const { return 260; }
    bool connecting() const { return connecting_; }
    // Where the list comes from: the service (service::serverInboxes) unless
    // another is given (for tests and the gallery).
    using Fetcher =
        std::function<QCoro::Task<std::optional<std::vector<BrenvixServer::ServerInbox>>>(AppModel&)>;
    void setFetcher(Fetcher fetcher) { fetcher_ = std::move(fetcher); }
    bool watching() const { return watch_.has_value(); }
    // Where a mailbox's differences come from (the service unless another is
    // given, for tests and the gallery).
    using DifferencesFetcher = std::function<QCoro::Task<std::optional<std::vector<service::ServerDifferenceRow>>>(
        AppModel&, QString address)>;
    void setDifferencesFetcher(DifferencesFetcher fetcher) { differencesFetcher_ = std::move(fetcher); }

    // "Connect…": one request at a time.
    Q_INVOKABLE void startConnecting();
    // A row's "Disconnect", by its address.
    Q_INVOKABLE void disconnectInbox(const QString& address);
    // The tab appeared: the watch starts when the section is shown.
    Q_INVOKABLE void startWatching();
    // The tab went away: the watch ends, and no answer still coming is shown.
    Q_INVOKABLE void stopWatching();
    // "Differences…" of the mailbox `address`: the sheet opens once the
    // service answered (or failed to).
    Q_INVOKABLE void showDifferences(const QString& address);
    Q_INVOKABLE void closeDifferences();
    // "Open in Gmail" of the sheet's row `index`.
    Q_INVOKABLE void openInGmail(int index);

  signals:
    void changed();
    void differencesChanged();

  private:
    QCoro::Task<> watch(CancelToken token);
    // Fetches the list once and shows it unless a later fetch was shown.
    QCoro::Task<bool> fetch();

    SettingsView* view_ = nullptr;
    ModelPointer model_;
    ServerReadingRows* rows_;
    std::optional<QString> message_;
    bool connecting_ = false;
    std::optional<CancelToken> watch_;
    Fetcher fetcher_;
    quint64 fetchesStarted_ = 0;
    quint64 fetchShown_ = 0;
    QStringList offered_;
    struct ShownDifferences {
        QString address;
        std::optional<std::vector<service::ServerDifferenceRow>> rows;
    };
    std::optional<ShownDifferences> shownDifferences_;
    DifferencesFetcher differencesFetcher_;
};

} // namespace brx::windows
