/*
 * Works out the user's drawing preferences from two sources and signals when the result changes.
 * The constructor opens two GSettings watches, computes a first result from them, then asks the
 * settings portal for each key in a table without waiting. Portal answers and change signals both
 * pass through take(), which stores the value in a map and calls refresh(), and the GSettings
 * watches call refresh() directly. refresh() recomputes everything from the map and the watches,
 * so the order in which answers arrive does not affect the final result.
 */
#include "platform/DesktopAppearance.h"

#include "platform/GSettingsWatch.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <cmath>
#include <map>
#include <optional>

namespace brx {

namespace {

// The info threshold keeps this category's debug messages off by default, so a desktop without a
// portal logs nothing for each missing key.
Q_LOGGING_CATEGORY(lcAppearance, "brenvix.appearance", QtInfoMsg)

const QString kSettingsPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kSettingsPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettingsPortalInterface = QStringLiteral("org.freedesktop.portal.Settings");

const QString kAppearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kGnomeInterfaceNamespace = QStringLiteral("org.gnome.desktop.interface");
const QString kGnomeA11yNamespace = QStringLiteral("org.gnome.desktop.a11y.interface");
const QString kColorSchemeKey = QStringLiteral("color-scheme");
const QString kContrastKey = QStringLiteral("contrast");
const QString kHighContrastKey = QStringLiteral("high-contrast");
const QString kAnimationsKey = QStringLiteral("enable-animations");
const QString kReducedMotionKey = QStringLiteral("reduced-motion");
const QString kTextScalingKey = QStringLiteral("text-scaling-factor");

// A scaling factor as the desktop gives it; the usual size for anything
// that is not a sensible positive number.
double textScalingOf(std::optional<double> factor) {
    // NaN would slip past the `<= 0` comparison, which is false for it, so the finite check has to
    // be there too. There is no upper limit: 3 stays 3, while 0, -1 and infinity give 1.
    if (!factor || !std::isfinite(*factor) || *factor <= 0)
        return 1;
    return *factor;
}

// A portal answer is wrapped in one variant by ReadOne and in two by Read.
QVariant unwrappedPortalValue(QVariant v) {
    // The loop removes however many wrappers there are, so a value from SettingChanged, already
    // taken out of its variant, passes through as it is.
    while (v.metaType() == QMetaType::fromType<QDBusVariant>())
        v = v.value<QDBusVariant>().variant();
    return v;
}

// The portal's keys asked at start, and followed.
struct PortalSettingKey {
    // Both refer to the constants above, which last as long as the table does.
    const QString& nameSpace;
    const QString& key;
};
const PortalSettingKey kPortalSettingKeys[] = {
    {kAppearanceNamespace, kColorSchemeKey},
    {kAppearanceNamespace, kContrastKey},
    {kGnomeInterfaceNamespace, kColorSchemeKey},
    {kGnomeA11yNamespace, kHighContrastKey},
    {kGnomeInterfaceNamespace, kAnimationsKey},
    {kAppearanceNamespace, kReducedMotionKey},
    {kGnomeInterfaceNamespace, kTextScalingKey},
};

// How long the portal may take to answer (it may be started on demand).
constexpr int kSettingsPortalTimeoutMs = 5000;

} // namespace

void FixedAppearance::set(AppearanceSettings settings) {
    if (settings == settings_)
        return;
    settings_ = settings;
    emit changed();
}

// The inputs of compute() and its last result, kept together; an absent map entry is what sends
// compute() on to the next source.
struct DesktopAppearance::Impl {
    QDBusConnection bus;
    // The portal's answers by (namespace, key); absent until answered.
    std::map<std::pair<QString, QString>, QVariant> portal;
    std::unique_ptr<GSettingsWatch> interface;
    std::unique_ptr<GSettingsWatch> a11y;
    AppearanceSettings current;

    std::optional<QVariant> fromPortal(const QString& nameSpace, const QString& key) const {
        const auto it = portal.find({nameSpace, key});
        if (it == portal.end())
            return std::nullopt;
        return it->second;
    }

    AppearanceSettings compute() const {
        AppearanceSettings s;
        // The first source that has answered decides alone: a portal value of 0 gives light even
        // when GSettings says 'prefer-dark'.
        if (const auto scheme = fromPortal(kAppearanceNamespace, kColorSchemeKey))
            s.dark = scheme->toUInt() == 1;
        else if (const auto gnome = fromPortal(kGnomeInterfaceNamespace, kColorSchemeKey))
            s.dark = gnome->toString() == QLatin1String("prefer-dark");
        else
            s.dark = interface->text("color-scheme").value_or(QString()) == QLatin1String("prefer-dark");

        // The two contrast settings are combined with "or": contrast = 0 with high-contrast = true
        // still gives high contrast.
        bool contrast = false;
        if (const auto c = fromPortal(kAppearanceNamespace, kContrastKey))
            contrast = c->toUInt() == 1;
        if (const auto hc = fromPortal(kGnomeA11yNamespace, kHighContrastKey))
            contrast = contrast || hc->toBool();
        else
            contrast = contrast || a11y->boolean("high-contrast").value_or(false);
        s.highContrast = contrast;

        if (const auto animations = fromPortal(kGnomeInterfaceNamespace, kAnimationsKey))
            s.reduceMotion = !animations->toBool();
        else
            s.reduceMotion = !interface->boolean("enable-animations").value_or(true);
        // This can only add to the result: reduced-motion = 0 does not bring motion back when
        // animations are off.
        if (const auto reduced = fromPortal(kAppearanceNamespace, kReducedMotionKey))
            s.reduceMotion = s.reduceMotion || reduced->toUInt() == 1;

        if (const auto scaling = fromPortal(kGnomeInterfaceNamespace, kTextScalingKey)) {
            // A portal value that is no number gives 1 and does not fall back to GSettings.
            bool ok = false;
            const double factor = scaling->toDouble(&ok);
            s.textScaling = textScalingOf(ok ? std::optional<double>(factor) : std::nullopt);
        } else {
            s.textScaling = textScalingOf(interface->number("text-scaling-factor"));
        }
        return s;
    }
};

DesktopAppearance::DesktopAppearance(QObject* parent) : DesktopAppearance(QDBusConnection::sessionBus(), parent) {}

DesktopAppearance::DesktopAppearance(const QDBusConnection& bus, QObject* parent)
    : AppearanceSource(parent), d_(std::make_unique<Impl>(Impl{bus, {}, nullptr, nullptr, {}})) {
    // Both watches must exist before compute() runs, since it dereferences them without a check.
    d_->interface = std::make_unique<GSettingsWatch>("org.gnome.desktop.interface", [this] { refresh(); });
    d_->a11y = std::make_unique<GSettingsWatch>("org.gnome.desktop.a11y.interface", [this] { refresh(); });
    d_->current = d_->compute();
    // Without a bus the map stays empty, and the GSettings watches alone keep the settings
    // current.
    if (!d_->bus.isConnected())
        return;
    // The slot's argument type must be known by name before connecting.
    qRegisterMetaType<QDBusVariant>();
    d_->bus.connect(kSettingsPortalService, kSettingsPortalPath, kSettingsPortalInterface, QStringLiteral("SettingChanged"), this,
                    SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
    // Asked after the signal is connected, so that a change made while the answers are on their
    // way is still heard.
    for (const PortalSettingKey& k : kPortalSettingKeys)
        ask(k.nameSpace, k.key, true);
}

DesktopAppearance::~DesktopAppearance() = default;

AppearanceSettings DesktopAppearance::settings() const { return d_->current; }

void DesktopAppearance::ask(const QString& nameSpace, const QString& key, bool fallBackToRead) {
    // ReadOne is the portal's current method; older portals have only Read.
    QDBusMessage call = QDBusMessage::createMethodCall(kSettingsPortalService, kSettingsPortalPath, kSettingsPortalInterface,
                                                       fallBackToRead ? QStringLiteral("ReadOne")
                                                                      : QStringLiteral("Read"));
    call << nameSpace << key;
    // The watcher is a child of this object, and the connection below has it as context, so the
    // handler cannot run once the object is gone. The handler holds its own copies of the two
    // strings.
    auto* watcher = new QDBusPendingCallWatcher(d_->bus.asyncCall(call, kSettingsPortalTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, nameSpace, key, fallBackToRead] {
                watcher->deleteLater();
                const QDBusMessage reply = watcher->reply();
                if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
                    take(nameSpace, key, reply.arguments().constFirst());
                    return;
                }
                // Only an unknown method leads to a second try, and that one passes false, so a
                // key is asked at most twice.
                if (fallBackToRead && reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")) {
                    ask(nameSpace, key, false);
                    return;
                }
                // No portal, or it does not know the key: GSettings answers.
                qCDebug(lcAppearance) << "the settings portal gives no" << nameSpace << key << reply.errorName();
            });
}

void DesktopAppearance::take(const QString& nameSpace, const QString& key, const QVariant& value) {
    d_->portal[{nameSpace, key}] = unwrappedPortalValue(value);
    refresh();
}

// The portal announces settings of many kinds; those not in the table are dropped, as compute()
// reads none of them.
void DesktopAppearance::portalSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value) {
    for (const PortalSettingKey& k : kPortalSettingKeys)
        if (k.nameSpace == nameSpace && k.key == key)
            take(nameSpace, key, value.variant());
}

void DesktopAppearance::refresh() {
    const AppearanceSettings next = d_->compute();
    if (next == d_->current)
        return;
    // Stored before the signal, so that a slot calling settings() gets the new values. A repeated
    // color-scheme = 1 on an already dark desktop stops at the comparison above.
    d_->current = next;
    emit changed();
}

} // namespace brx
