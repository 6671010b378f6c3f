#include "editor/ecSyntMemo.h"

#include "editor/QuietScrollBar.h"
#include "editor/WidgetEditorHost.h"
#include "editor/ecHintPopup.h"
#include "editor/ecWindowCanvas.h"
#include "platform/Exception.h"
#include "platform/MenuItem.h"
#include "platform/PainterCanvas.h"

#include <QPaintEvent>
#include <QPainter>

TCustomSyntaxMemo::TCustomSyntaxMemo(QWidget* Parent) : TCustomSyntaxMemo(Parent, new TSyntMemoCore) {}

TCustomSyntaxMemo::TCustomSyntaxMemo(QWidget* Parent, TSyntMemoCore* Core) : QAbstractScrollArea(Parent)
{
    FCore = Core;
    FCore->setParent(this);
    FHost = new WidgetEditorHost(this);
    FCore->SetHost(FHost);
    FWindowCanvas = std::make_unique<TWindowCanvas>(viewport());
    FCore->SetCanvas(FWindowCanvas.get());
    // Every pixel of the text area is painted by the editor: nothing is erased first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    FHost->SetCursor(FCore->Cursor());
    // An object written by name to one of the owned objects (gutter, caret, margins…) is
    // copied in by that object's own Assign, whatever its class: the copy decides.
    setProperty("objectWrites", QStringLiteral("copy"));
    SetUpDrop();
    connect(FCore, &TSyntMemoCore::WindowStyleChanged, this, &TCustomSyntaxMemo::ApplyWindowStyle);
    ApplyWindowStyle();
    setHorizontalScrollBar(new QuietScrollBar(Qt::Horizontal));
    setVerticalScrollBar(new QuietScrollBar(Qt::Vertical));
    ConnectScrollBars();
    FCore->UpdateMargins();
    SetUpInput();
    SetUpMouse();
    // The hint window: a tool tip of its own, freed with the control.
    new TSyntHintPopup(this, viewport(), FCore);
}

TCustomSyntaxMemo::~TCustomSyntaxMemo()
{
    // The core goes first, while its window still exists; nothing it does on the way out
    // reaches the host.
    FCore->SetHost(nullptr);
    delete std::exchange(FCore, nullptr);
}

void TCustomSyntaxMemo::Assign(const QObject* Source)
{
    const auto* memo = qobject_cast<const TCustomSyntaxMemo*>(Source);
    if (!memo) {
        const QString from = Source ? QString::fromLatin1(Source->metaObject()->className()) : QStringLiteral("nil");
        throw EConvertError(
            QStringLiteral("Cannot assign a %1 to a %2").arg(from, QString::fromLatin1(metaObject()->className())));
    }
    if (memo == this)
        return;
    FCore->Assign(memo->Core());
}

void TCustomSyntaxMemo::ApplyWindowStyle()
{
    if (FCore->BorderStyle() == bsSingle)
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    else
        setFrameStyle(QFrame::NoFrame);
    const TScrollStyle bars = FCore->ScrollBars();
    const bool horizontal = bars == ssHorizontal || bars == ssBoth;
    const bool vertical = bars == ssVertical || bars == ssBoth;
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // A transparent editor lets what is behind it show: it is no longer opaque.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, !FCore->Transparent());
    viewport()->setAttribute(Qt::WA_TranslucentBackground, FCore->Transparent());
    // A transparent editor lets what lies below show: the viewport must be erased to it.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, !FCore->Transparent());
    FCore->UpdateMargins();
}

void TCustomSyntaxMemo::paintEvent(QPaintEvent* Event)
{
    QPainter painter(viewport());
    {
        PainterCanvas canvas(painter);
        FWindowCanvas->Attach(&canvas);
        // The core keeps every fault of its own painting to itself; the attachment must
        // still end with this paint whatever happens.
        struct Detach {
            TWindowCanvas* c;
            ~Detach() { c->Detach(); }
        } detach{FWindowCanvas.get()};
        FCore->Paint(Event->rect());
    }
    FHost->PaintCaret(painter);
    PaintPreedit(painter);
}
