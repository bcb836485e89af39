#!/usr/bin/env python3
"""The source checks of scripts/ on small trees of their own: each case
writes a few files, runs the check on them and expects it to pass, or to
fail naming the faulty lines.

usage: source_checks_test.py <SOURCE_ROOT>
"""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPTS = os.path.join(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../.."),
                       "scripts")

THEME_H = """
class Theme : public QObject {
  public:
    enum TextStyle { Label = 0, Footnote = 2, Body = 4, Title = 12 };
    enum GlyphStyle { Dot = 0, Symbol = 3 };
    enum FixedFont { CaptionFont = 0, BodyFont = 1 };
    enum Design { Standard = 0, Rounded = 1 };
    enum Animation { QuickEase = 0 };
};
"""


def run(script, files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                out.write(text)
        done = subprocess.run([sys.executable, os.path.join(SCRIPTS, script), root], capture_output=True, text=True)
        return done.returncode, done.stdout


def expect(case, result, fault, *also):
    """The check's (exit code, output): with a fault, a failure that names
    it and each of `also`; without, a pass that prints nothing."""
    code, out = result
    if fault:
        case.assertEqual(code, 1, out)
        for words in (fault,) + also:
            case.assertIn(words, out)
    else:
        case.assertEqual((code, out), (0, ""))


class StyleNames(unittest.TestCase):
    def check(self, files):
        return run("check-style-names", {"ui/Theme.h": THEME_H, **files})

    def test_a_style_given_as_a_number_or_a_size_is_named(self):
        # (what the view holds, the words of the fault)
        cases = [
            ("font: Theme.glassFont(13, Font.DemiBold, -1, Theme.typeSize)", "a number where a style is taken"),
            ("font: Theme.glassFont(card.inset ? 12.5 : 13.5)", "a number where a style is taken"),
            ("font: Theme.font(root.look.titleFont || 0)", "a number where a style is taken"),
            ("font: Theme.glassFont(root.looks.barLabelSize, Font.Medium)", "a size where a style is taken"),
            ("font.pointSize: Theme.textSize(root.titlePt, Theme.typeSize)", "a size where a style is taken"),
            ("font: Theme.glassFont(Theme.Title, -1, 1)", "a number where a design is taken"),
            ("font: Theme.glassFont(Theme.Symbol)", "Theme.Symbol is no TextStyle"),
            ("font.pointSize: Theme.glyphSize(Theme.Body)", "Theme.Body is no GlyphStyle"),
        ]
        for line, fault in cases:
            with self.subTest(line):
                expect(self, self.check({"day/qml/Row.qml": "Text {\n    %s\n}\n" % line}), fault, "day/qml/Row.qml:2: ")

    def test_a_model_gives_the_styles_qml_passes_by_name(self):
        qml = {"day/qml/Row.qml": "Text {\n    font: Theme.glassFont(root.size.titleType)\n"
                                  "    font.bold: Theme.font(root.size.captionFont).bold\n}\n"}
        # (C++ file, its text, the fault's place or "" for none)
        cases = [
            ("day/Row.cpp", '{QStringLiteral("titleType"), 19},', "day/Row.cpp:1: \"titleType\""),
            ("chat/Look.cpp", '{QStringLiteral("titleType"), 5},', "chat/Look.cpp:1: \"titleType\""),
            ("day/Row.h", "Q_PROPERTY(int titleType READ titleType CONSTANT)\nstatic int titleType() { return 5; }",
             "day/Row.h:2: titleType"),
            ("day/Row.cpp", '{QStringLiteral("captionFont"), 11.5},', "day/Row.cpp:1: \"captionFont\""),
            ("day/Row.cpp", '{QStringLiteral("titleType"), int(GlassType::subtitle)},', ""),
            # The widget names its point sizes ...Font; the day's views do not read its look.
            ("widget/Look.cpp", '{QStringLiteral("captionFont"), 11.5},', ""),
            # A number under a name no view passes as a style.
            ("day/Row.cpp", '{QStringLiteral("titleHeight"), 19},', ""),
        ]
        for path, text, fault in cases:
            with self.subTest(path=path, text=text):
                expect(self, self.check({**qml, path: text + "\n"}), fault)

    def test_named_styles_pass(self):
        code, out = self.check({"shell/qml/Bar.qml": """Text {
    font: Theme.glassFont(card.inset ? Theme.Footnote : Theme.Body, Font.DemiBold, Theme.Rounded, Theme.typeSize)
    font.pointSize: Theme.glyphSize(root.looks.barSymbolGlyph, Theme.typeSize) * Theme.pointScale
    font.weight: Theme.font(root.look.detailFont || Theme.CaptionFont).weight
    property int d: Theme.animationDuration(Theme.QuickEase)
}
"""})
        self.assertEqual((code, out), (0, ""))


class OnlyTests(unittest.TestCase):
    def check(self, files):
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                    out.write(text)
            done = subprocess.run([sys.executable, os.path.join(SCRIPTS, "check-only-tests"), "--check", root],
                                  capture_output=True, text=True)
            return done.returncode, done.stdout

    def test_a_rule_only_tests_reach_is_named_unless_it_says_why(self):
        header = {"day/Rule.h": "#pragma once\n\n// Whether it rains.\nbool rains(int day);\n",
                  "day/Rule.cpp": '#include "day/Rule.h"\n\nbool\nrains(int day) {\n    return day > 2;\n}\n'}
        tested = {"tests/day/RuleTest.cpp": "TEST(Rule, Rains) { EXPECT_TRUE(rains(3)); }\n"}
        # (more files, the fault's words or "" for none)
        cases = [
            (tested, "day/Rule.h:4: rains is named by tests only"),
            ({}, "day/Rule.h:4: rains is named by no one"),
            ({**tested, "day/Use.cpp": "void f(QStringList& parts) { parts << rains(1); }\n"}, ""),
            ({**tested, "day/Use.cpp": "void f(bool a) {\n    if (a)\n        g();\n    else\n        rains(1);\n}\n"}, ""),
            ({**tested, "day/qml/Sky.qml": "Text { visible: day.rains(1) }\n"}, ""),
            ({**tested, "day/Rule.h": "#pragma once\n\n// Whether it rains (for tests).\nbool rains(int day);\n"},
             ""),
            ({**tested, "scripts/check-only-tests-pending.txt": "# being mended\nrains\n"}, ""),
        ]
        for more, fault in cases:
            with self.subTest(more=sorted(more), fault=fault):
                expect(self, self.check({**header, **more}), fault)


class UnreadMembers(unittest.TestCase):
    MODEL = """class RowView : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(int pinnedCount READ pinnedCount NOTIFY changed)
  public:
    QString title() const;
    int pinnedCount() const { return pinned_; }
    Q_INVOKABLE void closePage();
};
"""
    DEFINED = "QString RowView::title() const { return {}; }\nvoid RowView::closePage() {}\n"

    def check(self, files):
        return run("check-unread-members", {"day/RowView.h": self.MODEL, "day/RowView.cpp": self.DEFINED, **files})

    def test_a_member_nothing_but_a_test_reads_is_named(self):
        result = self.check({"day/qml/Row.qml": "Text { text: view.title }\n",
                             "tests/day/RowViewTest.cpp": "view.closePage(); view.pinnedCount();\n",
                             "day/Other.cpp": "// view.closePage() once closed the page\n"})
        expect(self, result, "day/RowView.h:4: property RowView::pinnedCount",
               "day/RowView.h:8: invokable RowView::closePage")
        self.assertNotIn("::title", result[1])

    def test_what_a_view_the_gallery_or_the_program_reads_passes(self):
        # (where the read is, its text)
        reads = [
            ("day/qml/Row.qml", "Text { text: view.title; visible: pinnedCount > 0 }\nButton { onClicked: view.closePage() }\n"),
            ("day/qml/Row.qml", "Text { text: view.title }\nConnections { function onPinnedCountChanged() {} }\n"
                                "MouseArea { onClicked: view.closePage() }\n"),
            ("app/RowGallery.cpp", 'galleryQml("Row { Component.onCompleted: closePage() }");\n'
                                   'galleryQml("Text { text: view.title + view.pinnedCount }");\n'),
        ]
        for path, text in reads:
            with self.subTest(text=text):
                self.assertEqual(self.check({path: text}), (0, ""))
        # The program's C++ reads the count and closes the page.
        code, out = self.check({"day/qml/Row.qml": "Text { text: view.title }\n",
                                "day/Host.cpp": "if (view.pinnedCount() > 1) view.closePage();\n"})
        self.assertEqual((code, out), (0, ""))


class LeavingInput(unittest.TestCase):
    # A kit of the small tree: a button (it takes clicks through its
    # MouseArea), the wash-out row that turns itself off as it leaves, the
    # fade-out transition that turns its row off, and the slot drawn while
    # the number its user moves is above 0.
    KIT = {
        "ui/qml/Press.qml": "Item {\n    signal clicked()\n    MouseArea { anchors.fill: parent; onClicked: parent.clicked() }\n}\n",
        "ui/qml/WashRow.qml": "Item {\n    id: root\n    property bool leaving: false\n"
                              "    Item { id: body; enabled: !root.leaving }\n}\n",
        "ui/qml/FadeOut.qml": 'Transition {\n    PropertyAction { property: "enabled"; value: false }\n'
                              '    NumberAnimation { property: "opacity"; to: 0 }\n}\n',
        "ui/qml/EdgeSlot.qml": "Item {\n    id: slot\n    property real shown: 0\n    default property alias content: body.data\n"
                               "    visible: shown > 0\n    Item { id: body; opacity: slot.shown }\n}\n",
    }

    # A note fading out that still holds its button; the line its guard goes in.
    FADE = ("Item {\n    id: root\n    opacity: note.shown ? 1 : 0\n    visible: opacity > 0\n%s"
            "    Behavior on opacity { NumberAnimation {} }\n    Press { onClicked: note.close() }\n}\n")

    def check(self, view, more=None):
        return run("check-leaving-input", {**self.KIT, "day/qml/Note.qml": view, **(more or {})})

    def test_an_item_kept_while_it_leaves_takes_no_input(self):
        fade = self.FADE
        edge = ("Item {\n    id: root\n    property bool open\n"
                "    EdgeSlot { shown: root.open ? 1 : 0; %sBehavior on shown { NumberAnimation {} }; %s }\n}\n")
        rows = ("ListView {\n    remove: %s\n    delegate: %s {\n        Press { onClicked: list.go(index) }\n"
                "    }\n}\n")
        # (the view, the place of the fault or "" for none)
        cases = [
            (fade % "", "day/qml/Note.qml:1: root is kept while it leaves"),
            (fade % "    enabled: note.shown\n", ""),
            # An enabled that follows the fade stays on while it fades.
            (fade % "    enabled: opacity > 0\n", "day/qml/Note.qml:1: root is kept"),
            (fade % "    enabled: visible\n", "day/qml/Note.qml:1: root is kept"),
            # One that reads nothing of what keeps it stays on too.
            (fade % "    enabled: parent.enabled\n", "day/qml/Note.qml:1: root is kept"),
            # What keeps it, through a number a motion moves or the code that ends its stay.
            ("Item {\n    property real openness: note.open ? 1 : 0\n    Behavior on openness { NumberAnimation {} }\n"
             "    visible: openness > 0\n    enabled: note.open\n    Press {}\n}\n", ""),
            ("Item {\n    property string kept: \"\"\n    visible: kept !== \"\"\n    enabled: note.open\n"
             "    onOpenChanged: if (!note.open) kept = \"\"\n    Press {}\n}\n", ""),
            (fade.replace("Press { onClicked: note.close() }", "Text { text: note.words }") % "", ""),
            # Kept by a state of its own, or while the animation that moves it out runs.
            ("Item {\n    property string kept: \"\"\n    visible: kept !== \"\"\n    Press {}\n}\n",
             "day/qml/Note.qml:1: Item is kept"),
            ("Item {\n    visible: shown || fadeOut.running\n    NumberAnimation { id: fadeOut }\n"
             "    Press {}\n}\n", "day/qml/Note.qml:1: Item is kept"),
            ("Item {\n    property real openness: 0\n    Behavior on openness { NumberAnimation {} }\n"
             "    visible: openness > 0\n    Press {}\n}\n", "day/qml/Note.qml:1: Item is kept"),
            # A loader fading with what it made, which turns itself off as it fades.
            ("Item {\n    id: root\n    property bool shown\n    Loader {\n        opacity: root.shown ? 1 : 0\n"
             "        visible: opacity > 0\n        sourceComponent: Item {\n            opacity: root.shown ? 1 : 0\n"
             "            visible: opacity > 0\n            enabled: root.shown\n            Press {}\n        }\n    }\n}\n",
             ""),
            # A slot kept while the number its user moves goes to rest: turned off
            # where it is used, by an item around it or by what takes input in it.
            (edge % ("", "Press {}"), "day/qml/Note.qml:4: EdgeSlot is kept while it leaves"),
            (edge % ("enabled: root.open; ", "Press {}"), ""),
            (edge % ("", "Column { enabled: root.open; Press {} }"), ""),
            (edge % ("", "Column { enabled: parent.enabled; Press {} }"), "day/qml/Note.qml:4: EdgeSlot is kept"),
            (edge.replace("Behavior on shown { NumberAnimation {} }; ", "") % ("", "Press {}"), ""),
            ("Item {\n    id: root\n    property bool leaving\n    enabled: !leaving\n"
             "    onLeavingChanged: if (leaving) away.start()\n"
             "    NumberAnimation { id: away; target: edge; property: \"shown\"; to: 0 }\n"
             "    EdgeSlot { id: edge; shown: 1; Press {} }\n}\n", ""),
            # A list's row kept by its remove transition.
            (rows % ("Transition { NumberAnimation { property: \"opacity\"; to: 0 } }", "Item"),
             "day/qml/Note.qml:3: Item is kept"),
            (rows % ("FadeOut {}", "Item"), ""),
            (rows % ("Transition {}", "WashRow"), ""),
            # A row its model keeps, marked leaving.
            ("Item {\n    required property bool leaving\n    Press {}\n}\n", "day/qml/Note.qml:1: Item is kept"),
            ("Item {\n    required property bool leaving\n    enabled: !leaving\n    Press {}\n}\n", ""),
            # A page the code slides out.
            ("ParallelAnimation {\n    required property Item leaving\n}\n", "day/qml/Note.qml:1: ParallelAnimation"),
            ("Item {\n    function slide(page, leaving) {\n        leaving.enabled = false\n    }\n"
             "    Component { ParallelAnimation { required property Item leaving } }\n}\n", ""),
            # A Shortcut is no item: the kept item's enabled leaves it on.
            (fade.replace("Press { onClicked: note.close() }", "Shortcut { sequence: \"Escape\" }")
             % "    enabled: note.shown\n", "day/qml/Note.qml:7: a Shortcut"),
            (fade.replace("Press { onClicked: note.close() }",
                          "Shortcut { sequence: \"Escape\"; enabled: note.shown }") % "    enabled: note.shown\n", ""),
        ]
        for view, fault in cases:
            with self.subTest(view=view):
                expect(self, self.check(view), fault)


    def test_an_allowed_place_passes_and_an_entry_that_names_no_place_is_named(self):
        allowed = "# its button stays for a reason\nday/qml/Note.qml root\n"
        self.assertEqual(self.check(self.FADE % "", {"scripts/leaving-input-allowed.txt": allowed}), (0, ""))
        expect(self, self.check(self.FADE % "", {"scripts/leaving-input-allowed.txt": allowed + "day/qml/Gone.qml root\n"}),
               "scripts/leaving-input-allowed.txt:3: day/qml/Gone.qml root is no place kept while it leaves")


class EnvironmentValues(unittest.TestCase):
    def test_a_view_declaring_an_environment_value_is_named_unless_readonly_or_allowed(self):
        allowed = {"scripts/check-environment-values-allowed.txt": "# the sky's tint\ncapture/qml/Card.qml dark  # why\n"}
        # (the files beyond the view, the view's line, the fault's words or "" for none)
        cases = [
            ({}, "property bool glassSea: false", "day/qml/Row.qml:2: glassSea is a value of the environment"),
            ({}, "property alias glassSea: look.glassSea", "day/qml/Row.qml:2: glassSea"),
            ({}, "required property bool reduceMotion", "day/qml/Row.qml:2: reduceMotion"),
            ({}, "property bool glass: true", "day/qml/Row.qml:2: glass is"),
            ({}, "readonly property bool dark: view.darkSky", ""),
            ({}, "// once: property bool glassSea: false", ""),
            ({}, "property bool glassy: false", ""),
            ({}, "KitLook { glassSea: Environment.glassSea }", ""),
            (allowed, "property bool dark: false", "day/qml/Row.qml:2: dark is"),
            # The entry names a declaration that is no longer there.
            (allowed, "required property bool dark", "check-environment-values-allowed.txt:2: capture/qml/Card.qml "
                                                    "declares no dark"),
        ]
        for more, line, fault in cases:
            with self.subTest(line=line, more=sorted(more)):
                expect(self, run("check-environment-values", {"day/qml/Row.qml": "Item {\n    %s\n}\n" % line, **more}),
                       fault)
        code, out = run("check-environment-values", {**allowed, "capture/qml/Card.qml": "Item {\n    required property bool dark\n}\n"})
        self.assertEqual((code, out), (0, ""))


class QtTestChecks(unittest.TestCase):
    def test_a_qtest_check_in_a_test_is_named(self):
        # (the test's line, the macro named or "" for none)
        cases = [
            ("QTRY_VERIFY(view.isReady());", "QTRY_VERIFY"),
            ("QTRY_COMPARE_WITH_TIMEOUT(view.count(), 2, 1000);", "QTRY_COMPARE_WITH_TIMEOUT"),
            ("QVERIFY2(ok, \"opened\");", "QVERIFY2"),
            ("QCOMPARE (a, b);", "QCOMPARE"),
            ("if (!ok) QFAIL(\"no window\");", "QFAIL"),
            ("ASSERT_TRUE(test::spinUntil([&] { return view.isReady(); }));", ""),
            ("QTest::keyClick(window, Qt::Key_Escape); // not QVERIFY(done)", ""),
            ("const char* help = \"QCOMPARE(a, b) ends the test\";", ""),
            ("/* once QTRY_VERIFY(ready) */ EXPECT_TRUE(ready);", ""),
        ]
        for line, macro in cases:
            with self.subTest(line):
                expect(self, run("check-qtest-checks", {"tests/day/RowTest.cpp": "TEST(Row, Shows) {\n    %s\n}\n" % line}),
                       macro and "tests/day/RowTest.cpp:2: %s " % macro)


class EdgeMoves(unittest.TestCase):
    def check(self, qml, allowed=None):
        files = {"day/qml/Part.qml": "Item {\n    id: part\n%s\n}\n" % qml}
        if allowed is not None:
            files["scripts/edge-moves-allowed.txt"] = allowed
        return run("check-edge-moves", files)

    def test_a_move_by_a_fixed_distance_is_named(self):
        # (what the view holds, the line of the fault or None for none)
        cases = [
            ("    transform: Translate { y: part.open ? 0 : -6; Behavior on y { NumberAnimation {} } }", 3),
            ("    NumberAnimation { target: part; property: \"y\"; from: -root.metrics.enterShift; to: 0 }", 3),
            ("    NumberAnimation {\n        target: part; property: \"x\"\n        from: 24; to: 0\n    }", 5),
            ("    y: part.shown ? 0 : 48\n    Behavior on y { SpringAnimation {} }", 3),
            # A size that is no item's: a fixed distance under another name.
            ("    y: shown ? 0 : root.size.rowHeight\n    Behavior on y { NumberAnimation {} }", 3),
            # By the item's own size, or through the shared move from an edge.
            ("    transform: Translate { y: -(1 - part.opacity) * part.height }", None),
            ("    transform: EdgeMove { item: part; edge: Qt.BottomEdge; away: 1 - part.opacity }", None),
            ("    NumberAnimation { target: part; property: \"x\"; from: area.width; to: 0 }", None),
            ("    y: part.shown ? 0 : height + 12\n    Behavior on y { NumberAnimation {} }", None),
            ("    y: part.shown ? 0 : -part.implicitHeight\n    Behavior on y { NumberAnimation {} }", None),
            # Not a position, or no move between places: the check leaves it.
            ("    NumberAnimation { target: part; property: \"opacity\"; from: 0; to: 1 }", None),
            ("    y: part.top + 4\n    Behavior on y { NumberAnimation {} }", None),
            ("    // Translate { y: -8 } in a comment\n    opacity: 1", None),
        ]
        for qml, line in cases:
            with self.subTest(qml):
                expect(self, self.check(qml), line and "day/qml/Part.qml:%d: " % line, "moves by a fixed distance")

    def test_an_allowed_motion_passes_and_an_entry_that_matches_nothing_is_named(self):
        qml = "    transform: Translate { y: part.arrived ? 0 : -10 }"
        self.assertEqual(self.check(qml, "# stands higher before it arrives\nday/qml/Part.qml: part.arrived ? 0 : -10\n"),
                         (0, ""))
        expect(self, self.check(qml, "day/qml/Part.qml: part.arrived ? 0 : -10\nday/qml/Gone.qml: -4\n"),
               "scripts/edge-moves-allowed.txt:2: day/qml/Gone.qml: -4: matches no motion")


if __name__ == "__main__":
    unittest.main()
