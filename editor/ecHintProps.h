#pragma once
// Which hints the editor shows and for how long. The colour and the font are those of the
// editor's hint window, read and written through here; the image list and the styles of
// formatted hints belong to someone else and are only followed.

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Persistent.h"

#include <QFlags>

class TFont;
class TImageList;
class TSyntMemoCore;
class TSyntStyles;

class THintProps : public TPersistent {
    Q_OBJECT
public:
    // Set elements are the masks 1 << ordinal.
    enum TSyntShowHint { shScroll = 1 << 0, shCollapsed = 1 << 1, shGutter = 1 << 2, shTokens = 1 << 3 };
    Q_DECLARE_FLAGS(TSyntShowHints, TSyntShowHint)
    Q_FLAG(TSyntShowHints)

private:
    Q_PROPERTY(int TimeGutter READ TimeGutter WRITE SetTimeGutter)
    Q_CLASSINFO("default:TimeGutter", "5000")
    Q_PROPERTY(int TimeTokens READ TimeTokens WRITE SetTimeTokens)
    Q_CLASSINFO("default:TimeTokens", "10000")
    Q_PROPERTY(int DelayBefore READ DelayBefore WRITE SetDelayBefore)
    Q_CLASSINFO("default:DelayBefore", "500")
    Q_PROPERTY(int TimeCollapsed READ TimeCollapsed WRITE SetTimeCollapsed)
    Q_CLASSINFO("default:TimeCollapsed", "10000")
    Q_PROPERTY(TSyntShowHints ShowHints READ ShowHints WRITE SetShowHints)
    Q_CLASSINFO("default:ShowHints", "[shScroll, shCollapsed, shGutter, shTokens]")
    Q_PROPERTY(int CollapsedLines READ CollapsedLines WRITE SetCollapsedLines)
    Q_CLASSINFO("default:CollapsedLines", "20")
    Q_PROPERTY(bool Formated READ Formated WRITE SetFormated)
    Q_CLASSINFO("default:Formated", "False")
    Q_PROPERTY(TImageList* Images READ Images WRITE SetImages)
    Q_PROPERTY(TSyntStyles* Styles READ Styles WRITE SetStyles)
    Q_PROPERTY(bool ShowFirstLine READ ShowFirstLine WRITE SetShowFirstLine)
    Q_CLASSINFO("default:ShowFirstLine", "False")
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TFont* Font READ Font WRITE SetFont)

public:
    explicit THintProps(TSyntMemoCore* AOwner);
    ~THintProps() override;

    // The five time and count writers refuse 0 and less with "Time must be greater 0"
    // and keep the old value: a hint that never waits or never stays, or a preview of
    // no lines, is never what was meant.
    int TimeGutter() const { return FTimeGutter; }
    void SetTimeGutter(int Value);
    int TimeTokens() const { return FTimeTokens; }
    void SetTimeTokens(int Value);
    int DelayBefore() const { return FDelayBefore; }
    void SetDelayBefore(int Value);
    int TimeCollapsed() const { return FTimeCollapsed; }
    void SetTimeCollapsed(int Value);
    int CollapsedLines() const { return FCollapsedLines; }
    void SetCollapsedLines(int Value);

    TSyntShowHints ShowHints() const { return FShowHints; }
    void SetShowHints(TSyntShowHints Value) { FShowHints = Value; }
    bool Formated() const { return FFormated; }
    void SetFormated(bool Value) { FFormated = Value; }
    bool ShowFirstLine() const { return FShowFirstLine; }
    void SetShowFirstLine(bool Value) { FShowFirstLine = Value; }
    TImageList* Images() const { return FImages.Get(); }
    void SetImages(TImageList* Value);
    TSyntStyles* Styles() const { return FStyles.Get(); }
    void SetStyles(TSyntStyles* Value);

    // The hint window's.
    TColor Color() const;
    void SetColor(TColor Value);
    TFont* Font() const;
    void SetFont(const TFont* Value);

    // From another THintProps: font, colour, the shown kinds and the four times; any
    // other source is ignored.
    void Assign(const TPersistent* Source) override;
    QObject* GetOwner() const override;

    // Puts the editor's hint window into the preview of lines StartLine..EndLine.
    void SetHintLines(int StartLine, int EndLine);

private:
    static void CheckTime(int Value);

    TSyntMemoCore* FOwner;
    int FTimeGutter = 5000;
    int FTimeTokens = 10000;
    int FDelayBefore = 500;
    int FTimeCollapsed = 10000;
    TSyntShowHints FShowHints = TSyntShowHints(shScroll | shCollapsed | shGutter | shTokens);
    int FCollapsedLines = 20;
    bool FFormated = false;
    TComponentRef<TImageList> FImages;
    TComponentRef<TSyntStyles> FStyles;
    bool FShowFirstLine = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(THintProps::TSyntShowHints)
using enum THintProps::TSyntShowHint;
