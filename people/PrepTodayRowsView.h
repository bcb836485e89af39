#pragma once

// The day plan's rows of what goes to coding agents today: a row per
// meeting still to prep today, each with a one-tap prep button (or the note
// that a prep runs), and the line about the fixes handed to agents today.
// The rows and the line follow the model; the views only draw and call
// back.

#include "model/records/CodingAgent.h"
#include "model/records/Meeting.h"

#include "foundation/SoonOnce.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
class ChangeHandler;

namespace prep {

struct PrepTodayRow {
    Meeting meeting;
    QString text;
    // "Prepping in <agent>" while a prep of the meeting runs (no button).
    QString prepping;
    // The button for the first agent offered: "Prep" or "Copy brief".
    QString button;
    QString help;
    std::optional<CodingAgent> agent;
};

// The meetings to prep today in their order, less the meeting of the moment
// while prep is offered for it (its own card offers it).
std::vector<PrepTodayRow> prepTodayRows(const AppModel& model);

// The help of a row's button for the agent.
QString prepTodayHelp(CodingAgent agent);

// The started-fixes line: nothing without started fixes; a button while
// some of their cards are open.
struct StartedFixesLineLook {
    bool shown = false;
    QString text;
    bool button = false;
    QString help;
};
StartedFixesLineLook startedFixesLineLook(const AppModel& model);

} // namespace prep

class PrepTodayRowsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the day plan")

    // Each {id, text, prepping, button, help}; empty: the view draws nothing.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    explicit PrepTodayRowsModel(AppModel& model, QObject* parent = nullptr);
    ~PrepTodayRowsModel() override;

    QVariantList rows() const;
    static QVariantMap layout();

    // A row's button: prep of its meeting with the first agent offered,
    // from the plan.
    Q_INVOKABLE void prep(const QString& meetingId);

  signals:
    void changed();

  private:
    void refresh();

    AppModel& model_;
    std::vector<prep::PrepTodayRow> rows_;
    std::shared_ptr<ChangeHandler> tracking_;
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
};

class StartedFixesLineModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the day plan")

    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool button READ button NOTIFY changed)
    Q_PROPERTY(QString help READ help NOTIFY changed)

  public:
    explicit StartedFixesLineModel(AppModel& model, QObject* parent = nullptr);
    ~StartedFixesLineModel() override;

    bool shown() const { return look_.shown; }
    const QString& text() const { return look_.text; }
    bool button() const { return look_.button; }
    const QString& help() const { return look_.help; }

    // Brings up the open fix cards (one, or a deck of them).
    Q_INVOKABLE void show();

  signals:
    void changed();

  private:
    void refresh();

    AppModel& model_;
    prep::StartedFixesLineLook look_;
    std::shared_ptr<ChangeHandler> tracking_;
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
};

} // namespace brx
