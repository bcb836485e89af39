#pragma once

// Opening a link in the desktop's default handler, for the schemes the app
// hands out on purpose: web pages, mail, the app's own links and the coding
// agents' links. Any other scheme (file:, javascript:, a handler that runs
// commands) is refused and logged, so a link taken from mail or a server can
// never make the desktop run something; a link from outside may not be a
// coding agent's either (openOutsideLink).

#include <QString>
#include <QUrl>
#include <functional>

namespace brx {

struct Url;

// True when `url` is absolute and its scheme is one of: https, http, mailto,
// brenvix, claude-cli, codex, cursor, grokbot.
bool isOpenableLink(const QUrl& url);

// Hands a link to the desktop. The default is openWithDesktop; tests replace
// it with a fake that records the link.
using LinkHandler = std::function<bool(const QUrl&)>;
LinkHandler& linkHandler();

// Runs xdg-open on the link, which finds the program that opens its kind.
// True once it is on its way; xdg-open's answer comes later: when it cannot
// be run, or gives up (no program for the link, or that program failed),
// linkFailureHandler hears of it, and then `answered` with whether the link
// opened. xdg-open is not ended with the app: it may be the browser's parent
// until the browser closes.
bool openWithDesktop(const QUrl& url, std::function<void(bool opened)> answered = {});

// Told of each link the desktop could not open, after the log line; the
// composition root tells the user (linkFailureText). Empty: the log alone.
using LinkFailure = std::function<void(const QUrl&)>;
LinkFailure& linkFailureHandler();

// What the user reads when the desktop could not open `url`: "Your desktop
// couldn't open the link to zoom.us.", naming the host where it has one.
QString linkFailureText(const QUrl& url);

// Opens the link when its scheme is allowed; false when it is refused, cannot
// be parsed, or the desktop does not accept it. A mail link goes out with its
// to, cc, bcc, subject and body fields only (no attachments, no fragment).
bool openLink(const Url& url);

// True when `url` is a coding agent's link (claude-cli, codex, cursor,
// grokbot). Such a link starts an agent on this computer with the prompt it
// carries, so the app opens one only when it built it itself for a card the
// agent may take (agents/AgentLaunch.h); a link from a message, an event, a
// tracker or a server never starts an agent.
bool isAgentLink(const QUrl& url);
// isOpenableLink without the coding agents' links: what a link that came
// from outside may be.
bool isOpenableOutsideLink(const QUrl& url);
// Opens a link that came from outside (a message, a calendar event, a
// tracker's or a server's answer) as openLink does; a coding agent's link
// is refused and logged.
bool openOutsideLink(const Url& url);

// Opens one of the app's own files (never a path taken from outside) with
// the desktop's default application for its type; false when none takes it.
bool openOwnFile(const QString& path);

} // namespace brx
