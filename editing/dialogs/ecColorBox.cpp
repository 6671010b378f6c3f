/*
 * Keeps the colour value of an entry as its item data, so selecting, finding and painting work on
 * values and not on captions. The entry at CustomIndex is the one whose value changes later.
 * SetSelected (from code) and EntryActivated (from the user) both record the settled entry in
 * FLastIndex, which is where a cancelled colour dialog returns to. The box listens to activated,
 * which Qt emits for user choices alone, so SetSelected raises no ColorChosen.
 */
#include "editing/dialogs/ecColorBox.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace {

// addItem stores its user data under this role, so reading and writing by another role would miss
// the colours.
constexpr int kColorRole = Qt::UserRole;

// A framed swatch; "no colour" is an empty frame crossed out, so it cannot be mistaken
// for white.
QIcon Swatch(TColor Color)
{
    QPixmap pixmap(24, 14);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QRect box(1, 1, 21, 11);
    if (Color == clNone) {
        p.fillRect(box, Qt::white);
        p.setPen(QPen(QColor(0xc0, 0x20, 0x20), 1));
        p.drawLine(box.bottomLeft(), box.topRight());
    } else {
        p.fillRect(box, ColorToQColor(Color));
    }
    p.setPen(QColor(0x50, 0x50, 0x50));
    // The two adjustments together give a rectangle at 0, 0 of 22 by 12. A one-pixel pen draws its
    // far edges at 22 and 12, so the frame runs just outside the fill, which covers 1 to 21 and 1
    // to 11.
    p.drawRect(box.adjusted(0, 0, -1, -1).adjusted(-1, -1, 1, 1));
    // Painting must end before the icon takes its copy of the pixmap.
    p.end();
    return QIcon(pixmap);
}

// "clMoneyGreen" is listed as "MoneyGreen".
QString EntryName(TColor Color)
{
    const QString ident = ColorToIdent(Color).value_or(ColorToString(Color));
    return ident.startsWith(QLatin1String("cl")) ? ident.mid(2) : ident;
}

}  // namespace

TColorBox::TColorBox(bool WithNone, QWidget* Parent) : QComboBox(Parent), FWithNone(WithNone)
{
    setMaxVisibleItems(16);
    // This has to be the first item added, because CustomIndex is 0.
    addItem(QStringLiteral("Custom..."), clBlack.Value());
    if (WithNone)
        addItem(EntryName(clNone), clNone.Value());
    int named = 0;
    const TColorName* names = ColorNames(&named);
    // The plain colours first, then the desktop's: the order pickers are used to.
    for (bool system : {false, true})
        for (int i = 0; i < named; ++i) {
            const TColor c = names[i].color;
            // clNone has its own optional entry above, and clDefault gets none, so
            // SetSelected(clDefault) shows it as the custom entry.
            if (c == clNone || c == clDefault || c.IsSystem() != system)
                continue;
            addItem(EntryName(c), c.Value());
        }
    for (int i = 0; i < count(); ++i)
        setItemIcon(i, Swatch(TColor(itemData(i, kColorRole).toInt())));
    setCurrentIndex(WithNone ? 1 : 2);
    FLastIndex = currentIndex();
    connect(this, &QComboBox::activated, this, &TColorBox::EntryActivated);
}

TColor TColorBox::Selected() const
{
    const int index = currentIndex();
    return index < 0 ? clNone : TColor(itemData(index, kColorRole).toInt());
}

TColor TColorBox::CustomColor() const { return TColor(itemData(CustomIndex, kColorRole).toInt()); }

int TColorBox::IndexOfColor(TColor Value) const
{
    // The search starts behind the custom entry. Otherwise a colour left there could be found in
    // place of its named entry.
    for (int i = CustomIndex + 1; i < count(); ++i)
        if (itemData(i, kColorRole).toInt() == Value.Value())
            return i;
    return -1;
}

void TColorBox::SetSelected(TColor Value)
{
    const int before = currentIndex();
    SetCustomColor(clBlack);
    int index = IndexOfColor(Value);
    if (index < 0) {
        SetCustomColor(Value);
        index = CustomIndex;
    }
    setCurrentIndex(index);
    // Without this, cancelling the colour dialog would go back to an entry from before the call.
    FLastIndex = index;
    // The custom entry may show another colour under the same index.
    if (index == before)
        update();
}

void TColorBox::SetCustomColor(TColor Value)
{
    setItemData(CustomIndex, Value.Value(), kColorRole);
    setItemIcon(CustomIndex, Swatch(Value));
}

void TColorBox::EntryActivated(int Index)
{
    if (Index == CustomIndex) {
        const QColor chosen = QColorDialog::getColor(ColorToQColor(CustomColor()), this);
        // The combo box has already switched to the custom entry when activated arrives, so a
        // cancel must put the index back. The custom colour stays untouched and no signal goes
        // out.
        if (!chosen.isValid()) {
            // Cancelled: the colour chosen before stays.
            setCurrentIndex(FLastIndex);
            return;
        }
        SetCustomColor(QColorToColor(chosen));
    }
    FLastIndex = Index;
    Q_EMIT ColorChosen(Selected());
}
