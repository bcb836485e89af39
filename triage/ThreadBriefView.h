#pragma once

// What the thread brief view shows under a Gmail entry: the key facts, the
// files of the thread with their icon, kind, sender and age, the headings,
// and the view's layout numbers. On the card the brief stands in a light
// well with headings; in its plain form (the item panel, the simple look)
// the surrounding view gives the heading and the size of the facts.

#include "model/records/CalendarDayNumber.h"
#include "foundation/Timestamp.h"
#include "model/records/ThreadBrief.h"

#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

class QQuickTextDocument;
Q_MOC_INCLUDE(<QQuickTextDocument>)

namespace brx {

class AppModel;

namespace triage {

// The symbol of a file by its type: a table, slides, a folder, a picture;
// else a paperclip for an attachment and a page for a linked file.
QString fileIcon(const ThreadFile& file);
// The kind of file as its row shows it ("Google Doc", "PDF", "File").
QString fileKindShown(const QString& mimeType);
// The line under a file's name: the kind, who sent it and when, seen from
// `now` ("PDF · You, Yesterday").
QString fileLine(const ThreadFile& file, Timestamp now, const Calendar& calendar,
                 const QLocale& locale = QLocale());
// The heading over the facts, and over the files (by their count); none in
// the plain form.
QString factsHeading(bool plain);
QString filesHeading(std::size_t count, bool plain);
// The tooltip, spoken name and spoken hint of a file's row.
QString fileHelp(const ThreadFile& file);
QString fileSpokenName(const ThreadFile& file);
QString fileSpokenHint(const ThreadFile& file);

} // namespace triage

// The brief of one entry for the view ThreadBriefView. It follows the
// entry's stored brief (only while it belongs to the entry's message) unless
// a caller hands it a brief of its own; it is rebuilt when the briefs, the
// entries or the shown time change. When the brief goes it keeps its last
// facts and files, so that a view fading it out still shows them. Pressing
// a file comes back here.
class ThreadBriefViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made with the model for one entry")

    Q_PROPERTY(bool plain READ plain NOTIFY changed)
    // Facts or files to show; the last ones stay while this is false.
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QStringList facts READ facts NOTIFY changed)
    Q_PROPERTY(QString factsHeading READ factsHeading NOTIFY changed)
    Q_PROPERTY(double factSize READ factSize NOTIFY changed)
    Q_PROPERTY(bool factInkSoft READ plain NOTIFY changed)
    // One map per file: id, name, icon (a symbol name), line, help,
    // spokenName, spokenHint.
    Q_PROPERTY(QVariantList files READ files NOTIFY changed)
    Q_PROPERTY(QString filesHeading READ filesHeading NOTIFY changed)

    // Layout, in points.
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(double partSpacing READ partSpacing CONSTANT)
    Q_PROPERTY(double factSpacing READ factSpacing CONSTANT)
    Q_PROPERTY(double dotGap READ dotGap CONSTANT)
    Q_PROPERTY(double dotSize READ dotSize CONSTANT)
    Q_PROPERTY(double dotRise READ dotRise CONSTANT)
    Q_PROPERTY(double dotOpacity READ dotOpacity CONSTANT)
    Q_PROPERTY(double fileSpacing READ fileSpacing CONSTANT)
    Q_PROPERTY(double wellSide READ wellSide NOTIFY changed)
    Q_PROPERTY(double wellTop READ wellTop NOTIFY changed)
    Q_PROPERTY(double wellRadius READ wellRadius CONSTANT)
    Q_PROPERTY(double rowGap READ rowGap CONSTANT)
    Q_PROPERTY(double rowPad READ rowPad CONSTANT)
    Q_PROPERTY(double iconSize READ iconSize CONSTANT)
    Q_PROPERTY(double iconFrame READ iconFrame CONSTANT)
    Q_PROPERTY(double nameSize READ nameSize CONSTANT)
    // The least width a file's name keeps before the line beside it gives way.
    Q_PROPERTY(double nameLeast READ nameLeast CONSTANT)

  public:
    // `plain`: the form without headings and well, with facts at `factSize`.
    ThreadBriefViewModel(AppModel& model, QString loopId, bool plain, double factSize,
                         QObject* parent = nullptr);

    // Shows `brief` instead of the entry's stored one (a caller that leaves
    // out facts it already shows); none: the stored one again.
    void setBrief(std::optional<ThreadBrief> brief);

    bool plain() const { return plain_; }
    bool shown() const { return shown_; }
    QStringList facts() const { return facts_; }
    QString factsHeading() const { return triage::factsHeading(plain_); }
    double factSize() const { return plain_ ? factSize_ : 13.5; }
    QVariantList files() const { return files_; }
    QString filesHeading() const { return triage::filesHeading(std::size_t(files_.size()), plain_); }

    static double spacing() { return 12; }
    static double partSpacing() { return 6; }
    static double factSpacing() { return 5; }
    static double dotGap() { return 8; }
    static double dotSize() { return 4; }
    static double dotRise() { return 4; }
    static double dotOpacity() { return 0.7; }
    static double fileSpacing() { return 2; }
    double wellSide() const { return plain_ ? 0 : 11; }
    double wellTop() const { return plain_ ? 0 : 9; }
    static double wellRadius() { return 10; }
    static double rowGap() { return 8; }
    static double rowPad() { return 3; }
    static double iconSize() { return 12; }
    static double iconFrame() { return 16; }
    static double nameSize() { return 13; }
    static double nameLeast() { return 96; }

    // Opens the file `id` of the brief; an id the brief doesn't have, or a
    // brief that went, does nothing.
    Q_INVOKABLE void open(const QString& id);
    // A fact's lines stand 1.5 points apart (the fact's text is selectable,
    // so it is an editor's document that is spaced).
    static constexpr double factLineSpacing = 1.5;
    Q_INVOKABLE void spaceFactLines(QQuickTextDocument* document);

  signals:
    void changed();

  private:
    void refresh();
    std::optional<ThreadBrief> shownBrief() const;

    AppModel& model_;
    QString loopId_;
    bool plain_;
    double factSize_;
    std::optional<ThreadBrief> given_;
    ThreadFileList shownFiles_;
    QStringList facts_;
    QVariantList files_;
    bool shown_ = false;
};

} // namespace brx
