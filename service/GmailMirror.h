#pragma once

// The service's mirror of the user's list into Gmail: labels on the threads
// that need the user ("1 To respond", "2 Waiting") and drafts. This Mac reads
// the mirror's state, switches its parts, changes the labels' colours, and
// sends the user to the service's Google connect page when the service may
// not write.

#include "service/BrenvixServer.h"

#include <QString>
#include <expected>
#include <map>
#include <optional>
#include <vector>

namespace brx {

class AppModel;

// One label's colours as Gmail shows them; `color` the colour the label was
// given on its own (absent: the preset's).
struct GmailLabelColor {
#define BRX_GMAILLABELCOLOR_FIELDS(F)                                                                        \
    F(std::optional<QString>, color) F(QString, backgroundColor) F(QString, textColor)
    BRX_FIELDS(BRX_GMAILLABELCOLOR_FIELDS)
};
BRX_RECORD(GmailLabelColor)

// The colours of the labels: the preset in use for all ("vivid", "soft",
// "grey", or whatever the service names) and each label by its Gmail name.
struct GmailLabelColors {
    using Label = GmailLabelColor;
#define BRX_GMAILLABELCOLORS_FIELDS(F) F(QString, preset) F(TextMap<GmailLabelColor>, labels)
    BRX_FIELDS(BRX_GMAILLABELCOLORS_FIELDS)
};
BRX_RECORD(GmailLabelColors)

// What a colour change did in one Gmail account: labels recoloured, or the
// service's sentence on why the account was not changed.
struct GmailLabelColorsApplied {
#define BRX_GMAILLABELCOLORSAPPLIED_FIELDS(F) F(QString, address) F(qint64, changed) F(std::optional<QString>, problem)
    BRX_FIELDS(BRX_GMAILLABELCOLORSAPPLIED_FIELDS)
};
BRX_RECORD(GmailLabelColorsApplied)

// A Gmail account the service holds a grant for; `canWrite` false when it
// may only read there.
struct GmailMirrorAddress {
#define BRX_GMAILMIRRORADDRESS_FIELDS(F) F(QString, address) F(bool, canWrite)
    BRX_FIELDS(BRX_GMAILMIRRORADDRESS_FIELDS)
};
BRX_RECORD(GmailMirrorAddress)

// The mirror as the service reports it. The first three members must be
// there; the colours are absent when missing or unreadable (the rest
// stands).
struct GmailMirror {
    using Address = GmailMirrorAddress;
#define BRX_GMAILMIRROR_FIELDS(F)                                                                            \
    F(std::vector<GmailMirrorAddress>, connected)                                                            \
    F(bool, labels)                                                                                          \
    F(bool, drafts)                                                                                          \
    F(std::optional<GmailLabelColors>, labelColors)                                                          \
    F(std::optional<std::vector<GmailLabelColorsApplied>>, labelColorsApplied)
    BRX_FIELDS(BRX_GMAILMIRROR_FIELDS)
};
BRX_RECORD(GmailMirror)

// A change of the labels' colours: a preset for all and single labels (a
// label mapped to none takes the preset's colour again). The service
// applies the preset first.
struct GmailLabelColorsChange {
    std::optional<QString> preset;
    std::optional<std::map<QString, std::optional<QString>>> labels;
    friend bool operator==(const GmailLabelColorsChange&, const GmailLabelColorsChange&) = default;
};

// A change of the mirror: only what it changes is sent.
struct GmailMirrorChange {
    std::optional<bool> labels;
    std::optional<bool> drafts;
    std::optional<GmailLabelColorsChange> labelColors;

    // The JSON object sent: absent members left out, a label mapped to none
    // as null.
    JSONValue json() const;
};

namespace service {

// Why a mirror operation failed: the sentence to show, and whether a change
// may have been made all the same (the connection broke, or no answer came
// in time, after the request went).
struct GmailMirrorProblem {
    QString text;
    bool mayHaveGone = false;
    friend bool operator==(const GmailMirrorProblem&, const GmailMirrorProblem&) = default;
};

using GmailMirrorResult = std::expected<GmailMirror, GmailMirrorProblem>;

// The mirror as the service has it now; signed out (no session token or no
// renewal record) it fails with "Sign in to your Brenvix account first, in
// Settings → Accounts.", a failed call with its service problem sentence.
QCoro::Task<GmailMirrorResult> gmailMirror(AppModel& model);

// Changes the parts given (the rest stays) and gives the mirror after the
// change; needs a session token only.
QCoro::Task<GmailMirrorResult> changeGmailMirror(AppModel& model, std::optional<bool> labels,
                                                 std::optional<bool> drafts,
                                                 std::optional<GmailLabelColorsChange> labelColors);

// Opens the service's page for letting it write in Gmail in the browser;
// none when the page was opened, else the sentence to show.
QCoro::Task<std::optional<QString>> connectGmailForMirror(AppModel& model);

} // namespace service

} // namespace brx
