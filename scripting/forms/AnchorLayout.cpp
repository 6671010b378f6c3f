/*
 * Keeps a container's controls in place as its size changes. An event filter notices each new size
 * and runs Follow, which moves or stretches anchored controls from stored gaps and then has
 * Realign dock the aligned ones. Set and Moved take those gaps from the control's current
 * geometry, so a control needs its position before either is called. FPlacing is raised while the
 * layout itself places controls, and Moved ignores calls made in that time.
 */
#include "scripting/forms/AnchorLayout.h"

#include "scripting/forms/FormControls.h"

#include <QEvent>
#include <algorithm>

namespace {

void Place(QWidget* w, const QRect& r)
{
    if (w->geometry() != r)
        w->setGeometry(r);
}

}  // namespace

TAnchorLayout::TAnchorLayout(QWidget* container) : QObject(container), FContainer(container), FLastSize(container->size())
{
    // Of and TFormControl::SetBounds find the layout by this name, so the three literals must stay
    // equal.
    setObjectName(QStringLiteral("anchorLayout"));
    container->installEventFilter(this);
}

TAnchorLayout* TAnchorLayout::Of(QWidget* container)
{
    // Only direct children count, or the layout of a nested container could be taken for this
    // one's.
    if (auto* found = container->findChild<TAnchorLayout*>(QStringLiteral("anchorLayout"), Qt::FindDirectChildrenOnly))
        return found;
    return new TAnchorLayout(container);
}

// The pointer leads into the vector and is void after the next insertion or erasure.
TAnchorLayout::Item* TAnchorLayout::Find(QWidget* control)
{
    for (Item& item : FItems)
        if (item.widget == control)
            return &item;
    return nullptr;
}

// In a container 300 wide, a control at x 200 with width 80 has a right gap of 20. The gap is
// negative if the control reaches past the edge.
void TAnchorLayout::TakeGaps(Item& item) const
{
    const QRect g = item.widget->geometry();
    item.rightGap = FContainer->width() - (g.x() + g.width());
    item.bottomGap = FContainer->height() - (g.y() + g.height());
}

void TAnchorLayout::Set(QWidget* control, const Rules& rules)
{
    Item* item = Find(control);
    if (!item) {
        // Controls freed by a script leave their entries behind: drop them as new ones come.
        std::erase_if(FItems, [](const Item& i) { return i.widget.isNull(); });
        FItems.push_back({control, rules});
        item = &FItems.back();
    } else
        item->rules = rules;
    TakeGaps(*item);
    if (rules.align != TFormAlign::None)
        Realign();
}

void TAnchorLayout::Moved(QWidget* control)
{
    if (FPlacing)
        return;
    if (Item* item = Find(control)) {
        TakeGaps(*item);
        if (item->rules.align != TFormAlign::None)
            Realign();
    }
}

void TAnchorLayout::Realign()
{
    FPlacing = true;
    QRect rest = FContainer->rect();
    // Docking order: the sides first, the client ones last, each kind in creation order.
    for (TFormAlign kind : {TFormAlign::Top, TFormAlign::Bottom, TFormAlign::Left, TFormAlign::Right, TFormAlign::Client})
        for (Item& item : FItems) {
            QWidget* w = item.widget;
            // isHidden is false for a control merely waiting for its parent to be shown, so
            // docking also works before the window appears.
            if (!w || item.rules.align != kind || w->isHidden())
                continue;
            switch (kind) {
            case TFormAlign::Top:
                Place(w, QRect(rest.left(), rest.top(), std::max(0, rest.width()), w->height()));
                rest.setTop(rest.top() + w->height());
                break;
            case TFormAlign::Bottom:
                // QRect::bottom() is the last row inside, hence the + 1: in rows 0 to 199, a
                // control 30 high goes to y 170 and the rest ends at 169.
                Place(w, QRect(rest.left(), rest.bottom() + 1 - w->height(), std::max(0, rest.width()), w->height()));
                rest.setBottom(rest.bottom() - w->height());
                break;
            case TFormAlign::Left:
                Place(w, QRect(rest.left(), rest.top(), w->width(), std::max(0, rest.height())));
                rest.setLeft(rest.left() + w->width());
                break;
            case TFormAlign::Right:
                Place(w, QRect(rest.right() + 1 - w->width(), rest.top(), w->width(), std::max(0, rest.height())));
                rest.setRight(rest.right() - w->width());
                break;
            case TFormAlign::Client:
                // The remaining rectangle is not reduced here, so several client controls cover
                // each other.
                Place(w, QRect(rest.topLeft(), QSize(std::max(0, rest.width()), std::max(0, rest.height()))));
                break;
            case TFormAlign::None: break;
            }
        }
    FPlacing = false;
}

void TAnchorLayout::Follow(const QSize& size)
{
    FPlacing = true;
    for (Item& item : FItems) {
        QWidget* w = item.widget;
        if (!w || item.rules.align != TFormAlign::None)
            continue;
        QRect g = w->geometry();
        if (item.rules.right) {
            // With a gap of 20 and a new width of 400 the right edge is 380: a control at x 10
            // anchored on both sides becomes 370 wide, while one 80 wide anchored only right moves
            // to 300. The gap is not taken again, so repeated resizing adds no drift.
            const int right = size.width() - item.rightGap;
            if (item.rules.left)
                g.setWidth(std::clamp(right - g.x(), 0, kFormMaxSize));
            else
                g.moveLeft(std::clamp(right - g.width(), -kFormMaxPosition, kFormMaxPosition));
        }
        if (item.rules.bottom) {
            const int bottom = size.height() - item.bottomGap;
            if (item.rules.top)
                g.setHeight(std::clamp(bottom - g.y(), 0, kFormMaxSize));
            else
                g.moveTop(std::clamp(bottom - g.height(), -kFormMaxPosition, kFormMaxPosition));
        }
        Place(w, g);
    }
    FPlacing = false;
    Realign();
}

bool TAnchorLayout::eventFilter(QObject* watched, QEvent* event)
{
    // Qt may send a resize event without a new size, for example before the first showing.
    if (watched == FContainer && event->type() == QEvent::Resize && FContainer->size() != FLastSize) {
        FLastSize = FContainer->size();
        Follow(FLastSize);
    }
    return QObject::eventFilter(watched, event);
}
