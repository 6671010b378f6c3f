#pragma once
// A document for tests of the main window: every value the main window reads is a plain
// field, the text lives in a text store of its own, and the caret offset can be made to
// raise, as an editor does while it cannot place its caret.

#include "document/DocumentView.h"
#include "engine/ecMemoStrings.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <stdexcept>

class FakeDocumentView : public QObject, public IDocumentView {
public:
    explicit FakeDocumentView(QObject* parent = nullptr) : QObject(parent) {}

    TCaretPos CaretPos() const override { return Caret; }
    int CaretStrPos() const override
    {
        if (CaretRaises)
            throw std::runtime_error("caret outside the text");
        return Offset;
    }
    bool OverwriteMode() const override { return Overwrite; }
    int SelStart() const override { return SelectionStart; }
    int SelLength() const override { return SelectionLength; }
    bool Modified() const override { return IsModified; }
    const TSyntMemoStrings& Lines() const override { return Text; }
    QString LexerName() const override { return Lexer; }
    QString ShowName() const override { return Name; }
    bool SidePanelVisible() const override { return SidePanel; }
    int SearchSelCount() const override { return SearchSelections; }
    bool SystemAutoReplace() const override { return MultiReplace; }
    int ObszarStart() const override { return AreaStart; }
    int ObszarEnd() const override { return AreaEnd; }
    QWidget* TabSheet() const override { return Sheet; }

    // Puts the text in and the caret after its last character, as typing it would.
    void SetText(const QString& text)
    {
        Text.SetTextStr(text);
        Offset = int(text.size());
        const qsizetype lineStart = text.lastIndexOf(u'\n') + 1;
        Caret = {int(text.size() - lineStart), int(text.count(u'\n'))};
    }

    TSyntMemoStrings Text;
    TCaretPos Caret;
    int Offset = 0;
    bool CaretRaises = false;
    bool Overwrite = false;
    int SelectionStart = 0;
    int SelectionLength = 0;
    bool IsModified = false;
    QString Lexer;
    QString Name = QStringLiteral("Bez nazwy 1");
    bool SidePanel = false;
    int SearchSelections = 0;
    bool MultiReplace = false;
    int AreaStart = 0;
    int AreaEnd = 0;
    QPointer<QWidget> Sheet;
};
