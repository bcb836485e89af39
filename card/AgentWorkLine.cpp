/*
 * Works out what the line, its fold link and its tooltip say about one glance. The free functions
 * hold the rules and depend on their arguments alone. AgentWorkLineModel keeps the glance, the
 * unfolded flag and the pressing colour, and its getters recompute from these on each read, so a
 * setter has nothing to refresh and just emits changed().
 */
#include "card/AgentWorkLine.h"

#include "model/DayTextFormat.h"

#include <QStringList>

namespace brx::windows {

namespace {

const QString kSeparator = QStringLiteral(" \u00B7 ");

} // namespace

bool showsWorkLine(const AgentGlance& glance) { return !glance.notes.empty() || !glance.files.empty(); }

// Five files while folded give 2, and exactly three give 0. The early return also keeps the
// unsigned subtraction from wrapping with fewer than three.
std::size_t hiddenFiles(const AgentGlance& glance, bool allFiles) {
    if (allFiles || glance.files.size() <= kWorkLineFiles)
        return 0;
    return glance.files.size() - kWorkLineFiles;
}

std::vector<WorkLineRun> workLineRuns(const AgentGlance& glance, bool allFiles) {
    std::vector<WorkLineRun> runs;
    for (const AgentGlance::Note& note : glance.notes) {
        if (!runs.empty())
            runs.push_back({kSeparator, false});
        runs.push_back({note.text, note.pressing});
    }
    if (glance.files.empty())
        return runs;
    QString files;
    // Asking hiddenFiles keeps the text in step with the fold link. In the other branch there are
    // more than kWorkLineFiles files, so the indexes below stay in range.
    if (hiddenFiles(glance, allFiles) == 0) {
        files = localeAndList(glance.files);
    } else {
        QStringList first;
        for (std::size_t i = 0; i < kWorkLineFiles; ++i)
            first << glance.files[i];
        files = first.join(QStringLiteral(", "));
    }
    runs.push_back({(glance.notes.empty() ? QString() : kSeparator) + QStringLiteral("Changed ") + files, false});
    return runs;
}

QString moreFilesTitle(std::size_t hidden) { return QStringLiteral("and %1 more").arg(hidden); }

QString failingTestsTip(const TextList& failingTests) {
    if (failingTests.empty())
        return {};
    QStringList lines{QStringLiteral("Failing:")};
    // Thirteen names give twelve lines and then "and 1 more".
    for (std::size_t i = 0; i < failingTests.size() && i < kWorkLineTests; ++i)
        lines << failingTests[i];
    if (failingTests.size() > kWorkLineTests)
        lines << QStringLiteral("and ") + QString::number(failingTests.size() - kWorkLineTests) + QStringLiteral(" more");
    return lines.join(u'\n');
}

AgentWorkLineModel::AgentWorkLineModel(AgentGlance glance, QObject* parent)
    : QObject(parent), glance_(std::move(glance)) {}

QString AgentWorkLineModel::styledText() const {
    QString out;
    for (const WorkLineRun& run : workLineRuns(glance_, allFiles_)) {
        // Escaping comes before the font tag is added, so a "<" in a note or file name shows as a
        // character and the tag itself stays markup.
        const QString text = run.text.toHtmlEscaped();
        // Until a valid colour is set, pressing runs come out like the others.
        if (run.pressing && pressingColor_.isValid())
            out += QStringLiteral("<font color=\"") + pressingColor_.name(QColor::HexRgb) + QStringLiteral("\">") +
                   text + QStringLiteral("</font>");
        else
            out += text;
    }
    return out;
}

void AgentWorkLineModel::setPressingColor(const QColor& color) {
    if (color == pressingColor_)
        return;
    pressingColor_ = color;
    emit changed();
}

void AgentWorkLineModel::showAllFiles() {
    if (allFiles_)
        return;
    allFiles_ = true;
    emit changed();
}

} // namespace brx::windows
