#pragma once
// A code template turned into the text to insert: later lines indented to the caret's
// column, and the places its marks name (the caret, pasted text, markers) taken out.

#include <QString>
#include <QStringList>

#include <vector>

struct TTemplateText {
    QString Text;
    // Where the caret goes, counted from the start of Text; -1: after the inserted text.
    int CaretOffset = -1;
    // Offsets in Text of the markers, in the template's order.
    std::vector<int> Markers;
};

// Code: the template's lines. Advanced: "<caret>", "<paste>" and "<marker>" (any case) are
// marks; else the first "|" marks the caret. Indent: spaces put before every line after
// the first. Clipboard: the text a "<paste>" mark stands for. LineBreak: the break between
// lines, the document's own, also for any break held inside a line of Code.
TTemplateText ExpandTemplateText(const QStringList& Code, bool Advanced, int Indent, const QString& Clipboard,
                                 const QString& LineBreak);
