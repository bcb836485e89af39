#pragma once

// This computer as the app describes it to the system's own service when it
// signs in.

#include "foundation/JSONValue.h"

#include <QString>
#include <optional>

namespace brx {

// `id`: the device id (this computer's "graphDevice"); `name`: the computer's
// name, trimmed and cut to 100 user-perceived characters, "Mac" when there
// is none; `appVersion`: the app's version, when known; `osVersion`: the
// system's major and minor version ("15.3"); `platform`: always "mac", the
// kind the service knows the app's devices by.
struct BrenvixDevice {
    QString id;
    QString name;
    std::optional<QString> appVersion;
    QString osVersion;
    QString platform = QStringLiteral("mac");

    friend bool operator==(const BrenvixDevice&, const BrenvixDevice&) = default;

    // This computer, with the device id `id`: its name, the build's version
    // and the running system's version, read each time.
    static BrenvixDevice thisMac(const QString& id);
    // The device from the raw values, each put in its form.
    static BrenvixDevice make(const QString& id, const QString& computerName, const std::optional<QString>& appVersion,
                              const QString& systemVersion);

    // The "device" member of a sign-in: "id", "name", "platform" and
    // "osVersion", and "appVersion" only when there is one (never null).
    JSONValue jsonObject() const;
};

} // namespace brx
