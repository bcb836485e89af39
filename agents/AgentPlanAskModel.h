#pragma once

// The plan the system wrote for a card, asking whether to send it to a
// coding agent (AgentPlanAsk.qml): the plan or, under the game plan, the link
// that stands for it; "Send this to …" with one button per agent that can
// take the card (a single "Send" when only one can); and putting the plan
// away. Nothing runs when an agent is chosen but the agent opening with the
// plan typed in.

#include "model/records/CodingAgent.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx {

class AppModel;

class AgentPlanAskModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the card that shows the plan")

    // The plan is hidden behind the see-the-plan link.
    Q_PROPERTY(bool planHidden READ planHidden NOTIFY changed)
    Q_PROPERTY(QString seePlanTitle READ seePlanTitle NOTIFY changed)
    Q_PROPERTY(QString seePlanHelp READ seePlanHelp CONSTANT)
    Q_PROPERTY(QString seePlanSymbol READ seePlanSymbol CONSTANT)
    // The quote's label ("Plan for …") and its fold.
    Q_PROPERTY(QString planLabel READ planLabel NOTIFY changed)
    Q_PROPERTY(int planLines READ planLines CONSTANT)
    Q_PROPERTY(QString askText READ askText NOTIFY changed)
    // Maps of "title", "help" and "agent" (the agent's key), in order.
    Q_PROPERTY(QVariantList sendButtons READ sendButtons NOTIFY changed)
    Q_PROPERTY(QString notForTitle READ notForTitle NOTIFY changed)
    Q_PROPERTY(QString notForHelp READ notForHelp CONSTANT)

public:
    AgentPlanAskModel(AppModel& model, QString loopId, QObject* parent = nullptr);

    bool planHidden() const;
    QString seePlanTitle() const;
    QString seePlanHelp() const;
    QString seePlanSymbol() const { return QStringLiteral("sparkles"); }
    QString planLabel() const;
    int planLines() const { return 6; }
    QString askText() const;
    QVariantList sendButtons() const;
    QString notForTitle() const;
    QString notForHelp() const;

    // The agents offered, the preferred first; and the one when it is alone.
    std::vector<CodingAgent> offered() const;
    std::optional<CodingAgent> singleAgent() const;

    // Shows the plan for as long as this view lives.
    Q_INVOKABLE void showPlan();
    // Opens the agent `agent` (its key) with the plan typed in.
    Q_INVOKABLE void send(const QString& agent);
    // The plan is not for an agent: put away.
    Q_INVOKABLE void putAway();

signals:
    void changed();

private:
    AppModel& model_;
    QString loopId_;
    bool planShown_ = false;
};

// The short name an agent goes by on the Not-for button ("Claude" for
// Claude Code).
QString agentShortName(CodingAgent agent);

} // namespace brx
