// The plain exporter: the walk over runs and lines that every exporter shares, and the
// ways an export is delivered.
#include "editing/print/ecSyntExport.h"

#include "editing/print/ExportWalk.h"

#include "editor/ecStyleList.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecStrUtils_clipboard.h"
#include "engine/ecSyntAnal_analysis.h"
#include "platform/Stream.h"
#include "platform/TextCodings.h"

#include <QScopeGuard>

namespace {

// What the text looks like by itself: no search marks, no dynamic highlighting, no
// whole-line colours.
constexpr int kRunStyleSources = slRangeStyles | slTokenStyle | slUserRanges | slStyleEntryEvent;

}  // namespace

TPlainTextSyntExport::TPlainTextSyntExport(QObject* Owner) : TComponent(Owner) {}

TPlainTextSyntExport::~TPlainTextSyntExport() = default;

TSyntMemoCore* TPlainTextSyntExport::SyntMemo() const { return FSyntMemo.data(); }

void TPlainTextSyntExport::SetSyntMemo(TSyntMemoCore* Value) { FSyntMemo = Value; }

void TPlainTextSyntExport::ExportAll()
{
    if (FSyntMemo)
        ExportRange(0, FSyntMemo->TextLength());
}

void TPlainTextSyntExport::ExportSelection()
{
    if (!FSyntMemo)
        return;
    if (FSyntMemo->SelectMode() == msColumn)
        ExportBlock(FSyntMemo->SelRect());
    else
        ExportRange(FSyntMemo->SelStart(), FSyntMemo->SelLength());
}

void TPlainTextSyntExport::ExportRange(int AStart, int ALength)
{
    if (!FSyntMemo)
        return;
    FBlockType = 3;
    BeginExport();
    ExportChars(AStart, ALength);
    EndExport();
}

void TPlainTextSyntExport::ExportBlock(const QRect& ABlock)
{
    if (!FSyntMemo)
        return;
    FBlockType = 2;
    BeginExport();
    TSyntMemoStrings* lines = FSyntMemo->Lines();
    // Lines past the text have nothing to give but their line change.
    for (int y = ABlock.top(); y <= ABlock.bottom(); ++y) {
        if (y >= 0 && y < lines->Count()) {
            const int c = FSyntMemo->LogToLinesPos({ABlock.left(), y}).X;
            const int d = FSyntMemo->LogToLinesPos({ABlock.right(), y}).X;
            const int length = lines->LineLength(y);
            if (c < length)
                ExportChars(lines->LineIndex(y) - 1 + c, std::min(d, length) - c);
        }
        NewLine();
    }
    EndExport();
}

void TPlainTextSyntExport::ExportChars(int Pos, int Count)
{
    TSyntMemoStrings* lines = FSyntMemo->Lines();
    const int textLength = lines->TextLength();
    Pos = std::clamp(Pos, 0, textLength);
    const int end = int(std::clamp<qint64>(qint64(Pos) + std::max(Count, 0), Pos, textLength));
    if (TClientSyntAnalyzer* analysis = FSyntMemo->SyntObj())
        analysis->AppendToPos(end);
    ReserveFor(end - Pos);
    // Neither the text nor the options change while the runs are written.
    FWalkText = lines->Text();
    FWalkChangesText = ChangesText();
    FDirectStyles = FSyntMemo->StyleListFromAnalysisOnly(kRunStyleSources);
    if (FDirectStyles)
        FRunStyles.Start(FSyntMemo->SyntObj(), textLength);
    const auto walkEnded = qScopeGuard([this] {
        FDirectStyles = false;
        FWalkText = {};
    });
    // The walk changes nothing in the editor, so the style list of each run is answered
    // from the editor's view as it is now.
    FSyntMemo->RunStyleWalk([&] {
        if (Pos < end)
            WriteRuns(FSyntMemo->StrPosToCaretPos(TextPos(Pos)).Y, Pos, end);
    });
}

void TPlainTextSyntExport::WriteRuns(int Line, int Pos, int End)
{
    struct Runs {
        TPlainTextSyntExport& e;
        int NextRun(int& Pos) { return e.NextRun(Pos); }
        void WriteSpan(int Pos, int X, int Count) { e.WriteSpan(Pos, X, Count); }
        void NewLine() { e.NewLine(); }
    } runs{*this};
    WalkExportRuns(*FSyntMemo->Lines(), Line, Pos, End, runs);
}

void TPlainTextSyntExport::WriteSpan(int Pos, int X, int Count)
{
    // A run may end inside a line break; what lies there is never written.
    if (Count <= 0)
        return;
    FWritePos = Pos;
    FWriteX = X;
    FWriteEnd = Pos + Count;
    if (FWalkChangesText)
        WriteText(GetText(Pos, Count));
    else
        WriteText(FWalkText.sliced(Pos, Count));
}

int TPlainTextSyntExport::GetRunStyles(int Pos, TStyleEntries& List)
{
    if (FDirectStyles)
        return FRunStyles.At(Pos, List);
    return FSyntMemo->GetStyleList(Pos, List, kRunStyleSources, false);
}

int TPlainTextSyntExport::NextRun(int&) { return FSyntMemo->TextLength(); }

void TPlainTextSyntExport::BeginExport() { FBuffer.clear(); }

void TPlainTextSyntExport::EndExport() {}

void TPlainTextSyntExport::WriteText(QStringView Text) { AppendToBuffer(Text); }

QString TPlainTextSyntExport::GetText(int Pos, int Count) { return FSyntMemo->Lines()->Text().mid(Pos, Count); }

void TPlainTextSyntExport::NewLine()
{
    static const QString crLf = QStringLiteral("\r\n");
    FBuffer += crLf;
}

QString TPlainTextSyntExport::GetDocHeader() const { return {}; }

void TPlainTextSyntExport::WriteDocBody(const TSink& Sink) const { Sink(FBuffer); }

QString TPlainTextSyntExport::GetDocBody() const
{
    QString s;
    WriteDocBody([&s](QStringView piece) { s += piece; });
    return s;
}

QString TPlainTextSyntExport::GetDocFooter() const { return {}; }

QString TPlainTextSyntExport::ExportData() const
{
    QString s = GetDocHeader();
    WriteDocBody([&s](QStringView piece) { s += piece; });
    return s + GetDocFooter();
}

void TPlainTextSyntExport::RunChosenExport()
{
    switch (FExportType) {
    case etAllText: ExportAll(); break;
    case etSelection: ExportSelection(); break;
    case etCustom: break;
    }
}

QByteArray TPlainTextSyntExport::EncodeData(QStringView Data) const
{
    if (!FSyntMemo)
        return Data.toUtf8();
    const TSyntMemoStrings* lines = FSyntMemo->Lines();
    TEncodeResult r = EncodeTextByCoding(Data, lines->TextCoding, lines->CharSet, lines->CodePage);
    // A character the editor's coding cannot hold is an error, never a silent "?".
    if (r.LostChars > 0)
        throw ELostCharsError(
            QStringLiteral("%1 character(s) cannot be written in the chosen coding").arg(r.LostChars), r.LostChars);
    return std::move(r.Bytes);
}

void TPlainTextSyntExport::WriteEncoded(TStream& Stream, QStringView Text) const
{
    // Never splitting a surrogate pair.
    constexpr qsizetype kSlice = 1 << 20;
    while (!Text.isEmpty()) {
        qsizetype n = std::min(Text.size(), kSlice);
        if (n < Text.size() && Text[n - 1].isHighSurrogate())
            ++n;
        Stream.Write(EncodeData(Text.first(n)));
        Text = Text.sliced(n);
    }
}

void TPlainTextSyntExport::WriteData(TStream& Stream) const
{
    WriteEncoded(Stream, GetDocHeader());
    if (!WriteBodyBytes(Stream))
        WriteDocBody([&](QStringView piece) { WriteEncoded(Stream, piece); });
    WriteEncoded(Stream, GetDocFooter());
}

void TPlainTextSyntExport::SaveToStream(TStream& Stream)
{
    RunChosenExport();
    WriteData(Stream);
}

void TPlainTextSyntExport::SaveToStreamAsMade(TStream& Stream)
{
    if (FExportType == etCustom || !FSyntMemo || !WritesBodyAsMade()) {
        SaveToStream(Stream);
        return;
    }
    WriteEncoded(Stream, GetDocHeader());
    FBodyOut = &Stream;
    FBodyOutError = nullptr;
    {
        const auto ended = qScopeGuard([this] { FBodyOut = nullptr; });
        RunChosenExport();
    }
    if (FBodyOutError)
        std::rethrow_exception(std::exchange(FBodyOutError, nullptr));
    // Whatever the exporter did not hand over goes out as SaveToStream writes it.
    if (!WriteBodyBytes(Stream))
        WriteDocBody([&](QStringView piece) { WriteEncoded(Stream, piece); });
    WriteEncoded(Stream, GetDocFooter());
}

void TPlainTextSyntExport::WriteMadeBody(QByteArrayView Bytes)
{
    if (!FBodyOut || FBodyOutError || Bytes.isEmpty())
        return;
    try {
        FBodyOut->Write(Bytes.data(), Bytes.size());
    } catch (...) {
        FBodyOutError = std::current_exception();
    }
}

void TPlainTextSyntExport::SaveToFile(const QString& AFileName)
{
    RunChosenExport();
    // Written beside the target: a text the coding refuses half-way leaves it untouched.
    TFileStream file(AFileName, TFileStream::fmCreate);
    WriteData(file);
    file.Commit();
}

void TPlainTextSyntExport::SaveToClipboard()
{
    RunChosenExport();
    // A clipboard held by another program must not break a copy.
    try {
        TClipboardScope scope;
        SetClipboardText(ExportData(), FSyntMemo ? FSyntMemo->Charset() : 1);
        SetClipboardBlockType(FBlockType);
    } catch (...) {
    }
}
