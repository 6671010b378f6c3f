// The keys of a document window's editor: the form sees each key first, then the
// multi-selection and the typing aids (DocumentAssist.cpp) take theirs.

#include "document/Okno.h"
#include "document/DocumentAssist.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"

void TfOkno::CreateKeyHandlers()
{
    // The form sees every key of the editor first, as a window that embeds the document
    // may want its own keys; what it consumes never reaches the editor's handlers.
    Edytor->OnKeyDown = [this](TCustomSyntaxMemo* sender, quint16& key, Qt::KeyboardModifiers shift) {
        FormKeyDown(this, key, shift);
        if (key != 0)
            FAssist->EdytorKeyDown(key, shift);
    };
    Edytor->OnKeyPress = [this](TCustomSyntaxMemo*, QChar& key) { FAssist->EdytorKeyPress(key); };
    Edytor->OnKeyUp = [this](TCustomSyntaxMemo*, quint16& key, Qt::KeyboardModifiers shift) {
        FAssist->EdytorKeyUp(key, shift);
    };
    TSyntMemoCore* core = Edytor->Core();
    core->OnCheckChar = [this](TSyntMemoCore*, char16_t c, bool& isWord) { FAssist->EdytorCheckChar(c, isWord); };
    core->OnSelectionChanged = [this](TSyntMemoCore*) { FAssist->EdytorSelectionChanged(); };
    FMultiSelection->Bind();
    CreateMouseHandlers();
}

void TfOkno::FormKeyDown(QObject* Sender, quint16& Key, Qt::KeyboardModifiers Shift)
{
    if (onKeyDown)
        onKeyDown(Sender, Key, Shift);
}

