#pragma once
// The caret's shapes and the caret itself. The editor has no system caret: its window
// draws one over the painting and blinks it on the window's own timer (EditorHost.h). A
// shape's blink time applies to this editor's caret alone and never to the desktop.
//
// Four shapes: insert mode, overwrite mode over a character, read-only text, and a custom
// one that replaces the others when asked. Sizes are a percentage of the character (width)
// or of the line (height) from 0 to 100, or minus a size in pixels.

#include "editor/EditorHost.h"
#include "platform/Color.h"
#include "platform/Persistent.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <functional>
#include <memory>

class TCanvas;
class TSyntMemoCore;

class TecCaretShape : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(bool IsGray READ IsGray WRITE SetIsGray)
    Q_CLASSINFO("default:IsGray", "False")
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_CLASSINFO("default:Height", "100")
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_CLASSINFO("default:Width", "-2")
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("default:Color", "clDefault")
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_CLASSINFO("default:Visible", "True")
    Q_PROPERTY(uint BlinkTime READ BlinkTime WRITE SetBlinkTime)
    Q_CLASSINFO("default:BlinkTime", "0")
    Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
    Q_CLASSINFO("default:Stretch", "True")

public:
    using TChangeEvent = std::function<void(TecCaretShape* Sender)>;

    explicit TecCaretShape(QObject* parent = nullptr);

    // With no image and the default colour: a grey caret rather than an inverting one.
    bool IsGray() const { return FIsGray; }
    void SetIsGray(bool Value);
    // Above 100 raises "Caret height should be less 100%" and keeps the old value.
    int Height() const { return FHeight; }
    void SetHeight(int Value);
    // Above 100 raises "Caret width should be less 100%" and keeps the old value.
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    const QImage& Bitmap() const { return FBitmap; }
    void SetBitmap(const QImage& Value);
    // clDefault: the caret inverts what is below it; another colour shows as that colour
    // over the editor's background.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    // Milliseconds between on and off while this shape is shown; 0 the desktop's.
    uint BlinkTime() const { return FBlinkTime; }
    void SetBlinkTime(uint Value);
    // The image is stretched to the caret, else drawn at its own size from the top left.
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value);

    TChangeEvent OnChange;

    // From another shape: everything but BlinkTime, then one change notice.
    void Assign(const TPersistent* Source) override;

private:
    void Changed();

    bool FIsGray = false;
    int FHeight = 100;
    int FWidth = -2;
    QImage FBitmap;
    TColor FColor = clDefault;
    bool FVisible = true;
    uint FBlinkTime = 0;
    bool FStretch = true;
};

class TecCaret : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(TecCaretShape* ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(TecCaretShape* Insert READ Insert WRITE SetInsert)
    Q_PROPERTY(TecCaretShape* Overwrite READ Overwrite WRITE SetOverwrite)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_CLASSINFO("default:Visible", "True")
    Q_PROPERTY(bool UseCustom READ UseCustom WRITE SetUseCustom)
    Q_CLASSINFO("default:UseCustom", "False")
    Q_PROPERTY(TecCaretShape* Custom READ Custom WRITE SetCustom)

public:
    explicit TecCaret(TSyntMemoCore* Owner);
    ~TecCaret() override;

    TecCaretShape* ReadOnly() const { return FReadOnly.get(); }
    void SetReadOnly(const TecCaretShape* Value) { FReadOnly->Assign(Value); }
    TecCaretShape* Insert() const { return FInsert.get(); }
    void SetInsert(const TecCaretShape* Value) { FInsert->Assign(Value); }
    TecCaretShape* Overwrite() const { return FOverwrite.get(); }
    void SetOverwrite(const TecCaretShape* Value) { FOverwrite->Assign(Value); }
    TecCaretShape* Custom() const { return FCustom.get(); }
    void SetCustom(const TecCaretShape* Value) { FCustom->Assign(Value); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool UseCustom() const { return FUseCustom; }
    void SetUseCustom(bool Value);

    // Shows the caret the editor's state asks for at client position Pos (the top left of
    // the caret's character cell), or hides it when none is to be shown: no shape for
    // this state, an invisible shape, no window or no keyboard focus.
    void Show(QPoint Pos);
    // Takes the caret away and gives the window back its usual blink time.
    void Hide();
    // Show at the last position.
    void Update() { Show(FPosition); }
    // A shape changed: the caret made from it is made again.
    void ShapeChanged(TecCaretShape* Shape);

    // What is shown now (for the painting and for tests).
    bool IsShown() const { return FIsShown; }
    const TecCaretShape* CurrentShape() const { return FCurShape; }
    QSize Size() const { return FSize; }
    QPoint Position() const { return FPosition; }
    int YOffset() const { return FYOffset; }

    // From another caret: the four shapes, Visible and UseCustom.
    void Assign(const TPersistent* Source) override;

private:
    TecCaretShape* ChooseShape() const;
    int CharWidthAtCaret() const;
    TCaretShape MakeHostShape(const TecCaretShape& Shape, QSize Size) const;
    void ApplyBlinkTime(const TecCaretShape& Shape);
    std::unique_ptr<TecCaretShape> MakeShape(int Width);

    std::unique_ptr<TecCaretShape> FReadOnly;
    std::unique_ptr<TecCaretShape> FInsert;
    std::unique_ptr<TecCaretShape> FOverwrite;
    TSyntMemoCore* FOwner;
    bool FIsShown = false;
    QSize FSize;
    const TecCaretShape* FCurShape = nullptr;
    QPoint FPosition;
    int FYOffset = 0;
    // The blink time this caret set on its window; -1 while the window has its usual one.
    int FOwnBlinkTime = -1;
    bool FVisible = true;
    bool FUseCustom = false;
    std::unique_ptr<TecCaretShape> FCustom;
};

// Draws a caret of the given look with its top-left corner at Pos, by XOR over what is
// painted: a solid caret inverts, a grey one shifts every colour by grey, an image shows
// as itself over black (a colour caret's image is its colour XOR the background).
void PaintCaretShape(TCanvas& Canvas, QPoint Pos, const TCaretShape& Shape);
