#pragma once

// The message of the item panel, under its title: a coding agent's card (its
// task, its words, what it asks about), the message itself folded on its
// card, or the item's gist on a card; the message and the gist carry the
// pull-request line when there is one. In the glass look the item's context
// may show the message instead (messageAbove).
// QML: PanelMessage (list/qml), the message through PanelMessageText.

#include "agents/AgentGlance.h"
#include "ui/Theme.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace brx {

namespace windows {
class AgentWorkLineModel;
class ItemBody;
} // namespace windows
Q_MOC_INCLUDE("card/AgentWorkLine.h")

namespace list {

// What the message slot shows and with what.
struct MessageSlot {
    enum class Kind { none, agent, text, gist };
    Kind kind = Kind::none;

    // The coding agent's card: its task, its words, the detail of what it
    // asks, and what it did (the glance whose notes and files its work line
    // shows).
    std::optional<QString> task;
    std::optional<QString> agentText;
    std::optional<QString> detail;
    std::optional<AgentGlance> work;

    // The message text as PanelMessageText takes it.
    QString whole;
    std::optional<QString> cleaned;
    bool markdown = false;
    std::optional<QString> subject;
    QString time;
    QString more;
    int foldLines = 8;

    // The gist card's text.
    QString gist;

    // The pull-request line, on the message and the gist; its checks failed.
    std::optional<QString> pullRequest;
    bool pullRequestFailed = false;

    friend bool operator==(const MessageSlot&, const MessageSlot&) = default;
};

MessageSlot messageSlot(const windows::ItemBody& body);

// The subject line over the message: only for an open item, and only when
// the Gmail subject says something its title does not.
std::optional<QString> messageSubject(const windows::ItemBody& body);

// The gist card's text: the item's one-line gist (gist::gistText), or none
// when it would repeat the short ask or, in the glass look with the message
// in the item's context, the title.
std::optional<QString> gistCardText(const windows::ItemBody& body);

// Whether the item's context shows the message above itself (the glass
// look): while the reply shows, or when the context has no message of its
// own to show.
bool messageAbove(const windows::ItemBody& body);

// The pull-request line's tooltip.
QString pullRequestHelp();

} // namespace list

class PanelMessageView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the item panel")

    // "agent", "text", "gist", or "" for nothing.
    Q_PROPERTY(QString form READ form NOTIFY changed)

    Q_PROPERTY(QString task READ task NOTIFY changed)
    Q_PROPERTY(QString agentText READ agentText NOTIFY changed)
    // The agent writes its words in Markdown: they are drawn through our own
    // escaping inline-Markdown renderer, never Qt's readers.
    Q_PROPERTY(bool agentMarkdown READ agentMarkdown CONSTANT)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    // The agent's notes and files, folded; null without them.
    Q_PROPERTY(brx::windows::AgentWorkLineModel* workLine READ workLine NOTIFY changed)

    Q_PROPERTY(QString whole READ whole NOTIFY changed)
    Q_PROPERTY(QString cleaned READ cleaned NOTIFY changed)
    Q_PROPERTY(bool hasCleaned READ hasCleaned NOTIFY changed)
    Q_PROPERTY(bool markdown READ markdown NOTIFY changed)
    Q_PROPERTY(QString subject READ subject NOTIFY changed)
    Q_PROPERTY(QString time READ time NOTIFY changed)
    Q_PROPERTY(QString more READ more NOTIFY changed)
    Q_PROPERTY(int foldLines READ foldLines NOTIFY changed)

    Q_PROPERTY(QString gist READ gist NOTIFY changed)

    // Empty: no pull-request line.
    Q_PROPERTY(QString pullRequest READ pullRequest NOTIFY changed)
    Q_PROPERTY(bool pullRequestFailed READ pullRequestFailed NOTIFY changed)
    Q_PROPERTY(QString pullRequestHelp READ pullRequestHelp CONSTANT)
    Q_PROPERTY(QString pullRequestSymbol READ pullRequestSymbol CONSTANT)
    Q_PROPERTY(QString taskSymbol READ taskSymbol CONSTANT)

    // Layout, in points, and text sizes in Theme.textSize's order.
    Q_PROPERTY(double padding READ padding CONSTANT)
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(double lineSpacing READ lineSpacing CONSTANT)
    Q_PROPERTY(double detailPadding READ detailPadding CONSTANT)
    Q_PROPERTY(double detailRadius READ detailRadius CONSTANT)
    Q_PROPERTY(int taskLines READ taskLines CONSTANT)
    Q_PROPERTY(int smallType READ smallType CONSTANT)
    Q_PROPERTY(int textType READ textType CONSTANT)

  public:
    explicit PanelMessageView(windows::ItemBody& body, QObject* parent = nullptr);

    const list::MessageSlot& slot() const { return slot_; }
    QString form() const;
    QString task() const { return slot_.task.value_or(QString()); }
    QString agentText() const { return slot_.agentText.value_or(QString()); }
    static bool agentMarkdown() { return true; }
    QString detail() const { return slot_.detail.value_or(QString()); }
    windows::AgentWorkLineModel* workLine() const { return workLine_; }
    QString whole() const { return slot_.whole; }
    QString cleaned() const { return slot_.cleaned.value_or(QString()); }
    bool hasCleaned() const { return slot_.cleaned.has_value(); }
    bool markdown() const { return slot_.markdown; }
    QString subject() const { return slot_.subject.value_or(QString()); }
    QString time() const { return slot_.time; }
    QString more() const { return slot_.more; }
    int foldLines() const { return slot_.foldLines; }
    QString gist() const { return slot_.gist; }
    QString pullRequest() const { return slot_.pullRequest.value_or(QString()); }
    bool pullRequestFailed() const { return slot_.pullRequestFailed; }
    static QString pullRequestHelp() { return list::pullRequestHelp(); }
    static QString pullRequestSymbol() { return QStringLiteral("arrow.triangle.pull"); }
    static QString taskSymbol() { return QStringLiteral("link"); }

    static double padding() { return 14; }
    static double spacing() { return 8; }
    static double lineSpacing() { return 4; }
    static double detailPadding() { return 10; }
    static double detailRadius() { return 8; }
    static int taskLines() { return 2; }
    static int smallType() { return int(GlassType::body); }
    static int textType() { return int(GlassType::message); }

  signals:
    void changed();

  private:
    void refresh();

    windows::ItemBody& body_;
    list::MessageSlot slot_;
    // Made again only for another glance, so that files the user unfolded
    // stay unfolded while the item stays.
    windows::AgentWorkLineModel* workLine_ = nullptr;
};

} // namespace brx
