#pragma once

// An editor's line spacing: every paragraph of its document gets `spacing`
// added between its lines, now and as the text changes (a paragraph the
// user makes, the text set afresh). A QML TextEdit has no line spacing of
// its own; its `textDocument` reaches the document:
//   Component.onCompleted: view.spaceLines(textDocument)
// Setting a paragraph's spacing joins the edit that made the paragraph, so
// undoing takes both.

class QObject;
class QTextDocument;

namespace brx {

// Spaces the lines of `document` from now on, for as long as `context`
// lives.
void spaceTextLines(QTextDocument* document, double spacing, QObject* context);

} // namespace brx
