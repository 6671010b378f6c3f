// The HTML exporter: a UTF-8 document with one CSS rule per style and a span per style
// entry of each run. The body keeps its blanks (white-space: pre), so tabs are expanded to
// the editor's tab stops and a line change is the line break of the document itself.
#include "editing/print/ecSyntExport.h"

#include "editing/print/ExportEscapeHtml.h"
#include "editing/print/ExportWalk.h"

#include "editor/ecSyntMemoCore.h"
#include "editor/ecSyntMemoTypes.h"
#include "editor/ecTabList.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecStrUtils_chars.h"
#include "platform/Stream.h"

#include <cstring>
#include <limits>
#include <typeinfo>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString ColorText(TColor Color)
{
    const quint32 v = quint32(ResolveSystemColor(Color).Value());
    return QStringLiteral("#%1%2%3")
        .arg(v & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((v >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((v >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString Weight(const TFont& Font) { return Font.Style().testFlag(fsBold) ? QStringLiteral("bold") : QStringLiteral("normal"); }
QString Slant(const TFont& Font) { return Font.Style().testFlag(fsItalic) ? QStringLiteral("italic") : QStringLiteral("normal"); }
QString Decoration(const TFont& Font)
{
    if (Font.Style().testFlag(fsUnderline))
        return QStringLiteral("underline");
    return Font.Style().testFlag(fsStrikeOut) ? QStringLiteral("line-through") : QStringLiteral("none");
}

QString Declarations(const TSyntaxFormat& Style)
{
    QString s;
    if (Style.BgColor() != clNone)
        s += QStringLiteral("background-color: %1;").arg(ColorText(Style.BgColor()));
    if (Style.FormatType() == ftBackGround)
        return s;
    const TFont& font = *Style.Font();
    if (font.Color() != clNone)
        s += QStringLiteral(" color: %1;").arg(ColorText(font.Color()));
    if (Style.FormatType() == ftColor)
        return s;
    s += QStringLiteral(" font-weight: %1; font-style: %2; text-decoration: %3;")
             .arg(Weight(font), Slant(font), Decoration(font));
    if (Style.FormatType() == ftCustomFont)
        s += QStringLiteral(" font: %1pt; font-family: \"%2\";")
                 .arg(font.Size())
                 .arg(ExportEscape::CssString(font.Name()));
    return s;
}

TSyntAnalyzer* LexerOf(const TSyntMemoCore* Memo)
{
    TClientSyntAnalyzer* analysis = Memo ? Memo->SyntObj() : nullptr;
    return analysis ? analysis->Owner() : nullptr;
}

}  // namespace

THTMLSyntExport::THTMLSyntExport(QObject* Owner) : TBaseFormattedExport(Owner) {}

QString THTMLSyntExport::CssName(const QString& DisplayName)
{
    QString s = DisplayName;
    for (QChar& c : s) {
        const char16_t u = c.unicode();
        if (!((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_'))
            c = u'_';
    }
    return s;
}

QString THTMLSyntExport::GetStyleTable() const
{
    QString s = QStringLiteral("<STYLE TYPE=\"text/css\" TITLE=\"Bright Colours\">") + kCrLf;
    const TSyntMemoCore* memo = SyntMemo();
    if (memo && memo->SyntObj()) {
        if (TSyntAnalyzer* lexer = LexerOf(memo)) {
            if (lexer->DefStyle()) {
                s += QStringLiteral("#seDefault {") + Declarations(*lexer->DefStyle()) + u'}' + kCrLf;
            } else {
                const TFont& font = *memo->Font();
                s += QStringLiteral("#seDefault {color: %1; font-family: \"%2\"; text-decoration: %3;font-weight: %4; "
                                    "font-style: %5; background-color: %6; font: %7pt;}")
                         .arg(ColorText(font.Color()), ExportEscape::CssString(font.Name()), Decoration(font),
                              Weight(font), Slant(font), ColorText(memo->Color()))
                         .arg(font.Size()) +
                     kCrLf;
            }
            TStylesCollection* formats = lexer->Formats();
            for (int i = 0; i < formats->Count(); ++i) {
                const TSyntaxFormat* f = formats->Items(i);
                s += u'#' + CssName(f->DisplayName()) + QStringLiteral(" {") + Declarations(*f) + u'}' + kCrLf;
            }
        }
    }
    return s + QStringLiteral("</STYLE>") + kCrLf;
}

QString THTMLSyntExport::GetDocHeader() const
{
    return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">") + kCrLf +
           QStringLiteral("<html><head><meta charset=\"utf-8\">") + GetStyleTable() + QStringLiteral("</head>") +
           kCrLf + QStringLiteral("<body id=\"seDefault\" style=\"white-space: pre\">");
}

QString THTMLSyntExport::GetDocFooter() const { return QStringLiteral("</body></html>"); }

void THTMLSyntExport::BeginExport()
{
    TBaseFormattedExport::BeginExport();
    FHtml.Clear();
    FOpenSpans = 0;
    FSpanNames.clear();
    FSpanSlots.fill({});
    FSpanSlotsUsed = 0;
    FColumn = 0;
    FNextPos = -1;
    FWriteOutAt = FBodyOut ? kBodyPiece : std::numeric_limits<qsizetype>::max();
}

void THTMLSyntExport::ReserveFor(qsizetype Count)
{
    // Code comes out at two to three times its size with its spans and entities.
    FHtml.Reserve(FBodyOut ? std::min(Count * 3, kBodyPiece + 4096) : Count * 3);
}

void THTMLSyntExport::WriteOutMadeBody()
{
    WriteMadeBody(FHtml.View());
    FHtml.Clear();
}

bool THTMLSyntExport::WritesBodyAsMade() const
{
    // A subclass may make its header from what the body holds.
    return typeid(*this) == typeid(THTMLSyntExport);
}

inline void THTMLSyntExport::CloseSpans()
{
    static constexpr char kClose[] = "</span>";
    constexpr qsizetype n = sizeof kClose - 1;
    if (FOpenSpans == 0)
        return;
    if (FOpenSpans == 1) {
        FHtml.Append(QByteArrayView(kClose, n));
        FOpenSpans = 0;
        return;
    }
    char* d = FHtml.Room(n * FOpenSpans);
    for (int i = 0; i < FOpenSpans; ++i, d += n)
        std::memcpy(d, kClose, n);
    FHtml.Commit(d);
    FOpenSpans = 0;
}

inline const THTMLSyntExport::TSpanSlot& THTMLSyntExport::SpanTag(const TSyntaxFormat* Style)
{
    // The top bits of the address times a large odd number: styles lie some hundred bytes
    // apart, which the low bits would map onto few slots.
    size_t i = size_t((quint64(quintptr(Style)) * 0x9E3779B97F4A7C15ull) >> (64 - kSpanSlotBits));
    for (;;) {
        TSpanSlot& slot = FSpanSlots[i];
        if (slot.Style == Style && slot.Tag) [[likely]]
            return slot;
        if (!slot.Tag)
            return NewSpanTag(slot, Style);
        i = (i + 1) & (FSpanSlots.size() - 1);
    }
}

inline void THTMLSyntExport::AppendSpanTag(const TSyntaxFormat* Style)
{
    const TSpanSlot& tag = SpanTag(Style);
    const qsizetype n = tag.Size;
    const char* s = tag.Tag;
    char* d = FHtml.Room(std::max<qsizetype>(n, 16));
    // A tag is 12 bytes and more: two fixed-size copies that overlap cost less than a
    // copy of any length.
    if (n <= 16) {
        std::memcpy(d, s, 8);
        std::memcpy(d + n - 8, s + n - 8, 8);
    } else if (n <= 32) {
        std::memcpy(d, s, 16);
        std::memcpy(d + n - 16, s + n - 16, 16);
    } else {
        std::memcpy(d, s, size_t(n));
    }
    FHtml.Commit(d + n);
}

const THTMLSyntExport::TSpanSlot& THTMLSyntExport::NewSpanTag(TSpanSlot& Slot, const TSyntaxFormat* Style)
{
    auto it = FSpanNames.constFind(Style);
    if (it == FSpanNames.cend())
        it = FSpanNames.insert(Style, "<SPAN id=\"" + CssName(Style ? Style->DisplayName() : QString()).toLatin1() +
                                          "\">");
    TSpanSlot& slot = FSpanSlotsUsed < int(FSpanSlots.size()) * 3 / 4 ? (++FSpanSlotsUsed, Slot) : FSpareSlot;
    slot = {Style, it->constData(), it->size()};
    return slot;
}

template <bool DirectStyles>
inline int THTMLSyntExport::OpenRun(int& Pos)
{
    if (FHtml.Size() >= FWriteOutAt) [[unlikely]]
        WriteOutMadeBody();
    CloseSpans();
    if constexpr (DirectStyles) {
        // A run with no entry but its token's: its span straight from the token's style.
        const TSyntaxFormat* style;
        int r;
        while (FRunStyles.TokenOnlyAt(Pos, style, r)) {
            if (!(style && style->Hidden()) || r <= Pos) {
                FStyles.Clear();
                if (style) {
                    AppendSpanTag(style);
                    FOpenSpans = 1;
                }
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
    const int count = FStyles.Count();
    for (int i = 0; i < count; ++i)
        AppendSpanTag(FStyles.Items(i)->Style());
    FOpenSpans = count;
    return r;
}

int THTMLSyntExport::NextRun(int& Pos) { return OpenRun<false>(Pos); }

void THTMLSyntExport::EndExport()
{
    CloseSpans();
    FStyles.Clear();
    if (FBodyOut)
        WriteOutMadeBody();
}

inline void THTMLSyntExport::WriteHtml(QStringView Text)
{
    if (FWritePos != FNextPos)
        FColumn = ColumnOfPiece();
    FNextPos = FWriteEnd;
    // Stretches between tabs are escaped as they are; each tab becomes the blanks up to its stop.
    const qsizetype i = ExportEscape::Html::AppendUpToTab(FHtml, Text);
    FColumn += int(i);
    if (i != Text.size()) [[unlikely]]
        WriteFromTab(Text, i);
}

inline bool THTMLSyntExport::WriteShortPlain(QStringView Text)
{
    // Most tokens of markup are a few characters that pass as they are: written here
    // without the escaper's setup. A piece that starts a line or follows the last one has
    // its column at hand.
    const qsizetype n = Text.size();
    if (n > 16 || (FWritePos != FNextPos && FWriteX != 0))
        return false;
    const char16_t* s = Text.utf16();
    char* d = FHtml.Room(16);
#if defined(__SSE2__)
    // Sixteen units tested and stored at once where the text goes on that far: the bytes
    // past the piece are left uncommitted.
    if (FWalkText.utf16() + FWalkText.size() - s >= 16) {
        const unsigned want = (1u << n) - 1;
        if ((ExportEscape::Html::PlainLanes16(d, s) & want) != want)
            return false;
    } else
#endif
    {
        for (qsizetype i = 0; i < n; ++i)
            if (s[i] >= 128 || !ExportEscape::Html::kPlain[s[i]])
                return false;
        for (qsizetype i = 0; i < n; ++i)
            d[i] = char(s[i]);
    }
    if (FWritePos != FNextPos)
        FColumn = 0;
    FNextPos = FWriteEnd;
    FHtml.Commit(d + n);
    FColumn += int(n);
    return true;
}

int THTMLSyntExport::ColumnOfPiece() const
{
    // A piece that does not follow the last one (a new line, hidden text left out): its
    // column comes from the text before it on its line.
    if (FWriteX == 0)
        return 0;
    const TSyntMemoCore* memo = SyntMemo();
    return memo->LinesPosToLogX(memo->Lines()->Text().mid(FWritePos - FWriteX, FWriteX), FWriteX);
}

void THTMLSyntExport::WriteFromTab(QStringView Text, qsizetype i)
{
    const TSyntMemoCore* memo = SyntMemo();
    const QString& source = memo->Lines()->Text();
    const bool zeroTabs = memo->OptionsEx().testFlag(soAllowZeroTab);
    while (i < Text.size()) {
        // Same rule as the editor's own layout: a tab takes no room only after a character
        // that is neither a tab nor a line break.
        const int at = FWritePos + int(i);
        const QChar before = at > 0 && at <= source.size() ? source[at - 1] : QChar(u'\n');
        const bool allowZero = zeroTabs && FColumn > 0 && before != u'\t' && !IsLineBreakChar(before);
        const int stop = memo->TabList() ? std::max(memo->TabList()->NextTab(DisplayCol(FColumn), allowZero).Value(),
                                                    FColumn)
                                         : FColumn + 1;
        char* blanks = FHtml.Room(stop - FColumn);
        std::memset(blanks, ' ', size_t(stop - FColumn));
        FHtml.Commit(blanks + (stop - FColumn));
        FColumn = stop;
        ++i;
        const qsizetype plain = ExportEscape::Html::AppendUpToTab(FHtml, Text.sliced(i));
        FColumn += int(plain);
        i += plain;
    }
}

void THTMLSyntExport::WriteText(QStringView Text) { WriteHtml(Text); }

inline void THTMLSyntExport::EndLine()
{
    // The body keeps its blanks: a line change is the document's own.
    FHtml.Append("\r\n");
    FColumn = 0;
    FNextPos = -1;
}

void THTMLSyntExport::NewLine() { EndLine(); }

// The runs as the walk of every exporter gives them, written here without an indirect
// call: the text goes out as the editor holds it.
template <bool DirectStyles>
struct THTMLSyntExport::TDirectRuns {
    THTMLSyntExport& e;
    int NextRun(int& Pos) { return e.OpenRun<DirectStyles>(Pos); }
    void WriteSpan(int Pos, int X, int Count)
    {
        // A run may end inside a line break; what lies there is never written.
        if (Count <= 0)
            return;
        e.FWritePos = Pos;
        e.FWriteX = X;
        e.FWriteEnd = Pos + Count;
        const QStringView text = e.FWalkText.sliced(Pos, Count);
        if (!e.WriteShortPlain(text))
            e.WriteHtml(text);
    }
    void NewLine() { e.EndLine(); }
};

void THTMLSyntExport::WriteRuns(int Line, int Pos, int End)
{
    // A subclass may give the pieces other text or runs other styles: its own NextRun,
    // WriteText and GetRunStyles are asked.
    const bool ownClass = typeid(*this) == typeid(THTMLSyntExport);
    if (FWalkChangesText || !ownClass)
        TBaseFormattedExport::WriteRuns(Line, Pos, End);
    else
        WalkExportRunsOwnWriter<TDirectRuns>(*this, FDirectStyles, *SyntMemo()->Lines(), Line, Pos, End);
}

void THTMLSyntExport::WriteDocBody(const TSink& Sink) const { Sink(FHtml.ToUtf8String()); }

bool THTMLSyntExport::WriteBodyBytes(TStream& Stream) const
{
    Stream.Write(FHtml.View().data(), FHtml.Size());
    return true;
}

