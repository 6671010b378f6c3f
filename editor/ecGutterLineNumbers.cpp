/*
 * Works out the text, font and width of the line numbers, and the background colour that marks a
 * line's change state. Setters store a value and ask the owner's gutter to repaint; changes of
 * visibility, band, font or auto-sizing also call UpdateAutoSize, which measures a digit and
 * writes the width into the gutter or one band. Nothing is painted here: GetNumberString,
 * ZoomedFont and LineColor answer from the current settings and the editor's lines, caret and
 * folds.
 */
#include "editor/ecGutterLineNumbers.h"

#include "editor/ecCollapsedRanges.h"
#include "editor/ecGutter.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/MetricsCanvas.h"
#include "platform/TextStyle.h"

// ---- TLineNumbers --------------------------------------------------------------------------

TLineNumbers::TLineNumbers(TSyntMemoCore* AOwner) : FOwner(AOwner)
{
    FFont = std::make_unique<TFont>();
    FFont->SetName(QStringLiteral("Courier New"));
    FFont->SetSize(7);
    // SetFont only assigns into this object, so its width update and repaint come through this
    // signal, as do those for edits made directly on Font().
    connect(FFont.get(), &TFont::Changed, this, [this] { FontChanged(); });
}

// The connection would otherwise last until the QObject base is destroyed, after the members, and
// a late signal from the font could run FontChanged on a half-destroyed object.
TLineNumbers::~TLineNumbers() { FFont->disconnect(this); }

TSyntMemoCore* TLineNumbers::Owner() const { return FOwner.data(); }

QObject* TLineNumbers::GetOwner() const { return FOwner.data(); }

template <typename T>
void TLineNumbers::StoreAndRefresh(T& Field, const T& Value)
{
    if (Field == Value)
        return;
    Field = Value;
    Refresh();
}

void TLineNumbers::SetVisible(bool Value)
{
    if (Value == FVisible)
        return;
    FVisible = Value;
    UpdateAutoSize();
    // Refresh would not do here: it skips hidden numbers, so switching them off would leave the
    // old ones on screen.
    if (FOwner && FOwner->Gutter())
        FOwner->Gutter()->Invalidate();
}

void TLineNumbers::SetUnderColor(TColor Value) { StoreAndRefresh(FUnderColor, Value); }
void TLineNumbers::SetFont(const TFont* Value) { FFont->Assign(Value); }
void TLineNumbers::SetMargin(int Value) { StoreAndRefresh(FMargin, Value); }
void TLineNumbers::SetAlignment(TAlignment Value) { StoreAndRefresh(FAlignment, Value); }
void TLineNumbers::SetVertAlignment(TVertAlignment Value) { StoreAndRefresh(FVertAlignment, Value); }
void TLineNumbers::SetNumberingStyle(TLineNumberingStyle Value) { StoreAndRefresh(FNumberingStyle, Value); }

void TLineNumbers::SetBand(int Value)
{
    if (Value == FBand)
        return;
    FBand = Value;
    // Only the newly chosen band is sized; the previous one keeps the width it was last given.
    UpdateAutoSize();
    Refresh();
}

void TLineNumbers::SetFirstLineNumber(int Value)
{
    FFirstLineNumber = Value;
    Refresh();
}

void TLineNumbers::SetNumberingStart(int Value)
{
    FNumberingStart = Value;
    Refresh();
}

void TLineNumbers::SetNumberingEnd(int Value)
{
    FNumberingEnd = Value;
    Refresh();
}

void TLineNumbers::SetAutoSize(bool Value)
{
    if (Value == FAutoSize)
        return;
    FAutoSize = Value;
    // Switching off returns from UpdateAutoSize at once, so the last computed width stays.
    UpdateAutoSize();
}

void TLineNumbers::Assign(const TPersistent* Source)
{
    // The cast gives null for a null source as well as for a foreign type, so both leave the
    // settings untouched.
    auto* from = qobject_cast<const TLineNumbers*>(Source);
    if (!from || from == this)
        return;
    FVisible = from->FVisible;
    FUnderColor = from->FUnderColor;
    {
        // One width update and one repaint for the whole copy, below.
        const QSignalBlocker quiet(FFont.get());
        FFont->Assign(from->FFont.get());
    }
    FMargin = from->FMargin;
    FAlignment = from->FAlignment;
    FVertAlignment = from->FVertAlignment;
    FBand = from->FBand;
    FFirstLineNumber = from->FFirstLineNumber;
    FNumberingStart = from->FNumberingStart;
    FNumberingEnd = from->FNumberingEnd;
    FNumberingStyle = from->FNumberingStyle;
    FAutoSize = from->FAutoSize;
    UpdateAutoSize();
    Refresh();
}

QString TLineNumbers::GetNumberString(int aLine) const
{
    const qint64 line1 = qint64(aLine) + 1;
    if ((FNumberingStart > 0 && line1 < FNumberingStart) || (FNumberingEnd > 0 && line1 > FNumberingEnd))
        return QString();
    // 64-bit: a large first number must not wrap around to a negative one.
    qint64 n = qint64(aLine) + FFirstLineNumber;
    // Shifts the count so that the first numbered line gets FirstLineNumber: with NumberingStart
    // 10 and FirstLineNumber 1, aLine 9 gives 9 + 1 + 1 - 10 = 1.
    if (FNumberingStart > 0)
        n += 1 - qint64(FNumberingStart);
    const bool caretLine = FOwner && FOwner->CaretPos().Y == aLine;
    const bool foldStart = FOwner && FOwner->Collapsed()->GetCollapsedIndex(TextLine(aLine)) >= 0;
    const QString number = QString::number(n);
    switch (FNumberingStyle) {
    // The styles test the displayed number, not the line's position: 20 is shown, 15 becomes "-"
    // and 13 becomes ".".
    case lsBDS:
        if (n % 10 == 0 || foldStart || caretLine)
            return number;
        return n % 5 == 0 ? QStringLiteral("-") : QStringLiteral(".");
    case lsEach5:
        if (n % 5 == 0 || foldStart || caretLine)
            return number;
        return QStringLiteral(".");
    case lsOnlyCurent:
        return caretLine ? number : QString();
    case lsDefault:
    case lsUser1:
    case lsUser2:
    case lsUser3:
        break;
    }
    return number;
}

QFont TLineNumbers::ZoomedFont(const TCanvas& Canvas) const
{
    TTextStyle style;
    style.PixelsPerInch = Canvas.PixelsPerInch();
    // A printer's canvas keeps its own scale; zoom is the editor window's.
    if (FOwner && &Canvas == FOwner->Canvas())
        style.Zoom = FOwner->Zoom();
    style.SetFont(*FFont);
    return style.Font;
}

void TLineNumbers::Refresh() const
{
    if (FVisible && FOwner && FOwner->Gutter())
        FOwner->Gutter()->Invalidate();
}

void TLineNumbers::UpdateAutoSize()
{
    // The pointer can still be set while the editor is being torn down, so IsDestroying is asked
    // too.
    if (!FAutoSize || !FVisible || !FOwner || FOwner->IsDestroying())
        return;
    TGutter* gutter = FOwner->Gutter();
    if (!gutter)
        return;
    // An empty text still reserves one digit, because "0" has length 1.
    const int digits = int(QString::number(FOwner->LineCount()).size());
    int eight = 0;
    if (TCanvas* canvas = FOwner->Canvas()) {
        // Measuring borrows the editor's own canvas, so its state is put back afterwards and later
        // drawing does not inherit the number font.
        canvas->Save();
        canvas->SetFont(ZoomedFont(*canvas));
        eight = canvas->TextExtent(u"8").width();
        canvas->Restore();
    } else {
        // Without an editor canvas, this one only supplies the resolution; a second one, built
        // with the scaled font, does the measuring.
        MetricsCanvas screen;
        TTextStyle style;
        style.PixelsPerInch = screen.PixelsPerInch();
        style.Zoom = FOwner->Zoom();
        style.SetFont(*FFont);
        eight = MetricsCanvas(style.Font).TextExtent(u"8").width();
    }
    // For 1000 lines, a digit 6 pixels wide and a margin of 2, this is 6 * 4 + 2 + 2 = 28.
    const int width = eight * digits + FMargin + 2;
    if (FBand == -1)
        gutter->SetWidth(width);
    else if (FBand >= 0 && FBand < gutter->Bands()->Count())
        gutter->Bands()->Items(FBand)->SetWidth(width);
}

void TLineNumbers::FontChanged()
{
    UpdateAutoSize();
    // Still needed after the width update, since a new font can look different at the same width.
    Refresh();
}

// ---- TLineStateDisplay ---------------------------------------------------------------------

TLineStateDisplay::TLineStateDisplay(TSyntMemoCore* AOwner) : FOwner(AOwner) {}

QObject* TLineStateDisplay::GetOwner() const { return FOwner.data(); }

// There is no test for an equal value, so writing the same colour again also asks for a repaint.
void TLineStateDisplay::Store(TColor& Field, TColor Value)
{
    Field = Value;
    if (FOwner && FOwner->Gutter())
        FOwner->Gutter()->Invalidate();
}

void TLineStateDisplay::SetBand(int Value)
{
    FBand = Value;
    if (FOwner && FOwner->Gutter())
        FOwner->Gutter()->Invalidate();
}

void TLineStateDisplay::SetNewColor(TColor Value) { Store(FNewColor, Value); }
void TLineStateDisplay::SetModifiedColor(TColor Value) { Store(FModifiedColor, Value); }
void TLineStateDisplay::SetUnchangedColor(TColor Value) { Store(FUnchangedColor, Value); }
void TLineStateDisplay::SetSavedColor(TColor Value) { Store(FSavedColor, Value); }

void TLineStateDisplay::Assign(const TPersistent* Source)
{
    auto* from = qobject_cast<const TLineStateDisplay*>(Source);
    if (!from || from == this)
        return;
    FBand = from->FBand;
    FNewColor = from->FNewColor;
    FModifiedColor = from->FModifiedColor;
    FUnchangedColor = from->FUnchangedColor;
    FSavedColor = from->FSavedColor;
}

TColor TLineStateDisplay::LineColor(int Line) const
{
    // The range is checked before the line state is read, so callers may pass a row below the last
    // line.
    if (!FOwner || Line < 0 || Line >= FOwner->LineCount())
        return clNone;
    switch (FOwner->Lines()->GetLineState(Line)) {
    // With the default clNone, unchanged lines leave the band's own background in place.
    case lsNormal: return FUnchangedColor;
    case lsModified: return FModifiedColor;
    case lsNew: return FNewColor;
    case lsSaved: return FSavedColor;
    }
    return clNone;
}
