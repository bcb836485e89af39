/*
 * Describes this computer for a sign-in to the service. thisMac gathers the host name, the app's
 * version and the system's version, make brings the name and the system version into the form that
 * is sent, and jsonObject turns the result into the device member of the request. The helpers fall
 * back to fixed text, so a missing name or a version that is not a number still gives a complete
 * description.
 */
#include "service/BrenvixDevice.h"

#include "service/BundleValues.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QSysInfo>
#include <QTextBoundaryFinder>

namespace brx {

namespace {

constexpr int kMostNameCharacters = 100;

QString deviceName(const QString& computerName) {
    const QString trimmed = computerName.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("computer");
    // Counted in graphemes, not UTF-16 units, so the cut does not split an emoji or part a letter
    // from its accent. position() is then the end of the hundredth character; a name of exactly
    // 100 comes back whole.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, trimmed);
    int count = 0;
    while (graphemes.toNextBoundary() != -1) {
        if (++count == kMostNameCharacters)
            return trimmed.left(graphemes.position());
    }
    return trimmed;
}

// "15.3.1" → "15.3"; a version of one number gets ".0".
QString majorMinor(const QString& version) {
    // "12" becomes "12.0" and "15.beta" becomes "15.0"; text without a leading number, such as
    // "unknown", becomes "0.0".
    const QStringList parts = version.trimmed().split(QLatin1Char('.'));
    bool ok = false;
    const int major = parts.value(0).toInt(&ok);
    if (!ok)
        return QStringLiteral("0.0");
    const int minor = parts.size() > 1 ? parts[1].toInt(&ok) : 0;
    return QString::number(major) + QLatin1Char('.') + QString::number(ok ? minor : 0);
}

// The running system's version: Debian's own point release when there is
// one ("12.8"), else the release the system names.
QString systemVersion() {
    QFile debian(QStringLiteral("/etc/debian_version"));
    if (debian.open(QIODevice::ReadOnly)) {
        const QString text = QString::fromUtf8(debian.read(64)).trimmed();
        // Debian's testing releases put a name such as "trixie/sid" in this file; that fails the
        // pattern, and the system's product version is used instead.
        static const QRegularExpression numbered(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
        if (numbered.match(text).hasMatch())
            return text;
    }
    return QSysInfo::productVersion();
}

} // namespace

BrenvixDevice BrenvixDevice::thisMac(const QString& id) {
    return make(id, QSysInfo::machineHostName(), infoString(QStringLiteral("CFBundleShortVersionString")),
                systemVersion());
}

BrenvixDevice BrenvixDevice::make(const QString& id, const QString& computerName,
                                  const std::optional<QString>& appVersion, const QString& systemVersion) {
    BrenvixDevice d;
    d.id = id;
    d.name = deviceName(computerName);
    d.appVersion = appVersion;
    d.osVersion = majorMinor(systemVersion);
    return d;
}

JSONValue BrenvixDevice::jsonObject() const {
    std::vector<JSONValue::Member> members = {
        {QStringLiteral("id"), JSONValue::string(id)},
        {QStringLiteral("name"), JSONValue::string(name)},
        {QStringLiteral("platform"), JSONValue::string(platform)},
        {QStringLiteral("osVersion"), JSONValue::string(osVersion)},
    };
    if (appVersion)
        members.push_back({QStringLiteral("appVersion"), JSONValue::string(*appVersion)});
    return JSONValue::object(std::move(members));
}

} // namespace brx
