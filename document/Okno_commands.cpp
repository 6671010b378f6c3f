// Commands of the document window that the main window's dispatcher and the scripts run:
// reformatting the whole text, duplicating a line and the program's one font size.

#include "document/Okno.h"

#include "document/DocumentHost.h"
#include "document/TextEditView.h"
#include "document/format/LumFormatter.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_library.h"
#include "engine/ecSyntAnal_styles.h"

namespace {

// The formatter writes through this view: one editor update, the caret set back.
class OknoEditView : public ITextEditView {
public:
    explicit OknoEditView(TfOkno& Okno) : FOkno(Okno) {}

    const TSyntMemoStrings& Lines() const override { return FOkno.Lines(); }
    int CaretStrPos() const override { return FOkno.CaretStrPos(); }
    int CaretPosToStrPos(TCaretPos P) const override { return FOkno.CaretPosToStrPos(P); }
    QString LanguageKeyAt(int Offset) const override { return FOkno.LanguageKeyAt(Offset); }
    QString FileName() const override { return FOkno.FileName(); }
    QString Syntax() const override { return FOkno.Syntax(); }
    QString ProjectHome() const override { return FOkno.ProjectHome(); }

    QString NewLine() const override { return FOkno.NewLine(); }
    void BeginUpdate() override { FOkno.Edytor->Core()->BeginUpdate(); }
    void EndUpdate() override { FOkno.Edytor->Core()->EndUpdate(true); }
    void ReplaceText(int Offset, int Count, const QString& Text) override
    {
        FOkno.Edytor->Core()->ReplaceText(Offset, Count, Text);
    }
    void SetCaretStrPos(int Offset) override { FOkno.Edytor->Core()->SetCaretStrPos(Offset); }

private:
    TfOkno& FOkno;
};

// Clears the status message however the work ends.
struct StatusMessage {
    DocumentHost& host;
    StatusMessage(DocumentHost& h, const QString& text) : host(h) { host.ShowStatusMessage(text); }
    ~StatusMessage() { host.ShowStatusMessage(QString()); }
};

}  // namespace

void TfOkno::FormatowanieKodu()
{
    const StatusMessage status(FHost, QStringLiteral("Formatowanie dokumentu..."));
    OknoEditView view(*this);
    TLumFormatter formatter(view);
    formatter.ParseDocument();
}

void TfOkno::DuplicateLine(int Line)
{
    TSyntMemoCore* core = Edytor->Core();
    const int count = Lines().Count();
    if (Line < 0 || Line >= count)
        return;
    core->BeginUpdate();
    try {
        if (Line < count - 1) {
            core->DuplicateLine(Line);
        } else {
            // The last line has no break of its own to copy: its copy follows a new one.
            const OknoEditView view(*this);
            core->ReplaceText(Lines().TextLength(), 0, view.NewLine() + Lines().Strings(Line));
        }
    } catch (...) {
        core->EndUpdate(true);
        throw;
    }
    core->EndUpdate(true);
}

void TfOkno::ChangeFontSize(int Size)
{
    if (Size > 4)
        FHost.SetLastFontSize(Size);
    const int size = FHost.lastFontSize() > 0 ? FHost.lastFontSize() : 10;
    Edytor->Font()->SetSize(size);
    // Every document shows the library's styles: they all take the size, and the library
    // is written at exit only when one of them changed.
    TSyntaxManager* library = FHost.SyntaxManager();
    if (!library)
        return;
    bool changed = false;
    for (int i = 0; i < library->AnalyzerCount(); ++i) {
        TStylesCollection* styles = library->Items(i)->Formats();
        for (int s = 0; styles && s < styles->Count(); ++s) {
            TFont* font = styles->Items(s)->Font();
            if (font && font->Size() != size) {
                font->SetSize(size);
                changed = true;
            }
        }
    }
    if (changed)
        library->SetModified(true);
}
