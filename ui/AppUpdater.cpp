/*
 * Holds the version that is ready and the notice that announces it. announceReady() sets both and
 * clearReady() takes both back, each changing the version first and then reaching the notifier
 * only if it still exists. The notifier is held weakly, so this object does not keep it alive.
 */
#include "ui/AppUpdater.h"

#include "BuildConfig.h"
#include "ui/Notifier.h"

namespace brx {

AppUpdater::AppUpdater() : AppUpdater(std::make_unique<NullUpdater>()) {}
AppUpdater::AppUpdater(std::unique_ptr<Updater> updater) : updater_(std::move(updater)) {}
AppUpdater::~AppUpdater() = default;

AppUpdater& AppUpdater::shared() {
    // Lives until the process ends.
    static AppUpdater* const one = new AppUpdater();
    return *one;
}

void AppUpdater::setReadyVersion(std::optional<QString> version) {
    // Announcing the same version again emits no second signal.
    if (version == readyVersion_) return;
    readyVersion_ = std::move(version);
    emit readyVersionChanged();
}

void AppUpdater::announceReady(bool updaterShowsIt, bool userStarted, const QString& displayVersion) {
    if (updaterShowsIt || userStarted) return;
    setReadyVersion(displayVersion);
    const std::shared_ptr<Notifier> notifier = notifier_.lock();
    // The version stays ready even when no notice can be posted; a notifier set later does not
    // make up for it.
    if (!notifier) return;
    // Posted under the fixed id that clearReady() uses to remove it.
    notifier->post(QLatin1String(kNoticeID), {}, QStringLiteral("Brenvix %1 is ready").arg(displayVersion),
                   QStringLiteral("Click to see what's new and update. It takes a few seconds."),
                   Notifier::Weight::needsYou, std::nullopt, std::nullopt);
}

void AppUpdater::clearReady() {
    setReadyVersion(std::nullopt);
    if (const std::shared_ptr<Notifier> notifier = notifier_.lock())
        notifier->removeDelivered(QLatin1String(kNoticeID));
}

QString AppUpdater::versionText(const std::optional<QString>& version, const std::optional<QString>& build) {
    return QStringLiteral("%1 (%2)").arg(version.value_or(QStringLiteral("?")),
                                         build.value_or(QStringLiteral("?")));
}

// The missing build shows as a question mark: version 1.2.3 reads "1.2.3 (?)".
QString AppUpdater::versionText() {
    // The build carries one version and no separate build number.
    return versionText(QStringLiteral(BRENVIX_VERSION), std::nullopt);
}

} // namespace brx
