#pragma once

// The notice strip of the simple window, under its header: the most
// pressing notice of the list's ordered notices, as one row with its
// symbol, its line, at most one action and a close button, each putting the
// notice away in its own way. Nothing shows (and no room is taken) when no
// notice applies. QML: NoticeStrip (windows/qml).

#include "foundation/SoonOnce.h"
#include "list/ListNotices.h"
#include "model/records/SetupSheet.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QWindow>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace brx {

class AppModel;

namespace windows {

// The notice's identity, which tells one notice from the next: "problem:"
// and the text for both failure notices, "update:" and the version, else
// "hold", "policy" or "archived".
QString noticeID(const list::ListNotice& notice);

// One notice as its row shows it: the symbol's name, the line and its
// tooltip, the action's label and tooltip ("" for no action), whether the
// action can be pressed now (its tooltip then gives the reason), the close
// button's tooltip, and whether the row takes the failure colour.
struct NoticeRow {
    QString id;
    QString symbol;
    QString line;
    QString help;
    QString action;
    QString actionHelp;
    bool actionEnabled = true;
    QString closeHelp;
    bool failure = false;
    friend bool operator==(const NoticeRow&, const NoticeRow&) = default;
};

// The row of `notice`; none for a hold clash whose hold is gone.
std::optional<NoticeRow> noticeRow(const AppModel& model, const list::ListNotice& notice);

// The first notice that has a row, with the updater's ready version.
std::optional<list::ListNotice> stripNotice(const AppModel& model, const std::optional<QString>& readyVersion);

class NoticeStripModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the simple look's window")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString noticeId READ noticeId NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(QString line READ line NOTIFY changed)
    Q_PROPERTY(QString help READ help NOTIFY changed)
    Q_PROPERTY(QString action READ action NOTIFY changed)
    Q_PROPERTY(QString actionHelp READ actionHelp NOTIFY changed)
    Q_PROPERTY(bool actionEnabled READ actionEnabled NOTIFY changed)
    Q_PROPERTY(QString closeHelp READ closeHelp NOTIFY changed)
    Q_PROPERTY(bool failure READ failure NOTIFY changed)
    // minHeight, padLeading, padTrailing, padY, spacing, symbolWidth,
    // textSize, washOpacity, motionMs and reducedMs.
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    explicit NoticeStripModel(AppModel& model, QObject* parent = nullptr);

    // What opens the settings window once the tab and sheet are set.
    std::function<void()> openSettings;
    // The updater's ready version (the null updater never has one).
    std::function<std::optional<QString>()> readyVersion;
    // The updater's check for the update row's action.
    std::function<void()> checkForUpdates;

    bool shown() const { return row_.has_value(); }
    QString noticeId() const { return row_ ? row_->id : QString(); }
    QString symbol() const { return row_ ? row_->symbol : QString(); }
    QString line() const { return row_ ? row_->line : QString(); }
    QString help() const { return row_ ? row_->help : QString(); }
    QString action() const { return row_ ? row_->action : QString(); }
    QString actionHelp() const { return row_ ? row_->actionHelp : QString(); }
    bool actionEnabled() const { return row_ && row_->actionEnabled; }
    QString closeHelp() const { return row_ ? row_->closeHelp : QString(); }
    bool failure() const { return row_ && row_->failure; }
    static QVariantMap layout();
    const std::optional<list::ListNotice>& notice() const { return notice_; }

    // The row's two buttons, on the notice shown now.
    Q_INVOKABLE void act();
    Q_INVOKABLE void close();

    // The strip is drawn in `window` with the notice it holds now: the
    // policy notice records its first time on screen, as the list's notice
    // does (only in a window shown on a real display).
    Q_INVOKABLE void markShownOnScreen(QWindow* window);

    // Reads the notices again; the window also calls it as its clock moves
    // (a failure's notice goes by itself after a while).
    void refresh();

  signals:
    void changed();

  private:
    void openSettingsAt(const QString& tab, std::optional<SetupSheet> sheet);

    AppModel& model_;
    std::optional<list::ListNotice> notice_;
    std::optional<NoticeRow> row_;
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
};

} // namespace windows
} // namespace brx
