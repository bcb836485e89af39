#pragma once

// The app's side of updating itself. This platform has no software-update
// framework (the package manager updates the app), so the updater is a null
// one: it can never check, the menu offers no "Check for Updates…" item, and
// no version ever becomes ready. The announcing and clearing of a version
// found in the background stay here for an updater that reports one.

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace brx {

class Notifier;

// What updates the app: says whether a check can start now and starts one
// with its own window.
class Updater {
  public:
    virtual ~Updater() = default;
    // There is an updater at all (the null one is none).
    virtual bool isAvailable() const { return true; }
    virtual bool canCheckForUpdates() const = 0;
    virtual void checkForUpdates() = 0;
};

// No updater on this platform: nothing can be checked.
class NullUpdater final : public Updater {
  public:
    bool isAvailable() const override { return false; }
    bool canCheckForUpdates() const override { return false; }
    void checkForUpdates() override {}
};

class AppUpdater : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)
    Q_PROPERTY(QString readyVersion READ readyVersionText NOTIFY readyVersionChanged)

  public:
    // The identifier of the ready notice, and its card id.
    static inline const char* const kNoticeID = "brenvix-update";

    // With the null updater.
    AppUpdater();
    explicit AppUpdater(std::unique_ptr<Updater> updater);
    ~AppUpdater() override;

    // The one of the process, made on first use.
    static AppUpdater& shared();

    // An updater stands behind this one (not the null one).
    bool hasController() const { return updater_->isAvailable(); }
    bool canCheckForUpdates() const { return updater_->canCheckForUpdates(); }
    // Starts a check the user asked for, with the updater's own window;
    // without an updater nothing happens.
    void checkForUpdates() {
        if (hasController())
            updater_->checkForUpdates();
    }

    // The version found in the background and announced; none otherwise.
    const std::optional<QString>& readyVersion() const { return readyVersion_; }
    QString readyVersionText() const { return readyVersion_.value_or(QString()); }

    // The model's notifier, set by its start; until then nothing is posted
    // or removed.
    void setNotifier(std::weak_ptr<Notifier> notifier) { notifier_ = std::move(notifier); }

    // For tests and the gallery (no updater of this platform reports a
    // version): the updater is about to handle the update `displayVersion`.
    // Unless it shows the update itself or the user started the check, the
    // version becomes ready and the ready notice is posted.
    void announceReady(bool updaterShowsIt, bool userStarted, const QString& displayVersion);
    // The user attended to the update, or the session ended: nothing is ready
    // and the notice goes (for tests, as above).
    void clearReady();

    // "<version> (<build>)", "?" for either that is unknown.
    static QString versionText(const std::optional<QString>& version, const std::optional<QString>& build);
    // This build's version text.
    static QString versionText();

  signals:
    void canCheckForUpdatesChanged();
    void readyVersionChanged();

  private:
    void setReadyVersion(std::optional<QString> version);

    std::unique_ptr<Updater> updater_;
    std::optional<QString> readyVersion_;
    std::weak_ptr<Notifier> notifier_;
};

} // namespace brx
