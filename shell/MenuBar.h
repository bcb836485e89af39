#pragma once

// The app's Item, Go and Help menus as the main window's menu bar draws them
// (AppMenus in QML): the entries of each menu, and for each command its
// title, enabled state, check mark and shortcut, worked out from the model by
// the rule of shell/MenuCommands.h. The states are worked out again whenever
// a field they read changes; choosing a command (or its shortcut) checks the
// rule once more before it runs.
//
// One object per process; it holds the model weakly and does nothing
// without one.

#include "shell/MenuCommands.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

class QJSEngine;
class QQmlEngine;

namespace brx {

class AppModel;

class MenuBar : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppMenus)
    QML_SINGLETON
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    Q_PROPERTY(QVariantList menus READ menus CONSTANT)
    Q_PROPERTY(QString helpMenuTitle READ helpMenuTitle CONSTANT)
    Q_PROPERTY(QString helpTitle READ helpTitle CONSTANT)
    Q_PROPERTY(QStringList helpSequences READ helpSequences CONSTANT)
    Q_PROPERTY(QString helpShortcutText READ helpShortcutText CONSTANT)
    Q_PROPERTY(QString helpPlainSequence READ helpPlainSequence CONSTANT)
    Q_PROPERTY(QString undoSequence READ undoSequence CONSTANT)
    Q_PROPERTY(QString appMenuTitle READ appMenuTitle CONSTANT)
    Q_PROPERTY(QString settingsTitle READ settingsTitle CONSTANT)
    Q_PROPERTY(QString settingsSequence READ settingsSequence CONSTANT)
    Q_PROPERTY(QString settingsShortcutText READ settingsShortcutText CONSTANT)
    Q_PROPERTY(int barHeight READ barHeight CONSTANT)
    Q_PROPERTY(int highlightRadius READ highlightRadius CONSTANT)
    Q_PROPERTY(int keyGap READ keyGap CONSTANT)
    Q_PROPERTY(int menuWidth READ menuWidth CONSTANT)
    Q_PROPERTY(int reasonGap READ reasonGap CONSTANT)
    Q_PROPERTY(int reasonPadding READ reasonPadding CONSTANT)

  public:
    static MenuBar& shared();
    static MenuBar* create(QQmlEngine*, QJSEngine*);

    // Binds the model (again); the states follow its fields from now on.
    void bind(AppModel& model);
    AppModel* model() const { return alive_ ? model_ : nullptr; }

    int revision() const { return revision_; }
    // The menus of the bar, in order: each {title, entries}, an entry being
    // {tag, separator, sequence, shortcutText, plain, checkable}. The update
    // item is left out: no updater can check on Linux.
    QVariantList menus() const;

    // The state of the command `tag` as of the last revision; a tag that is no
    // command, or no model, gives an empty, disabled, unchecked item.
    // `reason` says why a command is off (empty while it is on).
    Q_INVOKABLE QString title(int tag) const;
    Q_INVOKABLE bool enabled(int tag) const;
    Q_INVOKABLE bool checked(int tag) const;
    Q_INVOKABLE QString reason(int tag) const;

    // Works the states out again now (a menu is about to open).
    Q_INVOKABLE void refresh();
    // Runs the command `tag` when it is enabled now; true when it ran.
    Q_INVOKABLE bool trigger(int tag);
    // Takes back what Undo would take back now; true when there was something.
    Q_INVOKABLE bool undo();
    // "Brenvix Help": the keyboard-shortcuts sheet, in the main window.
    Q_INVOKABLE void showHelp();
    // "Settings…" (Ctrl+,) in the app's own menu, first on the bar: the
    // desktop has no application menu to hold it. Opens the settings window
    // on the tab last shown.
    Q_INVOKABLE void openSettings();
    QString appMenuTitle() const;
    QString settingsTitle() const { return QStringLiteral("Settings\u2026"); }
    QString settingsSequence() const;
    QString settingsShortcutText() const;
    // Tells the menus whether the main window is the active window.
    Q_INVOKABLE void setWindowKey(bool active);

    QString helpMenuTitle() const { return QStringLiteral("Help"); }
    QString helpTitle() const { return QStringLiteral("Brenvix Help"); }
    // Ctrl+? and its spelling on layouts where ? is Shift+/, and the plain ?.
    QStringList helpSequences() const;
    QString helpShortcutText() const;
    QString helpPlainSequence() const { return QStringLiteral("?"); }
    QString undoSequence() const;
    // The bar's height, the corner radius of a highlight, and the least gap
    // between a command's title and its keys.
    int barHeight() const { return 28; }
    int highlightRadius() const { return 4; }
    int keyGap() const { return 40; }
    // The least width of an open menu.
    int menuWidth() const { return 200; }
    // The room between the reason of an entry that is off, shown beside
    // the menu, and the menu; the reason's padding.
    int reasonGap() const { return 4; }
    int reasonPadding() const { return 8; }

  signals:
    void revisionChanged();

  private slots:
    // Works the states out again once the current change is over.
    void changedSoon();

  private:
    MenuBar() = default;

    // The model, while `alive_` (which watches it) says it is there.
    AppModel* model_ = nullptr;
    QPointer<QObject> alive_;
    std::vector<QMetaObject::Connection> connections_;
    std::vector<MenuItemState> states_;
    int revision_ = 0;
    bool pending_ = false;
};

} // namespace brx
