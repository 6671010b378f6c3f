#pragma once
// Exporters of an editor's highlighted text: plain text, an HTML document with a style
// sheet, or an RTF document, delivered as a string, to a stream, to a new file or to the
// clipboard. Each walks the text once, forward, in runs of constant styling; the formatted
// ones look at the style entries of every run, leave hidden text out, apply letter case and
// write their document body as bytes, in the form it is saved in.
//
// An exporter is bound to one editor (SyntMemo) and forgets it when the editor goes; every
// export starts by emptying what the last one made, and what an export made stays until the
// next one, so a caller may export first and save afterwards (etCustom).

#include "editing/print/ExportBuffer.h"
#include "editing/print/ExportRunStyles.h"
#include "editor/ecEditorServices.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Font.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <array>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

class TStream;
class TSyntMemoCore;

namespace ecExportTypes {
Q_NAMESPACE
enum TExportType { etCustom, etAllText, etSelection };
Q_ENUM_NS(TExportType)
}  // namespace ecExportTypes
using ecExportTypes::TExportType;
using enum ecExportTypes::TExportType;

class TPlainTextSyntExport : public TComponent, public IEditorExporter {
    Q_OBJECT
    Q_PROPERTY(TExportType ExportType READ ExportType WRITE SetExportType)
    Q_CLASSINFO("default:ExportType", "etCustom")
    Q_PROPERTY(QString ExportData READ ExportData STORED false)

public:
    explicit TPlainTextSyntExport(QObject* Owner = nullptr);
    ~TPlainTextSyntExport() override;

    TSyntMemoCore* SyntMemo() const;
    void SetSyntMemo(TSyntMemoCore* Value);
    TExportType ExportType() const { return FExportType; }
    void SetExportType(TExportType Value) { FExportType = Value; }
    // 2 after a column block, 3 after a character range, 0 before any export.
    int BlockType() const { return FBlockType; }

    // Without an editor these do nothing.
    void ExportAll() override;
    // The column block in column selection mode, else the selected characters.
    void ExportSelection() override;
    void ExportRange(int AStart, int ALength);
    // Left to right (exclusive) logical columns of lines Top to Bottom; every line, the
    // last included, ends with a line change.
    void ExportBlock(const QRect& ABlock);

    // Header, body and footer of the last export.
    QString ExportData() const override;

    // These first run the export ExportType names (etCustom: none).
    void SaveToStream(TStream& Stream);
    // SaveToStream for a caller that keeps nothing of the export but what Stream gets: an
    // exporter that can write its body before the body is whole writes it in pieces as it
    // is made, so a large document never lies whole in memory, and holds no body
    // afterwards (ExportData answers the header and footer alone). The others save as
    // SaveToStream does.
    void SaveToStreamAsMade(TStream& Stream);
    // Written beside the file and renamed over it; a file that cannot be written raises,
    // and the target stays as it was.
    void SaveToFile(const QString& AFileName) override;
    void SaveToClipboard() override;

protected:
    // The style entries at Pos; answers the end of that run.
    virtual int GetRunStyles(int Pos, TStyleEntries& List);
    // The end of the run that starts at Pos; may move Pos past text that is not written.
    virtual int NextRun(int& Pos);
    // Writes the runs of Pos..End (Line: the line of Pos) while a walk is running, through
    // NextRun, WriteText and NewLine.
    virtual void WriteRuns(int Line, int Pos, int End);
    virtual void BeginExport();
    virtual void EndExport();
    virtual void WriteText(QStringView Text);
    virtual QString GetText(int Pos, int Count);
    // GetText gives other characters than the editor holds (letter case); without it the
    // text is written straight from the editor's.
    virtual bool ChangesText() const { return false; }
    // Count more characters are about to be exported: room for what they will become.
    virtual void ReserveFor(qsizetype) {}
    virtual void NewLine();
    virtual QString GetDocHeader() const;
    virtual QString GetDocFooter() const;
    using TSink = std::function<void(QStringView)>;
    // Hands the body over in pieces, so a large document is saved without being copied
    // into one string first.
    virtual void WriteDocBody(const TSink& Sink) const;
    QString GetDocBody() const;
    // The bytes a saved piece of the export consists of.
    virtual QByteArray EncodeData(QStringView Data) const;
    // Writes the body as saved and answers true, for a body kept as bytes already; false
    // has it handed over by WriteDocBody and encoded.
    virtual bool WriteBodyBytes(TStream&) const { return false; }
    // True where the header does not depend on the body and the body is kept as bytes:
    // SaveToStreamAsMade then sets FBodyOut while the export runs.
    virtual bool WritesBodyAsMade() const { return false; }
    // While FBodyOut is set: the next bytes of the body. A failure to write is kept and
    // raised when the export has ended, so no walk is left half-way by it.
    void WriteMadeBody(QByteArrayView Bytes);
    TStream* FBodyOut = nullptr;

    // Appends to the line being written.
    void AppendToBuffer(QStringView Text) { FBuffer += Text; }
    // The lines written, joined with CR LF, without a final CR LF.
    const QString& BufferText() const { return FBuffer; }

    QString FBuffer;
    int FBlockType = 0;
    // Where in the editor's text the piece WriteText gets starts and ends (case formatting
    // may change the piece's length, never these).
    int FWritePos = 0;
    int FWriteEnd = 0;
    // The character index of FWritePos within its line.
    int FWriteX = 0;
    // The editor's text and whether GetText changes it, while a walk writes runs.
    QStringView FWalkText;
    bool FWalkChangesText = false;
    // While a walk writes runs of an editor whose style list is the analysis's alone, the
    // styles come from the analysis directly (GetRunStyles answers from FRunStyles).
    bool FDirectStyles = false;
    TAnalysisRunStyles FRunStyles;

private:
    void WriteData(TStream& Stream) const;
    // Text of the document, encoded, in slices of a bounded size.
    void WriteEncoded(TStream& Stream, QStringView Text) const;
    void RunChosenExport();
    void ExportChars(int Pos, int Count);
    void WriteSpan(int Pos, int X, int Count);

    QPointer<TSyntMemoCore> FSyntMemo;
    TExportType FExportType = etCustom;
    std::exception_ptr FBodyOutError;
};

class TBaseFormattedExport : public TPlainTextSyntExport {
    Q_OBJECT
    Q_PROPERTY(bool UseCaseFormatting READ UseCaseFormatting WRITE SetUseCaseFormatting)
    Q_CLASSINFO("default:UseCaseFormatting", "False")

public:
    explicit TBaseFormattedExport(QObject* Owner = nullptr);

    bool UseCaseFormatting() const { return FUseCaseFormatting; }
    void SetUseCaseFormatting(bool Value) { FUseCaseFormatting = Value; }

protected:
    int NextRun(int& Pos) override
    {
        return NextShownRun(Pos, [this](int P, TStyleEntries& List) { return GetRunStyles(P, List); });
    }
    // NextRun without the indirect call, with the style entries of a run from AskStyles
    // (as GetRunStyles): runs whose style entries hide them are passed over; FStyles holds
    // the entries of the run answered.
    template <class Ask>
    int NextShownRun(int& Pos, Ask&& AskStyles)
    {
        for (;;) {
            FStyles.Clear();
            const int r = AskStyles(Pos, FStyles);
            // The last entry that says anything about hiding decides.
            bool hidden = false;
            for (int i = FStyles.Count() - 1; i >= 0; --i) {
                const TSyntaxFormat* style = FStyles.Items(i)->Style();
                if (style && style->FormatFlags().testFlag(ffHidden)) {
                    hidden = style->Hidden();
                    break;
                }
            }
            if (!hidden || r <= Pos)
                return r;
            Pos = r;
        }
    }
    void BeginExport() override;
    QString GetText(int Pos, int Count) override;
    bool ChangesText() const override;
    // The plain text goes out in the document's own coding, not the editor's.
    QByteArray EncodeData(QStringView Data) const override;

    // The style entries of the current run.
    TStyleEntries FStyles;

private:
    bool FUseCaseFormatting = false;
};

class THTMLSyntExport : public TBaseFormattedExport {
    Q_OBJECT

public:
    explicit THTMLSyntExport(QObject* Owner = nullptr);

    // The style element: one rule for the default style and one per style of the lexer.
    QString GetStyleTable() const;
    QString GetHtmlBody() const { return GetDocBody(); }

    // The name a style's rule is selected by: every character but the ASCII letters, the
    // digits and "_" becomes "_".
    static QString CssName(const QString& DisplayName);

protected:
    int NextRun(int& Pos) override;
    // With the text written as the editor holds it, runs are written without an indirect
    // call per piece.
    void WriteRuns(int Line, int Pos, int End) override;
    void BeginExport() override;
    void EndExport() override;
    void WriteText(QStringView Text) override;
    void NewLine() override;
    void ReserveFor(qsizetype Count) override;
    QString GetDocHeader() const override;
    void WriteDocBody(const TSink& Sink) const override;
    bool WriteBodyBytes(TStream& Stream) const override;
    bool WritesBodyAsMade() const override;
    QString GetDocFooter() const override;

private:
    template <bool DirectStyles>
    struct TDirectRuns;
    // NextRun, WriteText and NewLine, for the walk's own writer; DirectStyles asks the
    // analysis's styles without GetRunStyles (an exporter of this very class, which
    // nothing overrides, for an editor whose list holds nothing else).
    template <bool DirectStyles>
    int OpenRun(int& Pos);
    void AppendSpanTag(const TSyntaxFormat* Style);
    void WriteHtml(QStringView Text);
    // WriteHtml for a short piece that needs no escape; false (nothing written) for any other.
    bool WriteShortPlain(QStringView Text);
    // The column of a piece that does not follow the last one written.
    int ColumnOfPiece() const;
    // The rest of a piece from its tab at I on.
    void WriteFromTab(QStringView Text, qsizetype I);
    void EndLine();
    void CloseSpans();
    // The opening tag of a style's span, made once per style and export.
    struct TSpanSlot {
        const TSyntaxFormat* Style = nullptr;
        // Null: a free slot. The bytes of a tag in FSpanNames: when the hash grows it moves
        // the arrays, not the bytes they own.
        const char* Tag = nullptr;
        qsizetype Size = 0;
    };
    const TSpanSlot& SpanTag(const TSyntaxFormat* Style);
    const TSpanSlot& NewSpanTag(TSpanSlot& Slot, const TSyntaxFormat* Style);

    // Hands the body made so far to FBodyOut.
    void WriteOutMadeBody();

    // The body, UTF-8; while it is written as it is made, what is not written yet.
    TExportBuffer FHtml;
    // The size at which the body made so far is written out: pieces of this size keep the
    // same few pages in use instead of touching new ones for every part of a large body.
    static constexpr qsizetype kBodyPiece = 64 * 1024;
    qsizetype FWriteOutAt = 0;
    int FOpenSpans = 0;
    QHash<const TSyntaxFormat*, QByteArray> FSpanNames;
    // Tags found before, by a hash of the style's address, the next free slot taken on a
    // collision: runs take turns among a few styles, and a look here costs less than one
    // in FSpanNames. Filled to three quarters at most, so a look always ends at a free
    // slot; styles beyond that are looked up in FSpanNames each time.
    static constexpr int kSpanSlotBits = 6;
    std::array<TSpanSlot, 1 << kSpanSlotBits> FSpanSlots;
    int FSpanSlotsUsed = 0;
    TSpanSlot FSpareSlot;
    // Logical column of the next character written on the line, and the text position
    // that follows the last piece (a piece starting elsewhere has its column computed).
    int FColumn = 0;
    int FNextPos = -1;
};

class TRTFSyntExport : public TBaseFormattedExport {
    Q_OBJECT

public:
    explicit TRTFSyntExport(QObject* Owner = nullptr);

    // The plain text, the block type and the RTF document on the clipboard; failures
    // reach the caller, and the clipboard is closed again in any case.
    void SaveToClipboard() override;

protected:
    int NextRun(int& Pos) override;
    // With the text written as the editor holds it, runs are written without an indirect
    // call per piece.
    void WriteRuns(int Line, int Pos, int End) override;
    void BeginExport() override;
    void WriteText(QStringView Text) override;
    void NewLine() override;
    void ReserveFor(qsizetype Count) override;
    QString GetDocHeader() const override;
    void WriteDocBody(const TSink& Sink) const override;
    bool WriteBodyBytes(TStream& Stream) const override;
    QString GetDocFooter() const override;

private:
    template <bool DirectStyles>
    struct TDirectRuns;
    // NextRun for the walk's own writer; DirectStyles asks the analysis's styles without
    // GetRunStyles (an exporter of this very class for an editor whose list holds nothing
    // else).
    template <bool DirectStyles>
    int OpenRun(int& Pos);
    // The formatting of the run whose style entries FStyles holds.
    void FormatRun();
    // The formatting of a run with no style entry (Style null) or with Style alone.
    void FormatStyleRun(const TSyntaxFormat* Style);
    void EndLine();

    struct TRtfFont {
        QString Name;
        TColor Color = clBlack;
        int Size = 0;
        TFontStyles Style;
    };
    // The formatting a run's styles give it.
    struct TRunFormat {
        TRtfFont Font;
        TColor Background = clWhite;
    };
    static TRtfFont FontOf(const TFont& Font);
    void ApplyFormatting(const TRtfFont& Font, TColor Background);
    static void ApplyStyle(TRunFormat& Format, const TSyntaxFormat* Style);
    // The editor's font and colour with the lexer's default style on them.
    TRunFormat BaseFormat() const;
    int ColorIndex(TColor Color);
    int FontIndex(const QString& Name);

    // The RTF lines, each but the last with its CR LF; ASCII.
    TExportBuffer FRtf;
    // Formats runs with one of the formats FFormats holds: the control words from the
    // current one to it are worked out once per pair.
    void ApplyKnownFormat(int Index);

    // The formatting of a run with no style entry, and of one with one entry, by style:
    // the styles do not change during an export.
    TRunFormat FBaseFormat;
    // FBaseFormat first, then each style's on its first run, by their index.
    std::vector<TRunFormat> FFormats;
    QHash<const TSyntaxFormat*, int> FStyleFormats;
    // The index of the format the current formatting is, -1 when it is none of them.
    int FCurFormat = -1;
    // The control words from one format to another by their indexes; a null array: not
    // worked out yet. Colours and fonts keep their index once they have one, so the words
    // of a pair stay the same.
    std::vector<std::vector<QByteArray>> FTransitions;
    QList<TColor> FColors;  // resolved RGB values in order of first use
    // The colours asked for, as given, with their index in FColors.
    std::vector<std::pair<TColor, int>> FColorIndexes;
    QStringList FFonts;
    TRtfFont FCurFont;
    TColor FCurBackground = clWhite;
    // The plain text is kept beside the document only for the clipboard, which takes both.
    bool FKeepPlainText = false;
};

// Text escaped for the places the exporters put it.
namespace ExportEscape {
// Element content, as UTF-8: "<", ">", "&" as entities, characters from 256 on as one
// numeric reference per code point; NUL and lone surrogates as U+FFFD. Stops before the
// first tab, which only the writer can expand, and answers how many UTF-16 units it
// wrote (Text's size when there is no tab).
qsizetype AppendHtmlUpToTab(TExportBuffer& Out, QStringView Text);
// Inside a double-quoted CSS string (also safe inside a style element).
QString CssString(QStringView Text);
// RTF text: "\", "{", "}" escaped, a tab as \tab, control characters as \'hh and every
// character above 127 as \uN? (UTF-16 units, signed), so the result is ASCII.
void AppendRtf(TExportBuffer& Out, QStringView Text);
QString Rtf(QStringView Text);
}  // namespace ExportEscape
