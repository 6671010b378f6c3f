#pragma once
// A writable text view without an editor, for the formatting tool, its tests and its
// fuzzer: it keeps the text and the caret and counts the editor updates made on it.

#include "document/PlainTextView.h"
#include "document/TextEditView.h"

class PlainTextEditView : public ITextEditView {
public:
    TSyntMemoStrings text;
    int caret = 0;
    QString key;
    QString newLine = QStringLiteral("\r\n");
    int updates = 0;      // completed BeginUpdate/EndUpdate pairs
    int replacements = 0; // ReplaceText calls

    const TSyntMemoStrings& Lines() const override { return text; }
    int CaretStrPos() const override { return caret; }
    int CaretPosToStrPos(TCaretPos P) const override { return P.X; }
    QString LanguageKeyAt(int) const override { return key; }
    QString FileName() const override { return QString(); }
    QString Syntax() const override { return key; }
    QString NewLine() const override { return newLine; }
    void BeginUpdate() override { ++FDepth; }
    void EndUpdate() override
    {
        if (--FDepth == 0)
            ++updates;
    }
    void ReplaceText(int Offset, int Count, const QString& Text) override
    {
        QString all = text.GetTextStr();
        all.replace(Offset, Count, Text);
        text.SetTextStr(all);
        ++replacements;
    }
    void SetCaretStrPos(int Offset) override { caret = Offset; }

private:
    int FDepth = 0;
};
