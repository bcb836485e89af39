#pragma once

// What the simple look's item pane shows with no item to show: the beach
// scene of a cleared list filling the pane, with, at its bottom, "All
// clear" when the list is simply empty, nothing while the first inbox read
// runs, and "Connect an account" when nothing is connected yet.
//   AllClear { clear: <AllClearModel> }   // windows/qml/AllClear.qml

#include "foundation/Timestamp.h"
#include "ui/BeachScene.h"
#include "ui/Shells.h"
#include "ui/ShoreKit.h"

#include <QDateTime>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
}

namespace brx::windows {

enum class AllClearState { clear, reading, nothingConnected };

// The pane's state: nothing connected (demo mode off); else reading while a
// Google account's first inbox read runs; else clear.
AllClearState allClearState(const AppModel& model);

// The scene as drawn: the time to the whole minute, today's shells (only
// when clear), the number of items closed today, the season, and what
// stands above the beach (the sky unless the list counts as clear now; then
// the sand with a shell, the sea without).
struct AllClearScene {
    Timestamp now;
    std::vector<Shell> shells;
    int closedToday = 0;
    std::optional<Season> season;
    SandpiperBeach::Above above = SandpiperBeach::Above::sky;
};
AllClearScene allClearScene(AppModel& model, AllClearState state);

class AllClearModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the item pane")

    // "clear", "reading" or "nothingConnected".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(bool clear READ clear NOTIFY changed)
    Q_PROPERTY(QDateTime now READ now NOTIFY changed)
    Q_PROPERTY(QVariantList shells READ shells NOTIFY changed)
    Q_PROPERTY(int closedToday READ closedToday NOTIFY changed)
    Q_PROPERTY(int season READ season NOTIFY changed)
    Q_PROPERTY(int above READ above NOTIFY changed)
    Q_PROPERTY(QString clearLabel READ clearLabel CONSTANT)
    Q_PROPERTY(QString connectTitle READ connectTitle CONSTANT)
    Q_PROPERTY(QString connectHelp READ connectHelp CONSTANT)
    Q_PROPERTY(double bottomGap READ bottomGap CONSTANT)

  public:
    // `openAccounts` brings the user to the accounts tab of the settings.
    AllClearModel(AppModel& model, std::function<void()> openAccounts, QObject* parent = nullptr);

    QString state() const;
    bool clear() const { return state_ == AllClearState::clear; }
    QDateTime now() const;
    QVariantList shells() const;
    int closedToday() const { return scene_.closedToday; }
    int season() const { return scene_.season ? int(*scene_.season) : -1; }
    int above() const { return int(scene_.above); }
    static QString clearLabel() { return QStringLiteral("All clear"); }
    static QString connectTitle() { return QStringLiteral("Connect an account"); }
    static QString connectHelp() { return QStringLiteral("Open Settings to connect Gmail, Slack or a coding agent"); }
    static double bottomGap() { return 32; }

    Q_INVOKABLE void connectAccount();
    // Reads the model again (its time by the minute, the closed items, the
    // connections and the list).
    void refresh();

  signals:
    void changed();

  private:
    AppModel& model_;
    std::function<void()> connect_;
    AllClearState state_ = AllClearState::clear;
    AllClearScene scene_;
};

} // namespace brx::windows
