#include "editing/print/ecSyntPrinter.h"

#include "editor/ecLineInfo.h"
#include "editor/ecSyntMemo.h"
#include "platform/Canvas.h"

namespace {
TPageSetupDialogClass& SetupDialogClass()
{
    static TPageSetupDialogClass dialogClass;
    return dialogClass;
}
}  // namespace

TecSyntPrinter::TecSyntPrinter(QObject* Owner) : TecCustomPrinter(Owner), FFontLineNumders(std::make_unique<TFont>())
{
    FFontLineNumders->SetName(QStringLiteral("Courier New"));
    FFontLineNumders->SetSize(8);
    connect(FFontLineNumders.get(), &TFont::Changed, this, [this] { Refresh(); });
}

TecSyntPrinter::~TecSyntPrinter() { SetSyntMemo(nullptr); }

void TecSyntPrinter::RegisterSetupDialogClass(TPageSetupDialogClass DialogClass)
{
    SetupDialogClass() = std::move(DialogClass);
}

TPageSetupDialogClass TecSyntPrinter::GetSetupDialogClass() const { return SetupDialogClass(); }

void TecSyntPrinter::SetSyntMemo(TCustomSyntaxMemo* Value) { FSyntMemo = Value; }
QObject* TecSyntPrinter::SyntMemoObject() const { return FSyntMemo.data(); }
void TecSyntPrinter::SetSyntMemoObject(QObject* Value) { SetSyntMemo(qobject_cast<TCustomSyntaxMemo*>(Value)); }
void TecSyntPrinter::SetOptions(TSyntMemoPrintOptions Value) { FOptions = Value; Refresh(); }
void TecSyntPrinter::SetFontLineNumders(const TFont* Value) { FFontLineNumders->Assign(Value); Refresh(); }
void TecSyntPrinter::SetLineNumbersPos(TLineNumbersPos Value) { FLineNumbersPos = Value; Refresh(); }
void TecSyntPrinter::SetPrintSelection(bool Value) { FPrintSelection = Value; }
void TecSyntPrinter::SetPrintStartPos(int Value) { FPrintStartPos = Value; }
void TecSyntPrinter::SetPrintEndPos(int Value) { FPrintEndPos = Value; }
int TecSyntPrinter::PageCount() { UpdatePages(); return int(FPages.size()); }
bool TecSyntPrinter::PageSetup() { return TecCustomPrinter::PageSetup(); }
void TecSyntPrinter::Assign(const TecCustomPrinter* Source) { TecCustomPrinter::Assign(Source); }
void TecSyntPrinter::TextChanged(TSyntMemoStrings*, int, int, int) { Refresh(); }
void TecSyntPrinter::PrintPageBody(TCanvas&, int, const TPrintRect&, const TPrintRect&) {}
void TecSyntPrinter::CalcPages() {}
void TecSyntPrinter::DrawHeaderFooter(TCanvas& Canvas, const TPrintRect& Rect, THeaderFooterKind Kind, int PageNo)
{
    TecCustomPrinter::DrawHeaderFooter(Canvas, Rect, Kind, PageNo);
}
TPrintRect TecSyntPrinter::GetHeaderFooterSize(TCanvas& Canvas, int PageNo)
{
    return TecCustomPrinter::GetHeaderFooterSize(Canvas, PageNo);
}
bool TecSyntPrinter::LineInRange(int, int&, int&) const { return true; }
bool TecSyntPrinter::NumbersLeft(int) const { return true; }
void TecSyntPrinter::ClearLayouts() { FLineInfos.clear(); }
