// The RTF exporter: font and colour tables made of what the text uses, and character
// formatting written only where it differs from the run before. The document is ASCII:
// everything above 127 is written as a Unicode control word.
#include "editing/print/ecSyntExport.h"

#include "editor/ecSyntMemoCore.h"
#include "engine/ecStrUtils_clipboard.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_lexer.h"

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
    const TColor rgb = ResolveSystemColor(Color);
    int i = int(FColors.indexOf(rgb));
    if (i < 0) {
        i = int(FColors.size());
        FColors.append(rgb);
    }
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
    QString s;
    if (Background != FCurBackground)
        s += QStringLiteral("\\highlight%1").arg(ColorIndex(Background));
    if (Font.Color != FCurFont.Color)
        s += QStringLiteral("\\cf%1").arg(ColorIndex(Font.Color));
    if (Font.Name != FCurFont.Name)
        s += QStringLiteral("\\f%1").arg(FontIndex(Font.Name));
    if (Font.Size != FCurFont.Size)
        s += QStringLiteral("\\fs%1").arg(Font.Size * 2);
    static const struct {
        TFontStyle Style;
        const char* Word;
    } attributes[] = {{fsBold, "\\b"}, {fsItalic, "\\i"}, {fsUnderline, "\\ul"}, {fsStrikeOut, "\\strike"}};
    for (const auto& a : attributes) {
        const bool on = Font.Style.testFlag(a.Style);
        if (on != FCurFont.Style.testFlag(a.Style)) {
            s += QLatin1String(a.Word);
            if (!on)
                s += u'0';
        }
    }
    if (!s.isEmpty())
        FRtf += s + u' ';
    FCurFont = Font;
    FCurBackground = Background;
}

void TRTFSyntExport::BeginExport()
{
    TBaseFormattedExport::BeginExport();
    FRtf.clear();
    FFonts.clear();
    FColors.clear();
    FCurFont = TRtfFont{};
    FCurBackground = clWhite;
    ApplyFormatting(FontOf(*SyntMemo()->Font()), SyntMemo()->Color());
    if (FFonts.isEmpty())
        FFonts.append(FCurFont.Name);
}

void TRTFSyntExport::ApplyStyle(const TSyntaxFormat* Style)
{
    if (!Style || !Style->Enabled())
        return;
    if (Style->BgColor() != clNone)
        FNewBackground = Style->BgColor();
    const TFont& font = *Style->Font();
    switch (Style->FormatType()) {
    case ftCustomFont: {
        const TColor kept = FNewFont.Color;
        FNewFont = FontOf(font);
        if (font.Color() == clNone)
            FNewFont.Color = kept;
        break;
    }
    case ftFontAttr:
        FNewFont.Style = font.Style();
        if (font.Color() != clNone)
            FNewFont.Color = font.Color();
        break;
    case ftColor:
        if (font.Color() != clNone)
            FNewFont.Color = font.Color();
        break;
    case ftBackGround: break;
    }
}

int TRTFSyntExport::NextRun(int& Pos)
{
    FNewFont = FontOf(*SyntMemo()->Font());
    FNewBackground = SyntMemo()->Color();
    if (TSyntAnalyzer* lexer = LexerOf(SyntMemo()); lexer && lexer->DefStyle())
        ApplyStyle(lexer->DefStyle());
    const int r = TBaseFormattedExport::NextRun(Pos);
    for (int i = 0; i < FStyles.Count(); ++i)
        ApplyStyle(FStyles.Items(i)->Style());
    ApplyFormatting(FNewFont, FNewBackground);
    return r;
}

void TRTFSyntExport::WriteText(const QString& Text)
{
    TBaseFormattedExport::WriteText(Text);
    ExportEscape::AppendRtf(FRtf, Text);
}

void TRTFSyntExport::NewLine()
{
    TBaseFormattedExport::NewLine();
    static const QString par = QStringLiteral("\r\n\\par ");
    FRtf += par;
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
    if (FRtf.isEmpty())
        return;
    Sink(FRtf);
    Sink(kCrLf);
}

QString TRTFSyntExport::GetDocFooter() const { return QStringLiteral("}"); }

void TRTFSyntExport::SaveToClipboard()
{
    if (ExportType() == etAllText)
        ExportAll();
    else if (ExportType() == etSelection)
        ExportSelection();
    TClipboardScope scope;
    SetClipboardText(BufferText(), SyntMemo() ? SyntMemo()->Charset() : 1);
    SetClipboardBlockType(FBlockType);
    SetClipboardBuffer(kRtfMime, ExportData().toLatin1());
}
