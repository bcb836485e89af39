#pragma once

// The row of a meeting's recap card: one primary button that carries the
// whole recap out at once (its e-mail, its Slack post and the promises made
// in the meeting, opened in the coding agent), Edit, the Later menu, Skip,
// and the card's extras. The send button's help says in one sentence all
// that will happen.

#include "model/records/CodingAgent.h"
#include "list/ReplyRow.h"

#include <QLocale>
#include <QString>
#include <optional>

namespace brx {

class AppModel;
struct Loop;

namespace list {

// The id of the recap's send button ("Send" or "Close this loop").
inline constexpr char kRecapSend[] = "recapSend";

// What the row reads besides the card.
struct RecapRowFacts {
    // The recap has something to send.
    bool hasSomethingToSend = false;
    // The Google account to send the e-mail from is not connected here.
    bool accountMissing = false;
    // The promises of the meeting that would open in the agent.
    qint64 promiseCount = 0;
    // That agent; none names Claude Code.
    std::optional<CodingAgent> agent = std::nullopt;
    // "Close this loop" rather than "Send".
    bool closesLoop = false;
    // The recap's draft is being rewritten.
    bool rewriting = false;
};

// The facts of the card `loop` as the model has them now.
RecapRowFacts recapRowFacts(const Loop& loop, const AppModel& model);

// The help of the send button: the clauses of what goes (the e-mail to its
// recipients, the Slack post, the promises opened in the agent) as the
// locale's list, capitalised, with a full stop; then the undo sentence when
// anything is sent, and the sentence that nothing runs in the agent until
// the user starts it there. Empty for a card without a recap. Nothing is
// sent while the sending account is missing, so then only the promises are
// told.
QString recapSendHelp(const Loop& loop, qint64 promiseCount, std::optional<CodingAgent> agent, bool accountMissing,
                      const QLocale& locale = QLocale());

// The row: the send button (when there is something to send from here, or
// promises to open), Edit (recipients whose e-mail has not gone and a
// draft), the Later menu, Skip, the extras.
ButtonRow recapActions(const Loop& loop, const RecapRowFacts& facts, const QLocale& locale = QLocale());

// Presses the button `button` of the recap row of the card `id`: the send
// button closes the loop; Edit and Skip as in the reply row. Nothing for a
// button the row does not offer now or that is disabled.
void pressRecapButton(AppModel& model, const QString& id, QStringView button);

} // namespace list
} // namespace brx
