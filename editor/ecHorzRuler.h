#pragma once
// The column ruler above the text: ticks every few columns, column numbers, marks for the
// text margins that ask for one, and a mark over the caret's column. Columns are 0-based
// display columns, the unit of the horizontal scroll position.

#include "editor/ecBackGround.h"
#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/Persistent.h"

#include <QPointer>
#include <functional>
#include <memory>

class TCanvas;
class TSyntMemoCore;

class TecHorzRuler : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(int LabelInterval READ LabelInterval WRITE SetLabelInterval)
    Q_CLASSINFO("default:LabelInterval", "10")
    Q_PROPERTY(int MinorTicksInterval READ MinorTicksInterval WRITE SetMinorTicksInterval)
    Q_CLASSINFO("default:MinorTicksInterval", "1")
    Q_PROPERTY(int MajorTicksLength READ MajorTicksLength WRITE SetMajorTicksLength)
    Q_CLASSINFO("default:MajorTicksLength", "5")
    Q_PROPERTY(int MinorTicksLength READ MinorTicksLength WRITE SetMinorTicksLength)
    Q_CLASSINFO("default:MinorTicksLength", "2")
    Q_PROPERTY(int MajorTicksInterval READ MajorTicksInterval WRITE SetMajorTicksInterval)
    Q_CLASSINFO("default:MajorTicksInterval", "5")
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("default:Color", "clNone")
    Q_PROPERTY(TecBackGround* BackGround READ BackGround WRITE SetBackGround)
    Q_PROPERTY(TFont* Font READ Font WRITE SetFont)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_CLASSINFO("default:Height", "17")
    Q_PROPERTY(TColor SeparatorColor READ SeparatorColor WRITE SetSeparatorColor)
    Q_CLASSINFO("default:SeparatorColor", "clGray")
    Q_PROPERTY(bool ShowCurrentPos READ ShowCurrentPos WRITE SetShowCurrentPos)
    Q_CLASSINFO("default:ShowCurrentPos", "True")
    Q_PROPERTY(TColor MajorTicksColor READ MajorTicksColor WRITE SetMajorTicksColor)
    Q_CLASSINFO("default:MajorTicksColor", "clBlack")
    Q_PROPERTY(TColor MinorTicksColor READ MinorTicksColor WRITE SetMinorTicksColor)
    Q_CLASSINFO("default:MinorTicksColor", "clBlack")
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_CLASSINFO("default:Visible", "False")

public:
    using TChangeEvent = std::function<void(TecHorzRuler* Sender)>;

    // The editor it measures and marks (not owned); none leaves the ruler to itself.
    explicit TecHorzRuler(TSyntMemoCore* Owner = nullptr);
    ~TecHorzRuler() override;

    // Columns between numbers; 0 or less: no numbers.
    int LabelInterval() const { return FLabelInterval; }
    void SetLabelInterval(int Value);
    // Columns between ticks; 0 or less: no ticks of that kind.
    int MinorTicksInterval() const { return FMinorTicksInterval; }
    void SetMinorTicksInterval(int Value);
    int MajorTicksInterval() const { return FMajorTicksInterval; }
    void SetMajorTicksInterval(int Value);
    // Tick lengths in pixels; 0 or less: that tick is not drawn.
    int MajorTicksLength() const { return FMajorTicksLength; }
    void SetMajorTicksLength(int Value);
    int MinorTicksLength() const { return FMinorTicksLength; }
    void SetMinorTicksLength(int Value);
    // clNone: the editor's colour.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TecBackGround* BackGround() const { return FBackGround.get(); }
    void SetBackGround(const TecBackGround* Value) { FBackGround->Assign(Value); }
    TFont* Font() const { return FFont.get(); }
    void SetFont(const TFont* Value) { FFont->Assign(Value); }
    int Height() const { return FHeight; }
    void SetHeight(int Value);
    // The line under the ruler; clNone: none.
    TColor SeparatorColor() const { return FSeparatorColor; }
    void SetSeparatorColor(TColor Value);
    bool ShowCurrentPos() const { return FShowCurrentPos; }
    void SetShowCurrentPos(bool Value);
    TColor MajorTicksColor() const { return FMajorTicksColor; }
    void SetMajorTicksColor(TColor Value);
    TColor MinorTicksColor() const { return FMinorTicksColor; }
    void SetMinorTicksColor(TColor Value);
    // The ruler takes room above the text and is drawn.
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    // The caret column last marked; -1 none.
    int CurPos() const { return FCurPos; }

    TChangeEvent OnChange;

    // Draws the ruler when it is shown and has room.
    void Paint(TCanvas& Canvas);
    // Draws the ruler in the editor's client coordinates.
    void PaintTo(TCanvas& Canvas);
    // Follows the caret's column: the strip is repainted when it moved.
    void UpdateCurPos();

    // From another ruler: every setting but Visible.
    void Assign(const TPersistent* Source) override;

private:
    void Changed();
    template <typename T>
    void Store(T& Field, T Value);

    int FLabelInterval = 10;
    int FMinorTicksInterval = 1;
    int FMajorTicksLength = 5;
    int FMinorTicksLength = 2;
    int FMajorTicksInterval = 5;
    TColor FColor = clNone;
    std::unique_ptr<TecBackGround> FBackGround;
    std::unique_ptr<TFont> FFont;
    int FHeight = 17;
    // A ruler made apart from the editor may outlive it: then it measures nothing.
    QPointer<TSyntMemoCore> FOwner;
    TColor FSeparatorColor = clGray;
    int FCurPos = 0;
    bool FShowCurrentPos = true;
    TColor FMajorTicksColor = clBlack;
    TColor FMinorTicksColor = clBlack;
    bool FVisible = false;
};

// The room the ruler takes above the text: its height while it is shown, else none.
int RulerRoom(const TecHorzRuler* Ruler);
