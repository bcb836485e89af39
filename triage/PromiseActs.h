#pragma once

// What a promise card's "follow up" does: the e-mail written into the card
// itself, a link to a new Gmail message, or notes back to the reporters of a
// customer fix from Slack.

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <optional>

namespace brx {

class AppModel;

namespace triage {

// Follows up the open promise card `id` (nothing while its draft is being
// written): a customer fix from Slack gets its notes back to the reporters;
// a promise of an account no longer connected, while another account is,
// gets nothing; an e-mail promise of a connected account gets its e-mail
// drafted on the card, which then takes the focus (a demo card says "Sample
// only. Nothing is written."); any other card, or an e-mail promise whose
// draft came out empty, gives the Gmail link checkPromise gives. None when
// there is nothing to open.
QCoro::Task<std::optional<QUrl>> followUpLink(AppModel& model, QString id);

} // namespace triage
} // namespace brx
