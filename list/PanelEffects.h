#pragma once

// The operations a panel touch is carried out by, one per effect, each owned
// by the area that does the work (sending, snoozing, hand-offs, agents, the
// calendar). The dispatcher (list/PanelDispatch.h) only picks one and hands
// it the card's id and the touch's payload; the app's own implementation is
// appPanelEffects (list/PanelAppEffects.cpp), and tests put a fake here.

#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/MailRefs.h"
#include "model/records/CodingAgent.h"
#include "model/records/HandOffNote.h"
#include "model/records/Person.h"
#include "model/records/SimpleAction.h"

#include <QString>
#include <QUuid>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

struct Loop;

class PanelEffects {
  public:
    virtual ~PanelEffects() = default;

    // Work an area finishes later and whose result is put on the card once
    // it comes: the dispatcher calls it only when the card has not changed
    // meanwhile (empty: nothing to put).
    using Result = std::function<void()>;

    // ---- What the dispatcher reads besides the model's own fields.
    // The people the card can be handed to, at most `limit`.
    virtual std::vector<Person> handOffCandidates(const Loop& card, int limit) = 0;
    // The time the card's reply offers for an invitation; none without one.
    virtual std::optional<DateInterval> inviteSlot(const Loop& card) = 0;

    // ---- Effects on the card `id`.
    virtual void performSimpleAction(const QString& id, const SimpleAction& action) = 0;
    virtual void snoozeLoop(const QString& id, Timestamp until) = 0;
    virtual void waitForNextWrite(const QString& id) = 0;
    virtual void unsnoozeLoop(const QString& id) = 0;
    virtual void focusLoop(const QString& id) = 0;
    virtual void answerAgentAsk(const QString& id, const AgentDecision& decision) = 0;
    virtual void startCodingAgent(const QString& id, CodingAgent agent, const std::optional<QString>& folder) = 0;
    virtual QCoro::Task<> rewriteDraft(QString id, QString instruction) = 0;
    virtual void neverFromCard(const QString& id, bool company) = 0;
    virtual void fewerFromCard(const QString& id) = 0;
    virtual void openActivityThread(const QUuid& entry) = 0;
    virtual void chooseDraftAddress(const QString& id, qint64 index, bool known) = 0;
    virtual void setProposalAnswer(const QString& id, std::optional<RSVP> answer) = 0;
    virtual QCoro::Task<> startHandOff(QString id, Person person) = 0;
    virtual void setReporterLeftOut(const QString& id, const QString& key, bool leaveOut) = 0;
    virtual void openStepLink(const QString& id, qint64 step) = 0;
    virtual void copyStep(const QString& id, qint64 step) = 0;
    virtual void sendStepDraft(const QString& id, qint64 step) = 0;
    virtual void tellAgentStepsDone(const QString& id) = 0;
    virtual void setReplyReach(const QString& id, bool only) = 0;
    virtual void openPerson(const Person& person) = 0;
    virtual void openInSource(const QString& id) = 0;
    virtual void undoSend(const QString& id) = 0;
    virtual void book(const QString& id, const DateInterval& slot) = 0;
    virtual void setSlackBroadcast(const QString& id, bool broadcast) = 0;
    virtual QCoro::Task<> confirmMoveOffer() = 0;
    virtual void sendHandOff(const QString& id) = 0;
    // Hands the card over with its note and gives the Gmail address that
    // finishes the note there; none when none can be made.
    virtual std::optional<Url> handOffInGmailURL(const QString& id, const HandOffNote& note) = 0;
    // Opens a web address in the browser.
    virtual void openInBrowser(const Url& url) = 0;
    virtual void cancelHandOff(const QString& id) = 0;

    // ---- Effects of the panel's buttons.
    virtual QCoro::Task<> holdTime(QString id) = 0;
    virtual QCoro::Task<> redraftWithOpenTimes(QString id) = 0;
    // `notice`: say "Hold taken off your calendar".
    virtual QCoro::Task<> removeHold(QString id, bool notice) = 0;
    virtual QCoro::Task<Result> draftTimeProposal(QString id) = 0;
    virtual void dropProposal(const QString& id) = 0;
    virtual QCoro::Task<> findTimeForClash(QString id) = 0;
    virtual QCoro::Task<Result> draftReporterNotes(QString id) = 0;
    virtual void markAllStepsDone(const QString& id) = 0;
    virtual void openSessionInTerminal(const QString& id) = 0;
    virtual void openCloudRun(const QString& id) = 0;
};

} // namespace brx
