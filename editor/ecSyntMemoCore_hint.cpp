// The hint that explains what lies under the resting mouse: its timer, where the window
// goes on screen, and the companions that belong to it (the hint settings, the hint
// window and the caret animation).

#include "editor/EditorHost.h"
#include "editor/ecHintProps.h"
#include "editor/ecSyntAnimation.h"
#include "editor/ecSyntHintWindow.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/Canvas.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace {

// The usable part of the screen under a screen point: the window's own answer when it has
// one, else the screen's (the nearest one when the point lies between screens).
QRect ScreenAreaAt(const TSyntHintWindow& Hint, QPoint ScreenPoint)
{
    if (IHintWindowSurface* surface = Hint.Surface())
        return surface->ScreenArea(ScreenPoint);
    QScreen* screen = QGuiApplication::screenAt(ScreenPoint);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QPoint MouseOnScreen(const TSyntHintWindow& Hint)
{
    if (IHintWindowSurface* surface = Hint.Surface())
        return surface->CursorPos();
    return QCursor::pos();
}

}  // namespace

void TSyntMemoCore::MakeHints()
{
    FHint = std::make_unique<TSyntHintWindow>(this);
    FHintProps = std::make_unique<THintProps>(this);
    FAnimation = std::make_unique<TSyntAnimation>(this);
    FHintTimer->setInterval(FHintProps->DelayBefore());
    connect(FHintTimer, &QTimer::timeout, this, &TSyntMemoCore::HintTimerTick);
}

void TSyntMemoCore::SetHintProps(const THintProps* Value) { FHintProps->Assign(Value); }

void TSyntMemoCore::SetAnimation(const TSyntAnimation* Value) { FAnimation->Assign(Value); }

void TSyntMemoCore::ResetHint()
{
    if (!FHintTimer)
        return;
    FHint->ResetLines();
    FHintTimerTag = 0;
    FHintTimer->setInterval(FHintProps->DelayBefore());
    FHintTimer->stop();
    FHint->Hide();
    FHintSense = QRect();
}

void TSyntMemoCore::HintTimerTick()
{
    UpdateCaret();
    if (FHintTimerTag == 1) {
        ResetHint();
        return;
    }
    FHintTimer->stop();
    const QPoint screen = MouseOnScreen(*FHint);
    ShowMouseHint(FHost ? FHost->ScreenToClient(screen) : screen);
}

void TSyntMemoCore::ShowHintAt(const QString& Text, const QRect& R, int Time)
{
    FHint->ActivateHint(R, Text);
    FHintTimer->stop();
    FHintTimer->setInterval(Time);
    FHintTimerTag = 1;
    FHintTimer->start();
}

void TSyntMemoCore::ShowHintNear(const QString& Text, QPoint P, int Time, bool FullWidth)
{
    const QPoint q = FHost ? FHost->ClientToScreen(P) : P;
    const QRect area = ScreenAreaAt(*FHint, q);
    // Hints end 5 pixels before the right edge of the screen they are shown on.
    const int limit = area.x() + area.width() - 5;
    const int maxWidth = FullWidth ? area.width() - 5 : limit - q.x();
    QRect r = FHint->CalcHintRect(maxWidth, Text);
    r.moveTo(q);
    if (r.x() + r.width() > limit)
        r.moveLeft(limit - r.width());
    // A hint taller than the screen (a text of thousands of lines) is cut to it and
    // kept on it rather than running off its bottom.
    if (r.height() > area.height())
        r.setHeight(area.height());
    if (r.y() + r.height() > area.y() + area.height())
        r.moveTop(area.y() + area.height() - r.height());
    ShowHintAt(Text, r, Time);
}

void TSyntMemoCore::ShowGutterHint(const QString& Text, const QRect& R)
{
    FHintSense = R;
    ShowHintNear(Text, QPoint(R.x(), R.y() + R.height()), FHintProps->TimeGutter(), true);
}

void TSyntMemoCore::ShowScrollHint()
{
    if (!FHost || !FHintProps->ShowHints().testFlag(shScroll))
        return;
    const QString text = QStringLiteral("Line: %1").arg(TopLine() + 1);
    QRect r = FHint->CalcHintRect(100, text);
    // Beside the control's right edge (past the scroll bar), at the mouse's height.
    const QSize client = FHost->ClientSize();
    const QPoint clientRight = FHost->ClientToScreen(QPoint(client.width(), 0));
    const int right = clientRight.x() + std::max(0, FHost->ControlSize().width() - client.width());
    r.moveTo(right, MouseOnScreen(*FHint).y());
    ShowHintAt(text, r, FHintProps->TimeGutter());
}

QPoint TSyntMemoCore::ProcessLineWithOptions(TSyntMemoPrintOptions Options, TCanvas& Canvas, TLineInfo& LineInfo,
                                             int Line, TProcessLineOper ProcType, const QRect& R, QPoint Param)
{
    // Callbacks of the walk may start walks of their own; each takes the same options
    // until this one is over.
    struct Restore {
        std::optional<TSyntMemoPrintOptions>& slot;
        std::optional<TSyntMemoPrintOptions> before;
        ~Restore() { slot = before; }
    } restore{FPreviewPrintOptions, FPreviewPrintOptions};
    FPreviewPrintOptions = Options;
    return ProcessLine(Canvas, LineInfo, Line, ProcType, R, Param);
}
