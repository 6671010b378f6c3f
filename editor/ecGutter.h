#pragma once
// The gutter: the strip left of the text that holds line numbers, line-state colours, fold
// buttons and gutter objects. These classes hold its settings and answer its geometry
// (where each band lies, where a line's fold button goes, which band is under the mouse);
// the editor paints it from them and hit-tests clicks with them.
//
// Bands are laid from x 0 in collection order, each its Width wide, and cut off at the
// gutter's Width. The editor may be none (a free-standing gutter a script made): then
// nothing is repainted and the text area is not recomputed.

#include "editor/ecGutterObjects.h"
#include "platform/Collection.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Cursors.h"
#include "platform/ImageList.h"
#include "platform/MenuItem.h"
#include "platform/Pen.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <memory>
#include <utility>

class TGutter;
class TSyntMemoCore;

class TGutterBand : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_CLASSINFO("default:Width", "0")
    Q_PROPERTY(TColor RightBound READ RightBound WRITE SetRightBound)
    Q_CLASSINFO("default:RightBound", "clNone")
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("default:Color", "clNone")
    Q_PROPERTY(TColor LeftBound READ LeftBound WRITE SetLeftBound)
    Q_CLASSINFO("default:LeftBound", "clNone")
    Q_PROPERTY(bool Gradient READ Gradient WRITE SetGradient)
    Q_CLASSINFO("default:Gradient", "False")
    Q_PROPERTY(TColor GradientRight READ GradientRight WRITE SetGradientRight)
    Q_CLASSINFO("default:GradientRight", "clWhite")
    Q_PROPERTY(qint16 Cursor READ Cursor WRITE SetCursor)
    Q_CLASSINFO("default:Cursor", "0")
    Q_PROPERTY(bool MouseMoveCaret READ MouseMoveCaret WRITE SetMouseMoveCaret)
    Q_CLASSINFO("default:MouseMoveCaret", "True")

public:
    TGutterBand() = default;

    // Pixels; a negative width counts as 0, so later bands never move left of earlier ones.
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    // A 1-pixel line on the band's last column; clNone none.
    TColor RightBound() const { return FRightBound; }
    void SetRightBound(TColor Value);
    // The background; clNone the gutter's colour.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    // A 1-pixel line on the band's first column; clNone none.
    TColor LeftBound() const { return FLeftBound; }
    void SetLeftBound(TColor Value);
    // The background runs left to right from the band's colour to GradientRight.
    bool Gradient() const { return FGradient; }
    void SetGradient(bool Value);
    TColor GradientRight() const { return FGradientRight; }
    void SetGradientRight(TColor Value);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    // A click in this band may move the caret (when the gutter's flag allows it too).
    bool MouseMoveCaret() const { return FMouseMoveCaret; }
    void SetMouseMoveCaret(bool Value);

    // From another band: all eight settings; other sources are ignored.
    void Assign(const TPersistent* Source) override;

private:
    template <typename T>
    void Store(T& Field, const T& Value);

    int FWidth = 0;
    TColor FRightBound = clNone;
    TColor FColor = clNone;
    TColor FLeftBound = clNone;
    bool FGradient = false;
    TColor FGradientRight = clWhite;
    TCursor FCursor = crDefault;
    bool FMouseMoveCaret = true;
};

// The bands of a gutter. A change of a band resizes an auto-sized gutter, or repaints it.
class TGutterBands : public TCollection {
    Q_OBJECT

public:
    explicit TGutterBands(TGutter* Gutter = nullptr);

    TGutterBand* Items(int Index) const { return static_cast<TGutterBand*>(TCollection::Items(Index)); }
    void SetItems(int Index, const TGutterBand* Value) { Items(Index)->Assign(Value); }
    TGutterBand* Add() { return static_cast<TGutterBand*>(TCollection::Add()); }

protected:
    void Update(TCollectionItem* Item) override;

private:
    TGutter* FGutter;
};

class TGutter : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_CLASSINFO("default:Visible", "True")
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_CLASSINFO("default:Width", "30")
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("default:Color", "clBtnFace")
    Q_PROPERTY(TImageList* Images READ Images WRITE SetImages)
    Q_PROPERTY(TGutterBands* Bands READ Bands WRITE SetBands)
    Q_PROPERTY(TGutterObjects* Objects READ Objects WRITE SetObjects)
    Q_PROPERTY(int ExpBtnBand READ ExpBtnBand WRITE SetExpBtnBand)
    Q_CLASSINFO("default:ExpBtnBand", "-1")
    Q_PROPERTY(bool ShowSeparator READ ShowSeparator WRITE SetShowSeparator)
    Q_CLASSINFO("default:ShowSeparator", "True")
    Q_PROPERTY(bool ShowCollapseLine READ ShowCollapseLine WRITE SetShowCollapseLine)
    Q_CLASSINFO("default:ShowCollapseLine", "True")
    Q_PROPERTY(TPen* CollapsePen READ CollapsePen WRITE SetCollapsePen)
    Q_PROPERTY(bool DoubleBufered READ DoubleBufered WRITE SetDoubleBufered)
    Q_CLASSINFO("default:DoubleBufered", "True")
    Q_PROPERTY(TMenuItem* PopupMenu READ PopupMenu WRITE SetPopupMenu)
    Q_PROPERTY(TColor SeparatorColor READ SeparatorColor WRITE SetSeparatorColor)
    Q_CLASSINFO("default:SeparatorColor", "clGray")
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_CLASSINFO("default:AutoSize", "False")
    Q_PROPERTY(qint16 Cursor READ Cursor WRITE SetCursor)
    Q_CLASSINFO("default:Cursor", "-2")
    Q_PROPERTY(bool MouseMoveCaret READ MouseMoveCaret WRITE SetMouseMoveCaret)
    Q_CLASSINFO("default:MouseMoveCaret", "False")
    Q_PROPERTY(int LineBreakObj READ LineBreakObj WRITE SetLineBreakObj)
    Q_CLASSINFO("default:LineBreakObj", "-1")

public:
    // Owner: the editor (not owned); none for a free-standing gutter.
    explicit TGutter(TSyntMemoCore* AOwner = nullptr);
    ~TGutter() override;

    // None once the editor is gone: a gutter made for an editor may outlive it.
    TSyntMemoCore* Owner() const;
    QObject* GetOwner() const override;

    // ---- settings ------------------------------------------------------------------------
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    // Pixels. With AutoSize the width is the sum of the band widths and a written value is
    // ignored; a negative width is taken as 0.
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    // The fold buttons: two equal halves side by side, the left one for an unfolded
    // foldable line, the right one for a folded line. The colour of the bottom-left pixel
    // is transparent. The stock image is made at creation.
    const QImage& ExpandButtons() const { return FExpandButtons; }
    void SetExpandButtons(const QImage& Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    // Images of gutter objects without an own list, and of bookmarks (not owned).
    TImageList* Images() const { return FImages.Get(); }
    void SetImages(TImageList* Value);
    TGutterBands* Bands() const { return FBands.get(); }
    void SetBands(const TGutterBands* Value);
    TGutterObjects* Objects() const { return FObjects.get(); }
    void SetObjects(const TGutterObjects* Value);
    // The band whose right edge holds the fold buttons; any index outside the bands: the
    // right edge of the gutter.
    int ExpBtnBand() const { return FExpBtnBand; }
    void SetExpBtnBand(int Value);
    bool ShowSeparator() const { return FShowSeparator; }
    void SetShowSeparator(bool Value);
    bool ShowCollapseLine() const { return FShowCollapseLine; }
    void SetShowCollapseLine(bool Value);
    // The pen of the fold line (drawn with CollapsePen()->ToQPen()).
    TPen* CollapsePen() const { return FCollapsePen.get(); }
    void SetCollapsePen(const TPen* Value);
    // Kept for stored settings: every paint is buffered by the window system anyway.
    bool DoubleBufered() const { return FDoubleBufered; }
    void SetDoubleBufered(bool Value) { FDoubleBufered = Value; }
    // The gutter's context menu (not owned).
    TMenuItem* PopupMenu() const { return FPopupMenu.Get(); }
    void SetPopupMenu(TMenuItem* Value) { FPopupMenu = Value; }
    TColor SeparatorColor() const { return FSeparatorColor; }
    void SetSeparatorColor(TColor Value);
    // The width follows the sum of the band widths.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value) { FCursor = Value; }
    // A click in the gutter may move the caret (together with the band's own flag).
    bool MouseMoveCaret() const { return FMouseMoveCaret; }
    void SetMouseMoveCaret(bool Value) { FMouseMoveCaret = Value; }
    // The gutter object drawn on every word-wrap continuation line; -1 none.
    int LineBreakObj() const { return FLineBreakObj; }
    void SetLineBreakObj(int Value);
    // That object; none when the index names no object.
    TGutterObject* LineBreakObject() const;

    // From another gutter: every setting, bands and objects copied; then the editor lays
    // out its text area again. Other sources are ignored.
    void Assign(const TPersistent* Source) override;

    // ---- geometry ------------------------------------------------------------------------
    // Left and right x of a band: the widths of the bands before it summed, and that plus
    // its own. An index outside the bands gives the whole gutter (0, Width).
    std::pair<int, int> GetBandBound(int BandIndex) const;
    // The same cut to the gutter (what is painted of the band); empty (left == right) for
    // a band that lies wholly beyond it.
    std::pair<int, int> ShownBandBound(int BandIndex) const;
    // The band at gutter x X; -1 without bands or past the last one.
    int BandAt(int X) const;
    // The fold button of a line from Y1 to Y2: half the button image wide and as high as
    // it, ending a pixel left of the right edge of ExpBtnBand (never beyond the gutter),
    // centred vertically. Without a usable image it has the size of "+" in the editor's
    // font.
    QRect ExpBtnRect(int Y1, int Y2) const;
    // Whether ExpandButtons holds two cells to draw (at least 2 x 1 pixels).
    bool HasExpandButtonImages() const;
    // The part of ExpandButtons drawn for a folded (right half) or unfolded line (left
    // half); an odd last column belongs to neither.
    QRect ExpBtnSource(bool Folded) const;
    // That cell with the transparent colour keyed out (null without usable images).
    QImage ExpBtnImage(bool Folded) const;
    // Whether a click at gutter x X may move the caret.
    bool MouseMoveCaretAt(int X) const;
    // The background of a band on a text line: the band's colour, the gutter's where it has
    // none, and in the line-state band the colour of the line's state unless that is clNone.
    // An index outside the bands gives the gutter's colour.
    TColor BandBackground(int BandIndex, int Line) const;

    // With AutoSize: the width becomes the sum of the band widths; true when it changed (the
    // editor then lays out its text area again).
    bool UpdateAutoWidth();

    // Repaints the gutter strip of the editor.
    void Invalidate() const;

private:
    void TextAreaChanged() const;

    QPointer<TSyntMemoCore> FOwner;
    bool FVisible = true;
    int FWidth = 30;
    QImage FExpandButtons;
    mutable QImage FButtonCells[2];  // keyed-out cells, made on first use
    TColor FColor = clBtnFace;
    TComponentRef<TImageList> FImages;
    std::unique_ptr<TGutterBands> FBands;
    std::unique_ptr<TGutterObjects> FObjects;
    int FExpBtnBand = -1;
    bool FShowSeparator = true;
    bool FShowCollapseLine = true;
    std::unique_ptr<TPen> FCollapsePen;
    bool FDoubleBufered = true;
    TComponentRef<TMenuItem> FPopupMenu;
    TColor FSeparatorColor = clGray;
    bool FAutoSize = false;
    TCursor FCursor = crArrow;
    bool FMouseMoveCaret = false;
    int FLineBreakObj = -1;
};
