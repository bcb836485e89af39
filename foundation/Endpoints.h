#pragma once

// Where the app's outside services are. The running app uses the real
// addresses; tests point every one of them at a fake server on this machine.

#include <QString>
#include <QUrl>

namespace brx {

struct Endpoints {
    // The system's own service.
    QUrl brenvixService;
    // OpenAI's API host (the decisions endpoint is "/v1/decisions" on it).
    QUrl openAI;
    // The Gmail API base of the signed-in user ("…/gmail/v1/users/me").
    QUrl gmail;
    // Slack's Web API base ("…/api"); a method name follows it.
    QUrl slack;
    // Anthropic's API host (the Messages API is "/v1/messages" on it).
    QUrl anthropic;
    // Google's OAuth addresses: the authorisation page the browser opens, the
    // token endpoint the code is exchanged at, and the revocation endpoint.
    QUrl googleAuthorization;
    QUrl googleToken;
    QUrl googleRevoke;
    // The Drive API base ("…/drive/v3") and the Calendar API base
    // ("…/calendar/v3"). With the Gmail base these are the only places an
    // account's access token is sent to.
    QUrl googleDrive;
    QUrl googleCalendar;
    // GitHub's REST API base (no path of its own on the real host) and its
    // web host, where sign-in pages and pull requests are.
    QUrl github;
    QUrl githubWeb;
    // Linear's API host (the GraphQL endpoint is "/graphql" on it).
    QUrl linear;
    // The public client id of the system's GitHub App, for its sign-in with a
    // code; empty when this build has none (tests set their own).
    QString githubClientID;
    // The analytics service's host; usage batches go to "/batch/" on it.
    QUrl analytics;

    // The real services.
    static Endpoints live();
    // Every service under one base address, each under its own path:
    // "/brenvix", "/openai", "/gmail/v1/users/me", "/slack/api", "/anthropic",
    // "/google/oauth2/auth", "/google/oauth2/token", "/google/oauth2/revoke",
    // "/drive/v3", "/calendar/v3", "/github", "/github-web", "/linear",
    // "/analytics"; no GitHub client id.
    static Endpoints under(const QUrl& base);
};

} // namespace brx
