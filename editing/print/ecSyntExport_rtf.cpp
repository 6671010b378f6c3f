// The RTF exporter: font and colour tables made of what the text uses, and character
// formatting written only where it differs from the run before. The document is ASCII:
// everything above 127 is written as a Unicode control word.
#include "editing/print/ecSyntExport.h"

#include "editing/print/ExportWalk.h"

#include "editor/ecSyntMemoCore.h"
#include "engine/ecStrUtils_clipboard.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_lexer.h"
#include "platform/Stream.h"

#include <QScopeGuard>
#include <typeinfo>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

TSyntAnalyzer* LexerOf(const TSyntMemoCore* Memo)
{
    TClientSyntAnalyzer* analysis = Memo ? Memo->SyntObj() : nullptr;
    return analysis ? analysis->Owner() : nullptr;
}

}  // namespace

TRTFSyntExport::TRTFSyntExport(QObject* Owner) : TBaseFormattedExport(Owner) {}

TRTFSyntExport::TRtfFont TRTFSyntExport::FontOf(const TFont& Font)
{
    return {Font.Name(), Font.Color(), Font.Size(), Font.Style()};
}

int TRTFSyntExport::ColorIndex(TColor Color)
{
    // Runs take turns among a few colours: one asked for before is found as it was given,
    // without resolving it again.
    for (const auto& [given, index] : FColorIndexes)
        if (given == Color)
            return index;
    const TColor rgb = ResolveSystemColor(Color);
    int i = int(FColors.indexOf(rgb));
    if (i < 0) {
        i = int(FColors.size());
        FColors.append(rgb);
    }
    FColorIndexes.push_back({Color, i});
    return i;
}

int TRTFSyntExport::FontIndex(const QString& Name)
{
    for (int i = 0; i < FFonts.size(); ++i)
        if (FFonts[i].compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    FFonts.append(Name);
    return int(FFonts.size()) - 1;
}

void TRTFSyntExport::ApplyFormatting(const TRtfFont& Font, TColor Background)
{
    const qsizetype before = FRtf.Size();
    auto word = [this](const char* Word, int Value) {
        FRtf.Append(QByteArrayView(Word));
        FRtf.AppendNumber(Value);
    };
    if (Background != FCurBackground)
        word("\\highlight", ColorIndex(Background));
    if (Font.Color != FCurFont.Color)
        word("\\cf", ColorIndex(Font.Color));
    // Most runs keep the font: the names are then one and the same string.
    const bool sameString =
        Font.Name.constData() == FCurFont.Name.constData() && Font.Name.size() == FCurFont.Name.size();
    const bool newName = !sameString && Font.Name != FCurFont.Name;
    if (newName)
        word("\\f", FontIndex(Font.Name));
    if (Font.Size != FCurFont.Size)
        word("\\fs", Font.Size * 2);
    static const struct {
        TFontStyle Style;
        const char* Word;
    } attributes[] = {{fsBold, "\\b"}, {fsItalic, "\\i"}, {fsUnderline, "\\ul"}, {fsStrikeOut, "\\strike"}};
    for (const auto& a : attributes) {
        const bool on = Font.Style.testFlag(a.Style);
        if (on != FCurFont.Style.testFlag(a.Style)) {
            FRtf.Append(QByteArrayView(a.Word));
            if (!on)
                FRtf.Append('0');
        }
    }
    if (FRtf.Size() != before)
        FRtf.Append(' ');
    FCurFont = Font;
    FCurBackground = Background;
    // Whoever applied one of the known formats says so afterwards.
    FCurFormat = -1;
}

void TRTFSyntExport::BeginExport()
{
    TBaseFormattedExport::BeginExport();
    FRtf.Clear();
    FFonts.clear();
    FColors.clear();
    FColorIndexes.clear();
    FStyleFormats.clear();
    FFormats.clear();
    FTransitions.clear();
    FCurFont = TRtfFont{};
    FCurBackground = clWhite;
    ApplyFormatting(FontOf(*SyntMemo()->Font()), SyntMemo()->Color());
    if (FFonts.isEmpty())
        FFonts.append(FCurFont.Name);
    FBaseFormat = BaseFormat();
    FFormats.push_back(FBaseFormat);
    FTransitions.resize(1);
}

void TRTFSyntExport::ReserveFor(qsizetype Count)
{
    // The text itself, control words where the formatting changes and a \par per line.
    FRtf.Reserve(Count + Count / 2);
}

void TRTFSyntExport::ApplyStyle(TRunFormat& Format, const TSyntaxFormat* Style)
{
    if (!Style || !Style->Enabled())
        return;
    if (Style->BgColor() != clNone)
        Format.Background = Style->BgColor();
    const TFont& font = *Style->Font();
    switch (Style->FormatType()) {
    case ftCustomFont: {
        const TColor kept = Format.Font.Color;
        Format.Font = FontOf(font);
        if (font.Color() == clNone)
            Format.Font.Color = kept;
        break;
    }
    case ftFontAttr:
        Format.Font.Style = font.Style();
        if (font.Color() != clNone)
            Format.Font.Color = font.Color();
        break;
    case ftColor:
        if (font.Color() != clNone)
            Format.Font.Color = font.Color();
        break;
    case ftBackGround: break;
    }
}

TRTFSyntExport::TRunFormat TRTFSyntExport::BaseFormat() const
{
    TRunFormat format{FontOf(*SyntMemo()->Font()), SyntMemo()->Color()};
    if (TSyntAnalyzer* lexer = LexerOf(SyntMemo()); lexer && lexer->DefStyle())
        ApplyStyle(format, lexer->DefStyle());
    return format;
}

void TRTFSyntExport::ApplyKnownFormat(int Index)
{
    if (Index == FCurFormat)
        return;
    const TRunFormat& format = FFormats[size_t(Index)];
    if (FCurFormat < 0) {
        ApplyFormatting(format.Font, format.Background);
        FCurFormat = Index;
        return;
    }
    std::vector<QByteArray>& from = FTransitions[size_t(FCurFormat)];
    if (from.size() <= size_t(Index))
        from.resize(FFormats.size());
    QByteArray& words = from[size_t(Index)];
    if (words.isNull()) {
        const qsizetype before = FRtf.Size();
        ApplyFormatting(format.Font, format.Background);
        words = QByteArray(FRtf.View().sliced(before).data(), FRtf.Size() - before);
    } else {
        FRtf.Append(QByteArrayView(words));
        FCurFont = format.Font;
        FCurBackground = format.Background;
    }
    FCurFormat = Index;
}

inline void TRTFSyntExport::FormatStyleRun(const TSyntaxFormat* Style)
{
    if (!Style) {
        ApplyKnownFormat(0);
        return;
    }
    // Most runs have one style: its formatting is worked out on its first run.
    auto it = FStyleFormats.constFind(Style);
    if (it == FStyleFormats.cend()) {
        TRunFormat format = FBaseFormat;
        ApplyStyle(format, Style);
        FFormats.push_back(std::move(format));
        FTransitions.resize(FFormats.size());
        it = FStyleFormats.insert(Style, int(FFormats.size()) - 1);
    }
    ApplyKnownFormat(*it);
}

void TRTFSyntExport::FormatRun()
{
    switch (FStyles.Count()) {
    case 0: FormatStyleRun(nullptr); break;
    case 1: {
        // A run whose one entry has no style is formatted as one with none.
        FormatStyleRun(FStyles.Items(0)->Style());
        break;
    }
    default: {
        TRunFormat format = FBaseFormat;
        for (int i = 0; i < FStyles.Count(); ++i)
            ApplyStyle(format, FStyles.Items(i)->Style());
        ApplyFormatting(format.Font, format.Background);
    }
    }
}

int TRTFSyntExport::NextRun(int& Pos)
{
    const int r = TBaseFormattedExport::NextRun(Pos);
    FormatRun();
    return r;
}

template <bool DirectStyles>
inline int TRTFSyntExport::OpenRun(int& Pos)
{
    if constexpr (DirectStyles) {
        // A run with no entry but its token's: formatted straight from the token's style.
        const TSyntaxFormat* style;
        int r;
        while (FRunStyles.TokenOnlyAt(Pos, style, r)) {
            if (!(style && style->Hidden()) || r <= Pos) {
                FStyles.Clear();
                FormatStyleRun(style);
                return r;
            }
            Pos = r;
        }
    }
    int r;
    if constexpr (DirectStyles)
        r = NextShownRun(Pos, [this](int P, TStyleEntries& List) { return FRunStyles.At(P, List); });
    else
        r = NextShownRun(Pos, [this](int P, TStyleEntries& List) { return GetRunStyles(P, List); });
    FormatRun();
    return r;
}

void TRTFSyntExport::WriteText(QStringView Text)
{
    TBaseFormattedExport::WriteText(Text);
    ExportEscape::AppendRtf(FRtf, Text);
}

inline void TRTFSyntExport::EndLine() { FRtf.Append("\r\n\\par "); }

void TRTFSyntExport::NewLine()
{
    TBaseFormattedExport::NewLine();
    EndLine();
}

// The runs as the walk of every exporter gives them, written here without an indirect
// call: the text goes out as the editor holds it.
template <bool DirectStyles>
struct TRTFSyntExport::TDirectRuns {
    TRTFSyntExport& e;
    int NextRun(int& Pos) { return e.OpenRun<DirectStyles>(Pos); }
    void WriteSpan(int Pos, int, int Count)
    {
        // A run may end inside a line break; what lies there is never written.
        if (Count <= 0)
            return;
        const QStringView text = e.FWalkText.sliced(Pos, Count);
        if (e.FKeepPlainText)
            e.AppendToBuffer(text);
        ExportEscape::AppendRtf(e.FRtf, text);
    }
    void NewLine()
    {
        if (e.FKeepPlainText)
            e.AppendToBuffer(u"\r\n");
        e.EndLine();
    }
};

void TRTFSyntExport::WriteRuns(int Line, int Pos, int End)
{
    // A subclass may give the pieces other text or runs other styles: its own NextRun,
    // WriteText and GetRunStyles are asked.
    const bool ownClass = typeid(*this) == typeid(TRTFSyntExport);
    if (FWalkChangesText || !ownClass)
        TBaseFormattedExport::WriteRuns(Line, Pos, End);
    else
        WalkExportRunsOwnWriter<TDirectRuns>(*this, FDirectStyles, *SyntMemo()->Lines(), Line, Pos, End);
}

QString TRTFSyntExport::GetDocHeader() const
{
    QString s = QStringLiteral("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl");
    for (int i = 0; i < FFonts.size(); ++i) {
        // ";" ends a font's entry, so it is written as a hex character.
        const QString name = ExportEscape::Rtf(FFonts[i]).replace(u';', QStringLiteral("\\'3b"));
        s += QStringLiteral("{\\f%1\\fmodern %2;}").arg(i).arg(name);
    }
    s += u'}' + kCrLf + QStringLiteral("{\\colortbl");
    for (TColor c : FColors) {
        const quint32 v = quint32(c.Value());
        s += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(v & 0xFF).arg((v >> 8) & 0xFF).arg((v >> 16) & 0xFF);
    }
    return s + u'}' + kCrLf + QStringLiteral("\\deflang1033\\pard\\plain");
}

void TRTFSyntExport::WriteDocBody(const TSink& Sink) const
{
    if (FRtf.IsEmpty())
        return;
    Sink(QString::fromLatin1(FRtf.View()));
    Sink(kCrLf);
}

bool TRTFSyntExport::WriteBodyBytes(TStream& Stream) const
{
    if (!FRtf.IsEmpty()) {
        Stream.Write(FRtf.View().data(), FRtf.Size());
        Stream.Write("\r\n", 2);
    }
    return true;
}

QString TRTFSyntExport::GetDocFooter() const { return QStringLiteral("}"); }

void TRTFSyntExport::SaveToClipboard()
{
    FKeepPlainText = true;
    const auto kept = qScopeGuard([this] { FKeepPlainText = false; });
    if (ExportType() == etAllText)
        ExportAll();
    else if (ExportType() == etSelection)
        ExportSelection();
    TClipboardScope scope;
    SetClipboardText(BufferText(), SyntMemo() ? SyntMemo()->Charset() : 1);
    SetClipboardBlockType(FBlockType);
    SetClipboardBuffer(kRtfMime, ExportData().toLatin1());
}
