#pragma once

// The priority people of the General page: four lists of people and
// companies whose messages are treated apart ("Put first", "Fewer from",
// "Never from", "Looked at closer"), each entry with a "Remove" button. The
// section adds nobody, and keeps nothing: every read resolves the lists
// anew from the settings and the people the user deals with.
//   PrioritySectionModel { id: people; view: root.view }
//   Repeater { model: people.sections; ... onClicked: people.remove(list, row.key) }

#include "windows/SettingsSectionModel.h"

#include "model/records/Person.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx::windows {

enum class PriorityList { putFirst, fewerFrom, neverFrom, lookedAtCloser };

// One row: the person it stands for, its identity (the stored key for "Put
// first", the person's key otherwise) and its texts.
struct PriorityRow {
    Person person;
    QString key;
    QString title;
    QString detail;
    QString removeHelp;
};

// One section with its rows; `empty` is the text shown in place of rows.
struct PrioritySectionFace {
    PriorityList list = PriorityList::putFirst;
    QString title;
    QString help;
    QString footer;
    QString empty;
    std::vector<PriorityRow> rows;
};

// The sections shown, in order: "Put first" always, each other one only
// while its list has an entry.
std::vector<PrioritySectionFace> prioritySections(const AppModel& model);

// The simple look lists the same people as rules of what shows, one line
// each: the name (with its detail as hover help, or the name when there is
// none), the rule's short label and the kind's hover help.
struct WhatShowsRule {
    PriorityList list = PriorityList::putFirst;
    QString key;
    QString name;
    QString detail;
    QString rule;
    QString help;
};
// "Put first", "Only clear asks", "Left out" and "Read closer", in that
// order; an empty list gives no rows.
std::vector<WhatShowsRule> whatShowsRules(const AppModel& model);

class PrioritySectionModel : public SettingsSectionModel {
    Q_OBJECT
    QML_ELEMENT
    // Each section: {list, title, help, footer, empty, rows: [{key, title,
    // detail, removeHelp}]}.
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
    // The simple look's rule rows: {list, key, name, tip, rule, help}.
    Q_PROPERTY(QVariantList ruleRows READ ruleRows NOTIFY changed)
    Q_PROPERTY(QString removeTitle READ removeTitle CONSTANT)
    Q_PROPERTY(int gap READ gap CONSTANT)

  public:
    explicit PrioritySectionModel(QObject* parent = nullptr);

    QVariantList sections() const;
    QVariantList ruleRows() const;
    QString removeTitle() const { return QStringLiteral("Remove"); }
    int gap() const { return 8; }

    // "Remove" on the row `key` of the list `list` (a PriorityList): at
    // once, without asking; nothing when no row has the key any more.
    Q_INVOKABLE void remove(int list, const QString& key);

  private:
    void watch(AppModel& model) override;

};

} // namespace brx::windows
