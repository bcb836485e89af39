#pragma once

// The two rows under the source health and left-out lines, shown by the
// notes under the list and by the day book's page of today: what the triage
// learned this week (a button into the general settings) and what this week
// got done. Each shows only when it has a text; the views only draw them.

#include "foundation/Observation.h"
#include "foundation/SoonOnce.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// The tooltip of the this-week row.
QString thisWeekHelp();

class CheckedRowsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made with the app model")
    // Empty when nothing was learned this week.
    Q_PROPERTY(QString learned READ learned NOTIFY changed)
    Q_PROPERTY(QString learnedHelp READ learnedHelp CONSTANT)
    // The learned button opens Settings only once the host can open it.
    Q_PROPERTY(bool canOpenSettings READ canOpenSettings NOTIFY changed)
    // Empty when nothing counts this week.
    Q_PROPERTY(QString thisWeek READ thisWeek NOTIFY changed)
    Q_PROPERTY(QString thisWeekHelp READ thisWeekTooltip CONSTANT)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // {learnedSymbol, thisWeekSymbol, spacing, iconSpacing, font (a ThemeFont)}
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    explicit CheckedRowsModel(AppModel& model, QObject* parent = nullptr);
    ~CheckedRowsModel() override;

    QString learned() const { return learned_; }
    static QString learnedHelp();
    bool canOpenSettings() const { return bool(openSettings_); }
    QString thisWeek() const { return thisWeek_; }
    static QString thisWeekTooltip() { return thisWeekHelp(); }
    bool shown() const { return !learned_.isEmpty() || !thisWeek_.isEmpty(); }
    static QVariantMap layout();

    // How the host opens the Settings window (it raises and activates it).
    void setOpenSettings(std::function<void()> open);
    // The learned button: the general tab, then the Settings window.
    Q_INVOKABLE void openLearned();

    void refresh();

  signals:
    void changed();

  private:
    AppModel& model_;
    std::function<void()> openSettings_;
    SoonOnce refreshSoon_;
    std::shared_ptr<ChangeHandler> tracking_;
    QString learned_;
    QString thisWeek_;
};

} // namespace brx::day
