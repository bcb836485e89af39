/*
 * Offers two tools over MCP, one that reads the Gmail label colors from the service and one that
 * changes them. Both first rule out a model that is gone and sample data. A change is noted as
 * possibly gone before it is sent, and the note is cleared once the outcome is known or the
 * current colors could be read back. The model pointer can become null during a wait, so the
 * change tests it again after each one before using the model.
 */
#include "sending/LabelColorTools.h"

#include "foundation/Codec.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/records/BrenvixSession.h"
#include "model/records/MayHaveGone.h"
#include "sending/SendReports.h"
#include "service/GmailMirror.h"
#include "state/Preferences.h"
#include "triage/LabelColors.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx::sending {

namespace {

// The texts are made outside the coroutines: GCC 12 cannot initialise a
// string literal's array inside one.
QString quittingText() { return QStringLiteral("Brenvix is quitting."); }
// Begins with a space because it is appended to a finished sentence; the text below also ends with
// a line break so that the colors start on their own line.
QString checkAgainText() { return QStringLiteral(" Check with get_label_colors before changing them again."); }
QString shownNowText() { return QStringLiteral(" What Brenvix's server shows now:\n"); }

ToolReply reply(QString text, bool isError) {
    ToolReply r;
    r.text = std::move(text);
    r.isError = isError;
    return r;
}

// Quitting or showing sample data: the answer that asks nothing of the
// service.
std::optional<ToolReply> answerWithoutService(const ModelPointer& model) {
    // Must come first, as the next test reads through the pointer.
    if (!model) return reply(quittingText(), true);
    if (coreState(*model).prefs().demoMode) return reply(labelColorsSampleDataText(), true);
    return std::nullopt;
}

// Wraps the change in an otherwise unset mirror change and gives its JSON. If encoding fails the
// text is empty, and the record is still made without it.
QString changeText(const GmailLabelColorsChange& change) {
    GmailMirrorChange whole;
    whole.labelColors = change;
    std::expected<QByteArray, EncodeError> bytes = encodeJson(whole.json());
    return bytes ? QString::fromUtf8(*bytes) : QString();
}

// The model isn't touched after the wait, so it needs no second test here.
QCoro::Task<ToolReply> readColors(ModelPointer model) {
    if (std::optional<ToolReply> early = answerWithoutService(model)) co_return *early;
    const service::GmailMirrorResult mirror = co_await service::gmailMirror(*model);
    if (!mirror) co_return reply(mirror.error().text, true);
    co_return reply(triage::labelColorsText(*mirror), false);
}

// The record has three ends: cleared on success or on a failure that surely changed nothing,
// cleared after a successful read-back, or kept when the outcome stays unknown.
QCoro::Task<ToolReply> changeColors(ModelPointer model, GmailLabelColorsChange change) {
    if (std::optional<ToolReply> early = answerWithoutService(model)) co_return *early;
    MayHaveGone record;
    // One fixed key serves every color change, and the clearing calls below find the record by it.
    record.card = QString::fromLatin1(kLabelColorsRecord);
    record.op = QStringLiteral("labelColors");
    // Under the service account it was sent for, as every record is.
    if (const std::optional<BrenvixSession::Renewal> renewal =
            BrenvixSession::Renewal::loadStored(*model))
        record.account = renewal->accountID;
    record.since = coreState(*model).exactNow;
    record.what = changeText(change);
    // Must come before the send: if the model goes during the wait, the return below clears
    // nothing and the record remains.
    recordMayHaveGone(*model, record);
    const service::GmailMirrorResult changed =
        co_await service::changeGmailMirror(*model, std::nullopt, std::nullopt, change);
    if (!model) co_return reply(quittingText(), true);
    if (changed) {
        clearMayHaveGone(*model, record.card);
        co_return reply(triage::labelColorsChangedText(*changed), false);
    }
    // The change surely didn't go out, so nothing is left in doubt and the service's own error is
    // the answer.
    if (!changed.error().mayHaveGone) {
        clearMayHaveGone(*model, record.card);
        co_return reply(changed.error().text, true);
    }
    // The change may have been made: what the service holds now tells.
    const service::GmailMirrorResult now = co_await service::gmailMirror(*model);
    if (!model) co_return reply(quittingText(), true);
    // The read-back failed too, so the record stays and the caller is told to check first.
    if (!now) co_return reply(labelColorsMayHaveChangedText() + checkAgainText(), true);
    // The colors in the answer let the caller see what holds now. It is still marked as an error,
    // because the change itself was never confirmed.
    clearMayHaveGone(*model, record.card);
    co_return reply(labelColorsMayHaveChangedText() + shownNowText() + triage::labelColorsText(*now), true);
}

} // namespace

QString labelColorsSampleDataText() {
    return QStringLiteral("Brenvix is showing sample data, so it leaves your Gmail labels alone.");
}

QString labelColorsMayHaveChangedText() {
    return QStringLiteral("The connection to Brenvix broke after the change was sent, so the colors may have "
                          "changed.");
}

// Both handlers keep their own copy of the model pointer, so a call that comes after the model has
// gone gets the quitting answer.
void offerLabelColorTools(ModelPointer model, MCPToolHandlers& offered) {
    // The two flags choose which tool is described, reading here and changing below, and front()
    // relies on that list not being empty.
    offered.labelColors = MCPTool{[] { return triage::labelColorTools(true, false).front(); },
                                  [model](QJsonValue) { return readColors(model); }};
    offered.setLabelColors =
        MCPTool{[] { return triage::labelColorTools(false, true).front(); },
                [model](QJsonValue arguments) -> QCoro::Task<ToolReply> {
                    // Arguments are parsed before anything else, so bad ones return their own
                    // error, with no record made and nothing sent.
                    std::expected<GmailLabelColorsChange, QString> change = triage::parseLabelColorsChange(arguments);
                    if (!change) co_return reply(change.error(), true);
                    co_return co_await changeColors(model, std::move(*change));
                }};
}

} // namespace brx::sending
