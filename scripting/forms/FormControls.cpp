/*
 * Wraps Qt widgets, or painting of its own, in frames that share one base, TFormControl. Position
 * and size setters go through SetBounds, which clamps the values and informs the container's
 * anchor layout, and SetInner ties the wrapped widget to the frame's size. User clicks leave as
 * the Clicked signal, whether they come from the frame's mouse handling or from the inner widget.
 * The subclasses pass captions, texts and states on to the inner widget, and some resize
 * themselves to fit new content. A combo box keeps its strings in a separate list and refills the
 * inner box only when it is next used or painted.
 */
#include "scripting/forms/FormControls.h"

#include "engine/ecStringList.h"
#include "platform/Component.h"
#include "platform/Exception.h"
#include "scripting/forms/AnchorLayout.h"
#include "scripting/forms/FormNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

// The 64-bit parameter lets a value too large for int be clamped before it is narrowed. A negative
// size becomes 0.
int ClampFormSize(qint64 value) { return static_cast<int>(std::clamp<qint64>(value, 0, kFormMaxSize)); }

int ClampFormPosition(qint64 value)
{
    return static_cast<int>(std::clamp<qint64>(value, -kFormMaxPosition, kFormMaxPosition));
}

QString BadComponentNameMessage(const QString& name)
{
    return QStringLiteral("Nieprawidłowa lub powtórzona nazwa komponentu: \"%1\"").arg(name);
}

// ---------------------------------------------------------------------------------------

TFormControl::TFormControl(QWidget* parent) : QFrame(parent) {}

// The geometry must be set before Moved is called, because Moved reads it to take the new gaps.
// The layout is only looked up, not created, so a parent without one stays without.
void TFormControl::SetBounds(qint64 left, qint64 top, qint64 width, qint64 height)
{
    setGeometry(ClampFormPosition(left), ClampFormPosition(top), ClampFormSize(width), ClampFormSize(height));
    if (QWidget* p = parentWidget())
        if (auto* layout = p->findChild<TAnchorLayout*>(QStringLiteral("anchorLayout"), Qt::FindDirectChildrenOnly))
            layout->Moved(this);
}

void TFormControl::SetLeft(int value) { SetBounds(value, y(), width(), height()); }
void TFormControl::SetTop(int value) { SetBounds(x(), value, width(), height()); }
void TFormControl::SetWidth(int value) { SetBounds(x(), y(), value, height()); }
void TFormControl::SetHeight(int value) { SetBounds(x(), y(), width(), value); }

void TFormControl::SetName(const QString& value)
{
    // Comes before the validity check, so giving a control the name it already has, even an empty
    // one, does not throw.
    if (value == objectName())
        return;
    TFormNames* names = TFormNames::Of(window());
    // Everything is checked before anything changes, so a refused name leaves the old one in
    // force. Without a name registry only the form of the name is checked.
    if (!IsValidComponentName(value) || (names && !names->Free(value, this)))
        throw EComponentError(BadComponentNameMessage(value));
    // The registry needs the old name, so this must run before setObjectName overwrites it.
    if (names)
        names->Rename(this, objectName(), value);
    setObjectName(value);
}

void TFormControl::SetInner(QWidget* inner)
{
    FInner = inner;
    // Sized at once, because no resize event may be due. Later changes come through resizeEvent,
    // which Qt holds back for a hidden widget until it is shown.
    inner->setGeometry(rect());
}

void TFormControl::resizeEvent(QResizeEvent* event)
{
    if (FInner)
        FInner->setGeometry(rect());
    QFrame::resizeEvent(event);
}

// Qt sends the release to the widget where the press began, even if the pointer has left it. The
// test of the position makes dragging off the control cancel the click.
void TFormControl::mouseReleaseEvent(QMouseEvent* event)
{
    // Kinds whose own widget takes no clicks (labels, panels, images) report the release
    // of a press that began on them.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT Clicked(this);
    QFrame::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------------------------------

TFormHeader::TFormHeader(QWidget* parent) : TFormControl(parent)
{
    // Without this, a child widget would not paint its own background colour. Black on white is
    // set explicitly, so the header looks the same under a dark theme.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->setSpacing(2);
    FTitle = new QLabel(this);
    QFont bold = FTitle->font();
    bold.setBold(true);
    FTitle->setFont(bold);
    FDescription = new QLabel(this);
    FDescription->setContentsMargins(16, 0, 0, 0);
    layout->addWidget(FTitle);
    layout->addWidget(FDescription);
    // Takes up the spare height, which keeps the line below at the bottom edge however tall the
    // header is.
    layout->addStretch(1);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    layout->addWidget(rule);
}

QString TFormHeader::Caption() const { return FTitle->text(); }
void TFormHeader::SetCaption(const QString& value) { FTitle->setText(value); }
QString TFormHeader::Text() const { return FDescription->text(); }
void TFormHeader::SetText(const QString& value) { FDescription->setText(value); }

// ---------------------------------------------------------------------------------------

TFormPanel::TFormPanel(QWidget* parent) : TFormControl(parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    FCaption = new QLabel(this);
    FCaption->setAlignment(Qt::AlignCenter);
    // The caption covers the whole panel. Letting the mouse pass through it brings clicks to the
    // frame, whose mouseReleaseEvent reports them.
    FCaption->setAttribute(Qt::WA_TransparentForMouseEvents);
    SetInner(FCaption);
    resize(185, 41);
}

QString TFormPanel::Caption() const { return FCaption->text(); }
void TFormPanel::SetCaption(const QString& value) { FCaption->setText(value); }
void TFormPanel::SetFlat() { setFrameShape(QFrame::NoFrame); }

TFormLabel::TFormLabel(QWidget* parent) : TFormControl(parent)
{
    FLabel = new QLabel(this);
    FLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    SetInner(FLabel);
    resize(FLabel->sizeHint().width(), 17);
}

QString TFormLabel::Caption() const { return FLabel->text(); }
// A label takes the size of its caption, whatever size it was given before.
void TFormLabel::SetCaption(const QString& value)
{
    // Plain text makes a caption containing markup appear literally. It is set before the size is
    // measured, since rich text would measure differently.
    FLabel->setTextFormat(Qt::PlainText);
    FLabel->setText(value);
    const QSize hint = FLabel->sizeHint();
    // Going through SetBounds has the anchor layout take the gaps of the new size. The minimum of
    // 17 keeps an empty label from losing its height.
    SetBounds(x(), y(), hint.width(), std::max(hint.height(), 17));
}

// ---------------------------------------------------------------------------------------

TFormImage::TFormImage(QWidget* parent) : TFormControl(parent) { resize(105, 105); }

bool TFormImage::LoadPicture(const QString& fileName)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return false;
    QImageReader reader(fileName);
    // The reader's own allocation limit holds: a picture announcing a huge size is refused
    // before its pixels are read.
    QImage image;
    // Reading into a local image means that a failed load leaves the previous picture on show.
    if (!reader.read(&image))
        return false;
    FPicture = image;
    update();
    return true;
}

void TFormImage::SetDrawing(bool proportional, bool stretch, bool center, bool autoSize)
{
    FProportional = proportional;
    FStretch = stretch;
    FCenter = center;
    // autoSize is applied here and not remembered, so a picture loaded later changes the control's
    // size only when SetDrawing is called again.
    if (autoSize && !FPicture.isNull())
        SetBounds(x(), y(), FPicture.width(), FPicture.height());
    update();
}

void TFormImage::paintEvent(QPaintEvent* event)
{
    TFormControl::paintEvent(event);
    if (FPicture.isNull())
        return;
    QPainter p(this);
    // Take a control of 105 by 105. A picture of 200 by 100 is drawn at 105 by 52 if proportional,
    // stretched or not. A picture of 50 by 50 grows to 105 by 105 if stretched, but keeps its size
    // if only proportional.
    QSize size = FPicture.size();
    // Stretched pictures fill the control; proportional ones only shrink to fit, keeping
    // their shape.
    if (FStretch)
        size = FProportional ? size.scaled(this->size(), Qt::KeepAspectRatio) : this->size();
    else if (FProportional && (size.width() > width() || size.height() > height()))
        size = size.scaled(this->size(), Qt::KeepAspectRatio);
    QPoint at(0, 0);
    // The 105 by 52 picture starts at y 26. For a picture larger than the control the offsets turn
    // negative, so its middle part is seen.
    if (FCenter)
        at = QPoint((width() - size.width()) / 2, (height() - size.height()) / 2);
    p.drawImage(QRect(at, size), FPicture);
}

// ---------------------------------------------------------------------------------------

TFormButton::TFormButton(QWidget* parent) : TFormControl(parent)
{
    FButton = new QPushButton(this);
    // In a dialog, Qt makes push buttons auto-default, and one of them would then answer the Enter
    // key without being chosen.
    FButton->setAutoDefault(false);
    SetInner(FButton);
    resize(75, 25);
    connect(FButton, &QPushButton::clicked, this, [this] { Q_EMIT Clicked(this); });
}

QString TFormButton::Caption() const { return FButton->text(); }
void TFormButton::SetCaption(const QString& value) { FButton->setText(value); }

TFormCheckBox::TFormCheckBox(QWidget* parent) : TFormControl(parent)
{
    FBox = new QCheckBox(this);
    SetInner(FBox);
    resize(97, 17);
    // The clicked signal follows user action only, so SetChecked changes the state without
    // reporting a click.
    connect(FBox, &QCheckBox::clicked, this, [this] { Q_EMIT Clicked(this); });
}

QString TFormCheckBox::Caption() const { return FBox->text(); }
// A caption longer than the box's width widens the box: cut, it would ask the user something
// he cannot read. A box made wider than its caption keeps its width.
void TFormCheckBox::SetCaption(const QString& value)
{
    FBox->setText(value);
    // Measured after the text is set. From the initial width of 97, a caption needing 150 widens
    // the box to 150, and a shorter caption afterwards leaves it there.
    const int needed = FBox->sizeHint().width();
    if (needed > width())
        SetBounds(x(), y(), needed, height());
}
bool TFormCheckBox::Checked() const { return FBox->isChecked(); }
void TFormCheckBox::SetChecked(bool value) { FBox->setChecked(value); }

// ---------------------------------------------------------------------------------------

TFormComboBox::TFormComboBox(QWidget* parent) : TFormControl(parent)
{
    FBox = new QComboBox(this);
    FBox->setEditable(true);
    // Text typed by the user and confirmed with Enter is not added to the list.
    FBox->setInsertPolicy(QComboBox::NoInsert);
    SetInner(FBox);
    resize(145, 21);
    FItems = new TStringList(this);
    FItems->setObjectName(QString());
    // A change only sets a flag and asks for a repaint, so filling a list of a thousand strings
    // costs one refill instead of a thousand.
    connect(FItems, &TStringList::Changed, this, [this] {
        FDirty = true;
        update();
    });
    // activated reports a choice made by the user. Index changes made from code do not raise it.
    connect(FBox, &QComboBox::activated, this, [this] { Q_EMIT Clicked(this); });
    FBox->installEventFilter(this);
}

// Refreshes the box first, so that a caller working on the widget directly does not see an
// outdated list.
QComboBox* TFormComboBox::Box() const
{
    Sync();
    return FBox;
}

void TFormComboBox::Sync() const
{
    if (!FDirty)
        return;
    FDirty = false;
    // A changed list keeps the edit text, as the list's owner expects of a combo box.
    const QString text = FBox->currentText();
    FBox->clear();
    FBox->addItems(FItems->Strings());
    if (FBox->isEditable()) {
        // Adding items to an empty box makes Qt select the first one and show its text. Clearing
        // the index and then restoring the saved text undoes that, so the order of these two calls
        // matters.
        FBox->setCurrentIndex(-1);
        FBox->setEditText(text);
    }
}

void TFormComboBox::SetDropDownList(bool listOnly)
{
    // Pending changes are taken in while the old mode still holds, because Sync keeps the edit
    // text only for an editable box.
    Sync();
    FBox->setEditable(!listOnly);
    if (!listOnly)
        FBox->setInsertPolicy(QComboBox::NoInsert);
}

QString TFormComboBox::Text() const
{
    Sync();
    return FBox->currentText();
}

void TFormComboBox::SetText(const QString& value)
{
    Sync();
    if (FBox->isEditable()) {
        // The index is set first because choosing an item replaces the edit text. A text not in
        // the list gives index -1 and still appears in the edit field, while a list-only box ends
        // up with nothing selected.
        FBox->setCurrentIndex(FBox->findText(value, Qt::MatchExactly));
        FBox->setEditText(value);
    } else
        FBox->setCurrentIndex(FBox->findText(value, Qt::MatchExactly));
}

int TFormComboBox::ItemIndex() const
{
    Sync();
    return FBox->currentIndex();
}

// The refresh must come before the range check, which relies on the current count. With three
// items, 2 is accepted, while 3 or -5 becomes -1, meaning no selection.
void TFormComboBox::SetItemIndex(int value)
{
    Sync();
    // Choosing the index it has already keeps the edit text of an editable box.
    const int index = value >= -1 && value < FBox->count() ? value : -1;
    if (index != FBox->currentIndex())
        FBox->setCurrentIndex(index);
}

bool TFormComboBox::event(QEvent* event)
{
    // Painting and showing are the moments when an outdated list would become visible, so it is
    // brought up to date before the event is handled.
    if (event->type() == QEvent::Paint || event->type() == QEvent::Show)
        Sync();
    return TFormControl::event(event);
}

// ---------------------------------------------------------------------------------------

TFormEdit::TFormEdit(QWidget* parent) : TFormControl(parent)
{
    FEdit = new QLineEdit(this);
    SetInner(FEdit);
    resize(121, 21);
    FEdit->installEventFilter(this);
}

QString TFormEdit::Text() const { return FEdit->text(); }
void TFormEdit::SetText(const QString& value) { FEdit->setText(value); }

// The inner line edit receives the mouse itself and the frame does not see it, so clicks are
// picked up here. The event is passed on, and the edit still handles it as usual.
bool TFormEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FEdit && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        Q_EMIT Clicked(this);
    return TFormControl::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------

TFormScrollBox::TFormScrollBox(QWidget* parent) : TFormControl(parent)
{
    FArea = new QScrollArea(this);
    // Created without a parent because setWidget hands it over to the scroll area.
    FContent = new QWidget;
    FContent->resize(185, 41);
    FArea->setWidget(FContent);
    // The content must keep the size that ChildrenBuilt gives it. If it were resizable, the area
    // would fit it to the viewport.
    FArea->setWidgetResizable(false);
    SetInner(FArea);
    resize(185, 41);
}

// To be called once the children are in place, since it measures them. right() is the last column
// inside, so a child ending at column 299 needs a width of 300. The content is never made smaller
// than the viewport.
void TFormScrollBox::ChildrenBuilt()
{
    // The scrolled area reaches just past its farthest child.
    const QRect used = FContent->childrenRect();
    FContent->resize(std::max(used.right() + 1, FArea->viewport()->width()),
                     std::max(used.bottom() + 1, FArea->viewport()->height()));
}

TFormGroupBox::TFormGroupBox(QWidget* parent) : TFormControl(parent)
{
    FBox = new QGroupBox(this);
    // Children sit below the title, in the box's own contents area.
    FContent = new QWidget(FBox);
    auto* layout = new QVBoxLayout(FBox);
    // Without margins, a child at 0, 0 sits exactly in the corner of the contents area.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FContent);
    SetInner(FBox);
    resize(185, 105);
}

QString TFormGroupBox::Caption() const { return FBox->title(); }
void TFormGroupBox::SetCaption(const QString& value) { FBox->setTitle(value); }
// Children belong in this inner widget, so their positions count from below the title and not from
// the frame's corner.
QWidget* TFormGroupBox::Container() { return FContent; }

// ---------------------------------------------------------------------------------------

TFormPageControl::TFormPageControl(QWidget* parent) : TFormControl(parent)
{
    FTabs = new QTabWidget(this);
    SetInner(FTabs);
    resize(289, 193);
}

int TFormPageControl::ItemIndex() const { return FTabs->currentIndex(); }
void TFormPageControl::SetItemIndex(int value)
{
    // An index out of range is ignored and the current page stays, unlike in the combo box, where
    // it clears the selection.
    if (value >= 0 && value < FTabs->count())
        FTabs->setCurrentIndex(value);
}

TFormTabSheet::TFormTabSheet(TFormPageControl* pages) : TFormControl(nullptr), FPages(pages)
{
    // Adding the tab also gives the sheet its parent, which is why the base was built with none. A
    // first page in a control of 289 by 193 is then sized 281 by 165.
    pages->Tabs()->addTab(this, QString());
    // A new page has the size of its siblings, so anchors taken before the first showing
    // measure against the area the page will have.
    resize(pages->Tabs()->count() > 1 ? pages->Tabs()->widget(0)->size()
                                      : QSize(std::max(0, pages->width() - 8), std::max(0, pages->height() - 28)));
}

// Looked up on every call, because a stored index would go stale when tabs are moved or removed.
// It is -1 without a page control or when the sheet is not in it; captions then read as empty,
// visibility as false, and the setters do nothing.
int TFormTabSheet::Index() const { return FPages ? FPages->Tabs()->indexOf(const_cast<TFormTabSheet*>(this)) : -1; }

QString TFormTabSheet::Caption() const
{
    const int i = Index();
    return i >= 0 ? FPages->Tabs()->tabText(i) : QString();
}

void TFormTabSheet::SetCaption(const QString& value)
{
    if (const int i = Index(); i >= 0)
        FPages->Tabs()->setTabText(i, value);
}

// Tells whether the tab is shown in the row of tabs, not whether its page is the one in front.
bool TFormTabSheet::Visible() const
{
    const int i = Index();
    return i >= 0 && FPages->Tabs()->isTabVisible(i);
}

void TFormTabSheet::SetVisible(bool value)
{
    if (const int i = Index(); i >= 0)
        FPages->Tabs()->setTabVisible(i, value);
}

// ---------------------------------------------------------------------------------------

TFormBevel::TFormBevel(QWidget* parent) : TFormControl(parent)
{
    // A bevel is decoration, so the mouse goes through to whatever lies beneath it, and it reports
    // no clicks of its own.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(50, 50);
}

// The comparison is exact and the names are lower case, so "topline" is found but "TopLine" falls
// through to Box, as does any unknown name.
TFormBevel::Shape TFormBevel::ShapeOf(const QString& name)
{
    static const struct {
        const char* name;
        Shape shape;
    } shapes[] = {{"frame", Frame},          {"topline", TopLine},     {"bottomline", BottomLine},
                  {"leftline", LeftLine},    {"rightline", RightLine}, {"spacer", Spacer}};
    for (const auto& s : shapes)
        if (name == QLatin1String(s.name))
            return s.shape;
    return Box;
}

void TFormBevel::SetShape(Shape shape)
{
    FShape = shape;
    update();
}

void TFormBevel::paintEvent(QPaintEvent*)
{
    if (FShape == Spacer)
        return;
    QPainter p(this);
    const QColor dark = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    // The last pixel column and row: 49 each for the initial size of 50 by 50.
    const int r = width() - 1;
    const int b = height() - 1;
    // A lowered groove: a dark line with a light one beside it.
    const auto groove = [&](QLine line, QPoint step) {
        p.setPen(dark);
        p.drawLine(line);
        p.setPen(light);
        p.drawLine(line.translated(step));
    };
    switch (FShape) {
    case Box:
        // drawRect covers one pixel more than the width it is given. At 50 by 50 the dark
        // rectangle spans 0 to 48 and the light one 1 to 49, so both stay inside. Frame swaps the
        // two colours.
        p.setPen(dark);
        p.drawRect(0, 0, r - 1, b - 1);
        p.setPen(light);
        p.drawRect(1, 1, r - 1, b - 1);
        break;
    case Frame:
        p.setPen(light);
        p.drawRect(0, 0, r - 1, b - 1);
        p.setPen(dark);
        p.drawRect(1, 1, r - 1, b - 1);
        break;
    case TopLine: groove(QLine(0, 0, r, 0), {0, 1}); break;
    // Starts one row above the last to leave room for the light line: with a height of 50, dark at
    // 48 and light at 49.
    case BottomLine: groove(QLine(0, b - 1, r, b - 1), {0, 1}); break;
    case LeftLine: groove(QLine(0, 0, 0, b), {1, 0}); break;
    case RightLine: groove(QLine(r - 1, 0, r - 1, b), {1, 0}); break;
    case Spacer: break;
    }
}
