#pragma once
// What the gutter shows per line besides its objects: the line number (how it is counted,
// formatted and placed) and the colour of the line's change state. The editor may be none
// (a free-standing object a script made): then nothing is repainted or resized, and
// numbering has no caret line and no folds to look at.

#include "engine/ecSyntAnal_styles.h"
#include "platform/Color.h"
#include "platform/ControlTypes.h"
#include "platform/Persistent.h"

#include <QFont>
#include <QPointer>
#include <QString>
#include <memory>

class TCanvas;
class TFont;
class TSyntMemoCore;

class TLineNumbers : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_CLASSINFO("default:Visible", "True")
    Q_PROPERTY(TColor UnderColor READ UnderColor WRITE SetUnderColor)
    Q_CLASSINFO("default:UnderColor", "clNone")
    Q_PROPERTY(TFont* Font READ Font WRITE SetFont)
    Q_PROPERTY(int Margin READ Margin WRITE SetMargin)
    Q_CLASSINFO("default:Margin", "2")
    Q_PROPERTY(ecControlTypes::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_CLASSINFO("default:Alignment", "taRightJustify")
    Q_PROPERTY(ecStyleTypes::TVertAlignment VertAlignment READ VertAlignment WRITE SetVertAlignment)
    Q_CLASSINFO("default:VertAlignment", "vaCenter")
    Q_PROPERTY(int Band READ Band WRITE SetBand)
    Q_CLASSINFO("default:Band", "-1")
    Q_PROPERTY(int FirstLineNumber READ FirstLineNumber WRITE SetFirstLineNumber)
    Q_CLASSINFO("default:FirstLineNumber", "1")
    Q_PROPERTY(int NumberingStart READ NumberingStart WRITE SetNumberingStart)
    Q_CLASSINFO("default:NumberingStart", "-1")
    Q_PROPERTY(int NumberingEnd READ NumberingEnd WRITE SetNumberingEnd)
    Q_CLASSINFO("default:NumberingEnd", "-1")
    Q_PROPERTY(TLineNumberingStyle NumberingStyle READ NumberingStyle WRITE SetNumberingStyle)
    Q_CLASSINFO("default:NumberingStyle", "lsDefault")
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_CLASSINFO("default:AutoSize", "False")

public:
    // lsBDS: every tenth number, "-" on every fifth line, "." elsewhere; lsEach5: every
    // fifth number, "." elsewhere; lsOnlyCurent: the caret line's number only; the rest
    // number every line. Fold starts and the caret line always show their number.
    enum TLineNumberingStyle { lsDefault, lsBDS, lsEach5, lsOnlyCurent, lsUser1, lsUser2, lsUser3 };
    Q_ENUM(TLineNumberingStyle)

    explicit TLineNumbers(TSyntMemoCore* AOwner = nullptr);
    ~TLineNumbers() override;

    // None once the editor is gone: a gutter made for an editor may outlive it.
    TSyntMemoCore* Owner() const;
    QObject* GetOwner() const override;

    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    // The number's colour on lines whose gutter also shows a fold button or an image; clNone:
    // such lines show no number.
    TColor UnderColor() const { return FUnderColor; }
    void SetUnderColor(TColor Value);
    // "Courier New" 7 at creation.
    TFont* Font() const { return FFont.get(); }
    void SetFont(const TFont* Value);
    // Distance of the text from the band edge, pixels.
    int Margin() const { return FMargin; }
    void SetMargin(int Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TVertAlignment VertAlignment() const { return FVertAlignment; }
    void SetVertAlignment(TVertAlignment Value);
    // The band holding the numbers; -1 (or any index outside the bands) the whole gutter.
    int Band() const { return FBand; }
    void SetBand(int Value);
    // The number of the first numbered line.
    int FirstLineNumber() const { return FFirstLineNumber; }
    void SetFirstLineNumber(int Value);
    // The first and last numbered lines, 1-based; 0 or less: from the first, to the last.
    int NumberingStart() const { return FNumberingStart; }
    void SetNumberingStart(int Value);
    int NumberingEnd() const { return FNumberingEnd; }
    void SetNumberingEnd(int Value);
    TLineNumberingStyle NumberingStyle() const { return FNumberingStyle; }
    void SetNumberingStyle(TLineNumberingStyle Value);
    // The number band (or the gutter) is as wide as the widest number.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);

    // From other line numbers: every setting, then the width and a repaint.
    void Assign(const TPersistent* Source) override;

    // The text shown for the 0-based line aLine (empty: nothing shown).
    QString GetNumberString(int aLine) const;
    // The number font as drawn on Canvas: its resolution, and the editor's zoom when Canvas
    // is the editor's own.
    QFont ZoomedFont(const TCanvas& Canvas) const;
    // Repaints the gutter when the numbers show.
    void Refresh() const;
    // With AutoSize on visible numbers: the number band (or the gutter) becomes as wide as
    // the digits of the line count in the number font, plus Margin and 2.
    void UpdateAutoSize();

private:
    void FontChanged();
    template <typename T>
    void StoreAndRefresh(T& Field, const T& Value);

    QPointer<TSyntMemoCore> FOwner;
    bool FVisible = true;
    TColor FUnderColor = clNone;
    std::unique_ptr<TFont> FFont;
    int FMargin = 2;
    TAlignment FAlignment = taRightJustify;
    TVertAlignment FVertAlignment = vaCenter;
    int FBand = -1;
    int FFirstLineNumber = 1;
    int FNumberingStart = -1;
    int FNumberingEnd = -1;
    TLineNumberingStyle FNumberingStyle = lsDefault;
    bool FAutoSize = false;
};

using TLineNumberingStyle = TLineNumbers::TLineNumberingStyle;
using enum TLineNumbers::TLineNumberingStyle;

// Which band shows the change state of each line, and in which colours.
class TLineStateDisplay : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(int Band READ Band WRITE SetBand)
    Q_CLASSINFO("default:Band", "-1")
    Q_PROPERTY(TColor NewColor READ NewColor WRITE SetNewColor)
    Q_CLASSINFO("default:NewColor", "clGreen")
    Q_PROPERTY(TColor ModifiedColor READ ModifiedColor WRITE SetModifiedColor)
    Q_CLASSINFO("default:ModifiedColor", "clYellow")
    Q_PROPERTY(TColor UnchangedColor READ UnchangedColor WRITE SetUnchangedColor)
    Q_CLASSINFO("default:UnchangedColor", "clNone")
    Q_PROPERTY(TColor SavedColor READ SavedColor WRITE SetSavedColor)
    Q_CLASSINFO("default:SavedColor", "clNavy")

public:
    explicit TLineStateDisplay(TSyntMemoCore* AOwner = nullptr);

    QObject* GetOwner() const override;

    // The band whose background shows the state; -1 (or any index outside the bands) none.
    int Band() const { return FBand; }
    void SetBand(int Value);
    TColor NewColor() const { return FNewColor; }
    void SetNewColor(TColor Value);
    TColor ModifiedColor() const { return FModifiedColor; }
    void SetModifiedColor(TColor Value);
    TColor UnchangedColor() const { return FUnchangedColor; }
    void SetUnchangedColor(TColor Value);
    TColor SavedColor() const { return FSavedColor; }
    void SetSavedColor(TColor Value);

    // From another display: the band and the colours, without repainting.
    void Assign(const TPersistent* Source) override;

    // The colour of a line's state in the editor's text; clNone (the band keeps its own)
    // for a line outside the text or without an editor.
    TColor LineColor(int Line) const;

private:
    void Store(TColor& Field, TColor Value);

    QPointer<TSyntMemoCore> FOwner;
    int FBand = -1;
    TColor FNewColor = clGreen;
    TColor FModifiedColor = clYellow;
    TColor FUnchangedColor = clNone;
    TColor FSavedColor = clNavy;
};
