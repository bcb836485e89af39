#pragma once

// System-wide hot keys through the desktop portal's global shortcuts
// (org.freedesktop.portal.GlobalShortcuts), where a Wayland desktop offers
// them. The app asks the portal to bind its shortcuts, each with an id, a
// description and the keys it would like (the desktop may let the user pick
// others, or refuse); the portal then reports each press (Activated) and
// release (Deactivated) of a bound shortcut. The binding answer comes later:
// `onBound` tells which ids the desktop bound.
//
// Every call to the portal is asynchronous but the first, which asks, with a
// time limit, whether the portal is there and offers global shortcuts.

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <set>

class QDBusConnection;

namespace brx {

class PortalHotKeys : public QObject {
    Q_OBJECT

  public:
    // The shortcut `id` went down (true) or came up (false).
    using Handler = std::function<void(int id, bool pressed)>;

    // The portal on the bus of the connection named `connectionName` (the
    // session bus when empty) when it offers global shortcuts; none
    // otherwise (also when it does not answer within `timeoutMs`).
    static std::unique_ptr<PortalHotKeys> connect(Handler handler, const QString& connectionName = {},
                                                  int timeoutMs = 1000);
    ~PortalHotKeys() override;

    // Asks for `id`, described as `description`, on Ctrl+Alt+`key` (an X key
    // name: "space", "n"). The shortcuts asked for in one turn of the event
    // loop are bound together.
    void bind(int id, const QString& key, const QString& description);
    // Lets go of `id`: its presses are ignored from now on.
    void unbind(int id);
    // The ids the desktop bound at the last answer.
    const std::set<int>& bound() const { return bound_; }

    // Called with the bound ids after each answer of the portal.
    std::function<void(const std::set<int>& bound)> onBound;

  private slots:
    void sessionCreated(uint response, const QVariantMap& results);
    void shortcutsBound(uint response, const QVariantMap& results);

  private:
    struct Wanted {
        QString key;
        QString description;
    };

    PortalHotKeys(Handler handler, QString connectionName);
    QDBusConnection bus() const;
    // A request with a new handle token; `slot` hears its answer.
    QString newToken();
    bool watchResponse(const QString& token, const char* slot);
    void createSession();
    void bindSoon();
    void bindNow();
    // A press or release the portal reported for `session`.
    void report(const QString& session, const QString& shortcut, bool pressed);

    Handler handler_;
    QString connection_;
    QString session_;
    bool creating_ = false;
    bool bindPending_ = false;
    int tokens_ = 0;
    std::map<int, Wanted> wanted_;
    std::set<int> bound_;
};

} // namespace brx
