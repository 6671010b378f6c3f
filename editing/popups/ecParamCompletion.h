#pragma once
// The parameter hint: while the caret is inside the argument list of a call, a small
// window just above the caret's line shows the declarations of the called function, the
// parameter being typed in bold (or in a style of the inline mark-up). It opens a moment
// after an opening bracket is typed, or on its command; typing a separator moves the
// highlight on, leaving the argument list closes it. The declarations come from the
// owner's handlers, asked with the name found before the bracket (by a grammar rule of
// the lexer, or simply the word there).

#include "editing/popups/ecPopupControl.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/ImageList.h"

#include <QColor>
#include <QFont>
#include <QPen>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QTimer;
class QToolButton;
class TCanvas;
class TComplexRender;
class TParamCompletion;

enum TUDOrientation { udHorizontal, udVertical };

// One function name found by the grammar: its text and the offset just after it.
struct TFuncName {
    QString Name;
    int EndPos = 0;
};

using TGetParamsEvent = std::function<void(QObject* Sender, const QString& FuncName, int aPos)>;
using TGetParamsEventEx = std::function<void(QObject* Sender, const std::vector<TFuncName>& FuncNames)>;

// Two arrow buttons that step a position; a step past either end is reported as it is,
// so the owner decides whether to wrap.
class TecUpDown : public QWidget {
    Q_OBJECT

public:
    explicit TecUpDown(QWidget* Parent = nullptr);

    int Max() const { return FMax; }
    void SetMax(int Value) { FMax = Value; }
    int Position() const { return FPosition; }
    void SetPosition(int Value) { FPosition = Value; }
    TUDOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TUDOrientation Value);
    QToolButton* UpButton() const { return FUp; }
    QToolButton* DownButton() const { return FDown; }

    // NewValue: the position one step on, not yet kept to 0..Max.
    std::function<void(int NewValue)> OnChanging;

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    void Step(int Delta);

    QToolButton* FUp;
    QToolButton* FDown;
    int FMax = 0;
    int FPosition = 0;
    TUDOrientation FOrientation = udHorizontal;
};

// A parameter piece as the last plain layout placed it.
struct TPlacedParam {
    int Decl = 0;       // declaration number
    int Line = 0;       // entry of Items
    int Param = 0;      // parameter number within the declaration
    QString Text;
    QRect Rect;
    bool Bold = false;
};

// The hint window: draws its own frame, the declarations and the switch text.
class TParamComplWindow : public QWidget {
    Q_OBJECT

public:
    explicit TParamComplWindow(TParamCompletion* Owner);
    ~TParamComplWindow() override;

    TecUpDown* UpDown() const { return FUpDown; }
    // Lays the declarations out within MaxWidth; the size the window wants, 0 by 0 when
    // there is nothing to show.
    QSize CalcPopupSize(int MaxWidth);
    // The layout itself over any canvas; Draw paints as well.
    QSize LayOut(TCanvas& Canvas, bool Draw);
    const std::vector<TPlacedParam>& Placed() const { return FPlaced; }
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int Value) { FMaxWidth = Value; }
    // The renderer of the formatted mode, made afresh by Prepare; none in plain mode.
    TComplexRender* Render() const { return FRender.get(); }
    void Prepare(int MaxWidth, TCanvas* Canvas);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    void GetCustomElem(int Line, int Tag, int& ImageIndex, int& StyleIndex, QString& Text);

    TParamCompletion* FOwner;
    int FMaxWidth = 0;
    TecUpDown* FUpDown;
    std::unique_ptr<TComplexRender> FRender;
    std::vector<TPlacedParam> FPlaced;
};

class TParamCompletion : public TSyntMemoPopup, public IecTextClient, public IecSyntMemoClient {
    Q_OBJECT

public:
    explicit TParamCompletion(QObject* Owner = nullptr);
    ~TParamCompletion() override;

    // ---- declarations
    // One line per entry; consecutive entries with the same non-zero tag are the lines of
    // one declaration, an entry tagged 0 is a declaration by itself. Assigning closes.
    const QStringList& Items() const { return FItems; }
    const std::vector<int>& ItemTags() const { return FItemTags; }
    void SetItems(const QStringList& Lines, const std::vector<int>& Tags = {});
    void ClearItems();
    // Adds one declaration: every line of Item gets the next tag.
    void AddItem(const QString& Item);
    int ItemCount() const;
    // The entries of declaration Index.
    std::vector<int> DeclLines(int Index) const;

    // ---- characters of the call syntax (each change closes)
    QChar OpenChar() const { return FOpenChar; }
    void SetOpenChar(QChar Value);
    QChar Separator() const { return FSeparator; }
    void SetSeparator(QChar Value);
    QChar CloseChar() const { return FCloseChar; }
    void SetCloseChar(QChar Value);
    QChar DeclSeparator() const { return FDeclSeparator; }
    void SetDeclSeparator(QChar Value);
    QChar TerminateChar() const { return FTerminateChar; }
    void SetTerminateChar(QChar Value);

    // ---- state
    int ParamNumber() const { return FParamNumber; }
    void SetParamNumber(int Value);
    int Selected() const { return FSelected; }
    void SetSelected(int Value);
    int ParamStart() const { return FParamStart; }

    // ---- behaviour
    bool Automatic() const { return FAutomatic; }
    void SetAutomatic(bool Value) { FAutomatic = Value; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    int Delay() const;
    void SetDelay(int Value);
    QTimer* Timer() const { return FTimer; }
    bool UseParserResults() const { return FUseParserResults; }
    void SetUseParserResults(bool Value) { FUseParserResults = Value; }
    QString FuncPathRule() const { return FFuncPathRule; }
    void SetFuncPathRule(const QString& Value) { FFuncPathRule = Value; }
    QString FuncNameRule() const { return FFuncNameRule; }
    void SetFuncNameRule(const QString& Value) { FFuncNameRule = Value; }
    bool FilterItems() const { return FFilterItems; }
    void SetFilterItems(bool Value) { FFilterItems = Value; }
    bool UpDownSwitch() const { return FUpDownSwitch; }
    void SetUpDownSwitch(bool Value);
    int UpDownWidth() const;
    void SetUpDownWidth(int Value);
    TUDOrientation UpDownOrientation() const;
    void SetUpDownOrientation(TUDOrientation Value);

    // ---- look
    QPen SeparatorPen() const { return FSeparatorPen; }
    void SetSeparatorPen(const QPen& Value) { FSeparatorPen = Value; }
    QColor Color() const;
    void SetColor(const QColor& Value);
    QFont Font() const;
    void SetFont(const QFont& Value);
    bool FmtEnable() const { return FFmtEnable; }
    void SetFmtEnable(bool Value);
    TSyntStyles* FmtStyles() const { return FFmtStyles; }
    void SetFmtStyles(TSyntStyles* Value);
    TImageList* FmtImages() const { return FFmtImages; }
    void SetFmtImages(TImageList* Value);
    int FmtSelParamStyleIndex() const { return FFmtSelParamStyleIndex; }
    void SetFmtSelParamStyleIndex(int Value);
    int FmtSelStartImage() const { return FFmtSelStartImage; }
    void SetFmtSelStartImage(int Value) { FFmtSelStartImage = Value; }
    int FmtSelEndImage() const { return FFmtSelEndImage; }
    void SetFmtSelEndImage(int Value) { FFmtSelEndImage = Value; }

    TParamComplWindow* Window() const { return FWindow; }

    // ---- operations
    // Command: the hint for the call around the caret.
    bool Execute() override;
    // The hint for the call around offset Pos; false (and closed) outside any argument list.
    bool ExecuteAt(int Pos);
    // Opens the hint beside the character at offset Pos.
    void ShowAt(int Pos);
    // The opening bracket of the argument list around Pos (-1: none) and the number of the
    // parameter Pos is in.
    int FindFuncStart(int Pos, int& ParamNum);
    // Asks the handlers for the declarations of the function whose bracket is at Bracket;
    // true when there are some.
    bool GetParams(int Bracket);
    // The delay ran out (the timer's handler).
    void TimerExpired();

    QSize CalcPopupSize(int MaxWidth) override;

    // ---- editor client
    void TextChanged(TSyntMemoStrings* Sender, int Pos, int Count, int LineChange) override;
    bool CaretPosChanged() override;

    TGetParamsEvent OnGetParams;
    TGetParamsEventEx OnGetParamsEx;

protected:
    void DoChange() override;

private:
    friend class TParamComplWindow;
    void UpDownChanging(int NewValue);
    // The text of the editor's store; empty without an editor.
    QString EditorText() const;

    QStringList FItems;
    std::vector<int> FItemTags;
    QChar FOpenChar = u'(';
    QChar FSeparator = u',';
    QChar FCloseChar = u')';
    QChar FDeclSeparator = u';';
    int FParamNumber = 0;
    bool FAutomatic = true;
    QChar FTerminateChar = u';';
    int FParamStart = -1;
    bool FEnabled = true;
    int FInputPos = -1;
    QTimer* FTimer;
    bool FUseParserResults = true;
    QString FFuncPathRule;
    QString FFuncNameRule;
    bool FFilterItems = true;
    bool FUpDownSwitch = false;
    int FSelected = 0;
    QPen FSeparatorPen;
    int FFmtSelParamStyleIndex = -1;
    QPointer<TImageList> FFmtImages;
    QPointer<TSyntStyles> FFmtStyles;
    bool FFmtEnable = false;
    int FFmtSelStartImage = -1;
    int FFmtSelEndImage = -1;
    TParamComplWindow* FWindow;  // the inner control, owned through the popup
};
