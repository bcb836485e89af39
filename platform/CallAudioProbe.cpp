// The call watch over the sound server's recording streams.

#include "platform/CallAudioProbe.h"

#include "platform/MicrophoneSources.h"

#include <QLoggingCategory>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcCallWatch, "brenvix.calls")

} // namespace

// Built on the first call and kept for the program's life, so the reference stays valid and may be
// used from any thread.
const std::vector<QString>& CallWatch::callApps() {
    static const std::vector<QString> apps{
        QStringLiteral("us.zoom.xos"),
        QStringLiteral("com.microsoft.teams2"),
        QStringLiteral("com.microsoft.teams"),
        QStringLiteral("com.tinyspeck.slackmacgap"),
        QStringLiteral("com.apple.FaceTime"),
        QStringLiteral("com.hnc.Discord"),
        QStringLiteral("com.cisco.webexmeetingsapp"),
        QStringLiteral("Cisco-Systems.Spark"),
        QStringLiteral("com.apple.Safari"),
        QStringLiteral("com.apple.WebKit.GPU"),
        QStringLiteral("com.google.Chrome"),
        QStringLiteral("company.thebrowser.Browser"),
        QStringLiteral("com.brave.Browser"),
        QStringLiteral("com.microsoft.edgemac"),
        // This system's call clients and browsers: their program names, then
        // their flatpak ids.
        QStringLiteral("zoom"),
        QStringLiteral("ZoomWebviewHost"),
        QStringLiteral("teams-for-linux"),
        QStringLiteral("slack"),
        QStringLiteral("Discord"),
        QStringLiteral("chrome"),
        QStringLiteral("chromium"),
        QStringLiteral("brave"),
        QStringLiteral("msedge"),
        QStringLiteral("firefox"),
        QStringLiteral("firefox-esr"),
        QStringLiteral("us.zoom.Zoom"),
        QStringLiteral("com.github.IsmaelMartinez.teams_for_linux"),
        QStringLiteral("com.slack.Slack"),
        QStringLiteral("com.discordapp.Discord"),
        QStringLiteral("org.chromium.Chromium"),
        QStringLiteral("com.microsoft.Edge"),
        QStringLiteral("org.mozilla.firefox"),
    };
    return apps;
}

// The dot keeps longer names apart: "com.google.Chrome.helper" matches "com.google.Chrome", but
// "chromedriver" doesn't match "chrome". The size test comes first so that at() stays in range.
bool CallWatch::isCallApp(const QString& id) {
    for (const QString& entry : callApps())
        if (id == entry || (id.size() > entry.size() && id.startsWith(entry) && id.at(entry.size()) == u'.'))
            return true;
    return false;
}

std::optional<QString> CallWatch::callAppAmong(const std::vector<RecordingStream>& streams, qint64 excludingPid) {
    for (const RecordingStream& stream : streams) {
        // A corked stream is paused, so it doesn't count as recording.
        if (stream.corked || stream.pid == excludingPid || stream.app.isEmpty())
            continue;
        if (isCallApp(stream.app))
            return stream.app;
        qCDebug(lcCallWatch) << "Brenvix: a recording program that is not a call app:" << stream.app;
    }
    return std::nullopt;
}

std::optional<QString> CallWatch::microphoneCallApp(qint64 excludingPid) {
    const std::optional<std::vector<RecordingStream>> streams = recordingStreams();
    // An unreadable stream list looks the same to update() as a poll that saw no call program.
    if (!streams)
        return std::nullopt;
    return callAppAmong(*streams, excludingPid);
}

// Advances only when polled. With "zoom" seen at 0, 2 and 4 s, `since` stays 0 and the call begins
// at 4. If it isn't seen again, the first poll at 29 s or later ends the call.
CallWatch::Outcome CallWatch::update(const std::optional<QString>& seen, Timestamp now) {
    if (seen) {
        lastHeard = now;
        if (seen != app) {
            const bool wasInCall = inCall;
            app = seen;
            since = now;
            // Another program during a call is reported as a new beginning at once, without an
            // `ended` before it. Outside a call the change just restarts the wait.
            if (wasInCall)
                return {Outcome::Kind::began, *seen};
            return {};
        }
        if (!inCall && since && now - *since >= kBeginAfter) {
            inCall = true;
            return {Outcome::Kind::began, *seen};
        }
        return {};
    }
    if (inCall) {
        // Shorter gaps leave `app` and `since` alone, so the same program coming back continues
        // the call silently.
        if (lastHeard && now - *lastHeard >= kEndAfter) {
            inCall = false;
            app.reset();
            since.reset();
            return {Outcome::Kind::ended, {}};
        }
        return {};
    }
    // Before a call has begun, a single poll without a sighting discards the run, so the opening
    // wait must be unbroken.
    app.reset();
    since.reset();
    return {};
}

} // namespace brx
