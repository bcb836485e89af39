// The thread brief view's texts and choices.

#include "triage/ThreadBriefView.h"

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/DriveFile.h"
#include "model/records/ThreadBrief.h"
#include "triage/LongThreads.h"
#include "ui/ShortDateStamp.h"
#include "ui/TextLineSpacing.h"

#include <QQuickTextDocument>
#include <QVariantMap>
#include <optional>

namespace brx {

namespace triage {

// Exact types are tried first, then the image prefix; a type with parameters, such as "text/csv;
// charset=utf-8", is not taken for a table.
QString fileIcon(const ThreadFile& file) {
    const QString& type = file.mimeType;
    static const QStringList tables{
        QStringLiteral("application/vnd.google-apps.spreadsheet"), QStringLiteral("text/csv"),
        QStringLiteral("application/vnd.ms-excel"),
        QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet")};
    static const QStringList decks{
        QStringLiteral("application/vnd.google-apps.presentation"),
        QStringLiteral("application/vnd.ms-powerpoint"),
        QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.presentation")};
    if (tables.contains(type)) return QStringLiteral("tablecells");
    if (decks.contains(type)) return QStringLiteral("rectangle.on.rectangle");
    if (type == u"application/vnd.google-apps.folder") return QStringLiteral("folder");
    if (type.startsWith(u"image/")) return QStringLiteral("photo");
    // For other types the link decides: a linked file looks like a document, one without a link
    // like an attachment.
    return file.link ? QStringLiteral("doc.text") : QStringLiteral("paperclip");
}

QString fileKindShown(const QString& mimeType) {
    const QString kind = DriveFile::kindLabel(mimeType);
    // The general label is capitalised because it opens the line; fileSpokenName uses the label as
    // it comes, in mid-sentence.
    return kind == u"file" ? QStringLiteral("File") : kind;
}

// Builds lines such as "File · Ann, " followed by the short stamp, which depends on the current
// time and so can change while the file doesn't.
QString fileLine(const ThreadFile& file, Timestamp now, const Calendar& calendar, const QLocale& locale) {
    return fileKindShown(file.mimeType) + QStringLiteral(" \u00B7 ") + file.from + QStringLiteral(", ") +
           list::shortStamp(file.at, now, calendar, locale);
}

QString factsHeading(bool plain) {
    // A plain view gets an empty heading, here and in filesHeading.
    return plain ? QString() : QStringLiteral("Key facts");
}

QString filesHeading(std::size_t count, bool plain) {
    if (plain) return {};
    return count == 1 ? QStringLiteral("File in this thread") : QStringLiteral("Files in this thread");
}

QString fileHelp(const ThreadFile& file) {
    // The link decides between Drive and Gmail here, in the spoken hint and in the fallback icon;
    // the three should change together.
    return file.link ? QStringLiteral("Open it in Google Drive")
                     : QStringLiteral("Open the email it came with in Gmail");
}

QString fileSpokenName(const ThreadFile& file) {
    return file.name + QStringLiteral(", ") + DriveFile::kindLabel(file.mimeType) +
           QStringLiteral(", from ") + file.from;
}

QString fileSpokenHint(const ThreadFile& file) {
    return file.link ? QStringLiteral("Opens it in Google Drive")
                     : QStringLiteral("Opens its email in Gmail");
}

} // namespace triage

ThreadBriefViewModel::ThreadBriefViewModel(AppModel& model, QString loopId, bool plain, double factSize,
                                           QObject* parent)
    : QObject(parent), model_(model), loopId_(std::move(loopId)), plain_(plain), factSize_(factSize) {
    // Changes to the cards, the shown time and the briefs all lead to the same refresh, which
    // signals only real differences. Passing this object as context ends the connections with it.
    auto again = [this] { refresh(); };
    connect(&coreState(model_), &CoreState::loopsChanged, this, again);
    connect(&coreState(model_), &CoreState::shownNowChanged, this, again);
    connect(&sourcesState(model_), &SourcesState::threadBriefsChanged, this, again);
    refresh();
}

void ThreadBriefViewModel::setBrief(std::optional<ThreadBrief> brief) {
    // A given brief takes the place of the model's for this card; setting none goes back to the
    // model's.
    given_ = std::move(brief);
    refresh();
}

std::optional<ThreadBrief> ThreadBriefViewModel::shownBrief() const {
    if (given_) return given_;
    const Loop* loop = findLoop(model_, loopId_);
    return loop ? triage::threadBrief(model_, *loop) : std::nullopt;
}

void ThreadBriefViewModel::refresh() {
    QStringList facts;
    QVariantList files;
    const std::optional<ThreadBrief> brief = shownBrief();
    // A list of facts that is present but empty doesn't count, so a brief needs at least one fact
    // or one file to show.
    const bool shown = brief && ((brief->facts && !brief->facts->empty()) || !brief->files.empty());
    if (!shown) {
        // The last facts and files stay for a view that fades them out.
        if (shown_) {
            // The flag alone goes down, and only once; open checks it, so the files left for the
            // fade can't be opened.
            shown_ = false;
            emit changed();
        }
        return;
    }
    // Stored before the comparison below, so open works with the newest file data even when the
    // rows look the same and nothing is signalled.
    shownFiles_ = brief->files;
    if (brief->facts)
        for (const QString& fact : *brief->facts)
            facts << fact;
    const Calendar calendar = Calendar::current();
    const Timestamp now = coreState(model_).exactNow;
    for (const ThreadFile& file : shownFiles_)
        files << QVariantMap{{QStringLiteral("id"), file.id},
                             {QStringLiteral("name"), file.name},
                             {QStringLiteral("icon"), triage::fileIcon(file)},
                             {QStringLiteral("line"), triage::fileLine(file, now, calendar)},
                             {QStringLiteral("help"), triage::fileHelp(file)},
                             {QStringLiteral("spokenName"), triage::fileSpokenName(file)},
                             {QStringLiteral("spokenHint"), triage::fileSpokenHint(file)}};
    // Without this, every tick of the shown time would make the view rebuild unchanged rows.
    if (shown_ && facts == facts_ && files == files_) return;
    shown_ = true;
    facts_ = std::move(facts);
    files_ = std::move(files);
    emit changed();
}

void ThreadBriefViewModel::open(const QString& id) {
    const Loop* loop = findLoop(model_, loopId_);
    // Ignored once the card is gone or the brief is no longer shown; an id that matches no file
    // does nothing either.
    if (!loop || !shown_) return;
    for (const ThreadFile& file : shownFiles_)
        if (file.id == id) {
            // Copies of file and card, because opening may change the model, and a refresh would
            // then replace the list this loop is reading.
            const ThreadFile chosen = file;
            const Loop owner = *loop;
            triage::openThreadFile(model_, chosen, owner);
            return;
        }
}

void ThreadBriefViewModel::spaceFactLines(QQuickTextDocument* document) {
    // A missing document is passed on as null rather than dereferenced.
    spaceTextLines(document ? document->textDocument() : nullptr, factLineSpacing, this);
}

} // namespace brx
