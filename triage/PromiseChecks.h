#pragma once

// A promise card stays until the promise is kept: the short e-mail the card
// opens in Gmail (with the moment the user starts writing it), and the
// search of each account's sent mail for that e-mail, which closes the card.

#include "google/GmailClient.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <optional>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::triage {

// The card's promise names an account that is no longer connected, while a
// connected account has an address: nothing is written for it.
bool promiseAccountGone(const AppModel& model, const Loop& card);

// The Gmail compose link of a short e-mail about the open promise card `id`
// (a promise, or a follow-up with a promise or from the calendar, with a
// counterpart address, not being drafted): the card's draft as its body,
// drafted first when it has none and `mayDraft` allows. An intro not yet
// asked for goes to the person to introduce alone ("Intro to <name>?");
// an answered one to both (comma-separated; the card's person alone when
// declined). Opening any other than that first ask marks the moment the
// user starts writing, except on a customer fix not merged yet. Nothing is
// ever sent. None when nothing is to open: a demo card says "Sample only.
// Nothing opens."; a promise of an account no longer connected gives none
// while another account is.
QCoro::Task<std::optional<QUrl>> checkPromise(AppModel& model, QString id, bool mayDraft);

// The sent-mail check of the connected account `account` (`client` its
// Gmail client): each open promise whose e-mail the user started writing
// (and that belongs to this account, or to none) is closed quietly with
// "Emailed " and the person's first name once this account's sent mail
// holds a message to the person from a minute before that moment on; its
// connector item is checked off. A failed search only skips the card. Then
// the keeping check of sent mail and the check of the user's own to-dos of
// the same account follow.
QCoro::Task<void> checkPromisesByMail(AppModel& model, GmailClient client, QString account);

} // namespace brx::triage
