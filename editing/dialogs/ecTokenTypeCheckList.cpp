/*
 * Turns a read-only editor into a check list in which the line number is the token type. The ticks
 * are not stored here: the gutter callback asks the condition through ImageOfLine, so a change
 * needs only a gutter repaint. A click and the Space key both end in ToggleLine, which changes the
 * condition, then repaints, then calls OnToggle.
 */
#include "editing/dialogs/ecTokenTypeCheckList.h"

#include "editor/ecGutter.h"
#include "editor/ecGutterObjects.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecSyntAnal_rules.h"
#include "platform/ImageList.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr int kBoxSize = 13;

// A box with a dark frame on white, ticked or empty; drawn here so that both images share
// one frame and one size.
QImage CheckBoxImage(bool Checked)
{
    QImage image(kBoxSize, kBoxSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(Qt::white);
    // A one-pixel outline reaches one pixel past the given size, so 12 covers all 13 pixels.
    p.drawRect(0, 0, kBoxSize - 1, kBoxSize - 1);
    if (Checked) {
        p.setRenderHint(QPainter::Antialiasing, true);
        QPen tick(QColor(0x10, 0x60, 0x10));
        tick.setWidthF(2.0);
        tick.setCapStyle(Qt::RoundCap);
        tick.setJoinStyle(Qt::RoundJoin);
        p.setPen(tick);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(3, 6.5), QPointF(5.5, 9), QPointF(10, 3.5)}));
    }
    return image;
}

}  // namespace

TTokenTypeCheckList::TTokenTypeCheckList(QWidget* Parent) : TSyntaxMemo(Parent)
{
    FImages = new TImageList(this);
    FImages->SetWidth(kBoxSize);
    FImages->SetHeight(kBoxSize);
    // The order must match TCheckImage: index 0 is ciChecked, index 1 ciUnchecked.
    FImages->Add(CheckBoxImage(true));
    FImages->Add(CheckBoxImage(false));
    SetReadOnly(true);
    Gutter()->SetVisible(true);
    Gutter()->SetWidth(kBoxSize + 8);
    Core()->OnGetGutterImage = [this](TSyntMemoCore*, int Line, QList<TCustomGutterObject*>& List) {
        const int image = ImageOfLine(Line);
        if (image < 0)
            return;
        // The editor frees what is handed to it here once the line is drawn.
        TCustomGutterObject* box = TCustomGutterObject::CreateObj(TextLine(Line), image).release();
        box->SetImageList(FImages);
        box->OnClick = [this](TCustomGutterObject*, TextLine Clicked, Qt::KeyboardModifiers) {
            ToggleLine(Clicked.Value());
        };
        List.append(box);
    };
}

TTokenTypeCheckList::~TTokenTypeCheckList()
{
    // The callback captures this object, so it is removed before the base class is torn down.
    Core()->OnGetGutterImage = nullptr;
}

void TTokenTypeCheckList::SetNames(const QStringList& Names)
{
    SetLinesStrings(Names);
    SetModified(false);
    Core()->InvalidateGutter();
}

TSingleTagCondition* TTokenTypeCheckList::Condition() const { return FCondition; }

void TTokenTypeCheckList::SetCondition(TSingleTagCondition* Value)
{
    FCondition = Value;
    Core()->InvalidateGutter();
}

int TTokenTypeCheckList::ImageOfLine(int Line) const
{
    // ToggleLine relies on this -1 as its own check for a missing condition or a line out of
    // range.
    if (!FCondition || Line < 0 || Line >= Core()->LineCount())
        return -1;
    return FCondition->HasTokenType(Line) ? ciChecked : ciUnchecked;
}

void TTokenTypeCheckList::ToggleLine(int Line)
{
    if (ImageOfLine(Line) < 0)
        return;
    FCondition->ToggleTokenType(Line);
    Core()->InvalidateGutter();
    if (OnToggle)
        OnToggle(Line);
}

void TTokenTypeCheckList::keyPressEvent(QKeyEvent* Event)
{
    // The keypad modifier is ignored, but Space with Ctrl, Shift or Alt goes on to the editor.
    if (Event->key() == Qt::Key_Space && (Event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        ToggleLine(Core()->CaretPos().Y);
        Event->accept();
        return;
    }
    TSyntaxMemo::keyPressEvent(Event);
}
