/*
 * Lets the user choose a colour from swatches, pickers, numbers or a spot on the desktop and puts
 * it in place of the active document's selection. Showing the window runs FormShow, which loads
 * palettes and settings and takes the starting colour from the selected text. UstawKolory copies
 * the pair fWybrany and fPodswietlony into the controls, with Blokuj raised so that their change
 * signals do not return as new choices. WybranoKolorClick inserts fWybrany. gPaletaKolorow points
 * to the palette made last; closeEvent stores the settings and clears it, and the closed window
 * frees itself.
 */
#include "workspace/TfPaletaKolorow.h"

#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/AppFolders.h"
#include "platform/AppServices.h"
#include "platform/ClipboardService.h"
#include "platform/Exception.h"
#include "platform/SettingsStore.h"
#include "storage/LumInlineUtils.h"
#include "workspace/HexaColorPicker.h"
#include "workspace/PaletteInsertion.h"
#include "workspace/PaletteSwatches.h"
#include "workspace/ScreenColor.h"
#include "workspace/WorkspaceHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

// A QPointer, so it falls to null by itself when the window is deleted. The constructor sets it,
// for a modal palette as well.
QPointer<TfPaletaKolorow> gPaletaKolorow;

const QString kSection = QStringLiteral("Program");

// TColor keeps red in the lowest byte, then green, then blue: 0xFF8000 gives red 0, green 128,
// blue 255. Bits above the lowest 24 are ignored.
QColor ToQColor(TColor C)
{
    const quint32 v = quint32(C.Value());
    return {int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF)};
}

int RedOf(TColor C) { return int(quint32(C.Value()) & 0xFF); }
int GreenOf(TColor C) { return int(quint32(C.Value()) >> 8 & 0xFF); }
int BlueOf(TColor C) { return int(quint32(C.Value()) >> 16 & 0xFF); }

// A colour field: the selected colour filled in, with the highlighted one as a 10-pixel
// border and the code written over it when Labelled. A double click opens the colour dialog.
class TColorPreview : public QWidget {
public:
    TColorPreview(bool Labelled, QWidget* Parent) : QWidget(Parent), FLabelled(Labelled) {}

    void SetColors(TColor Selected, TColor Highlighted, const QString& Label)
    {
        FSelected = Selected;
        FHighlighted = Highlighted;
        FLabel = Label;
        update();
    }

    std::function<void()> OnDoubleClick;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (!FLabelled) {
            painter.fillRect(rect(), ToQColor(FSelected));
            painter.setPen(palette().color(QPalette::Dark));
            // One pixel less in width and height, because the outline of a QRect is drawn one
            // pixel beyond its right and bottom edges.
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
            return;
        }
        painter.fillRect(rect(), ToQColor(FHighlighted));
        // On the 96 by 40 field of the bottom row this leaves an inner area of 76 by 20, with the
        // highlighted colour round it.
        painter.fillRect(rect().adjusted(10, 10, -10, -10), ToQColor(FSelected));
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        // The code is written in white on a brightness up to 127 and in black above it, so it
        // stays readable on the selected colour.
        painter.setPen(ColorBrightness(FSelected) <= 127 ? Qt::white : Qt::black);
        painter.drawText(QRect(10, 5, width() - 10, height() - 5), Qt::AlignLeft | Qt::AlignTop, FLabel);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && OnDoubleClick)
            OnDoubleClick();
    }

private:
    bool FLabelled;
    TColor FSelected = clBlack;
    TColor FHighlighted = clBlack;
    QString FLabel;
};

// Pressed, it keeps the mouse until released anywhere on the desktop, and reports where.
class TDeskPickerButton : public QPushButton {
public:
    using QPushButton::QPushButton;

    std::function<void()> OnPress;
    std::function<void(QPoint)> OnRelease;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Qt sends mouse events to the pressed widget until the release, so mouseReleaseEvent
        // arrives here even when the pointer has left the window.
        QPushButton::mousePressEvent(event);
        if (event->button() == Qt::LeftButton && isEnabled() && OnPress) {
            setCursor(Qt::CrossCursor);
            OnPress();
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QPushButton::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && OnRelease) {
            unsetCursor();
            // The position is given in desktop coordinates, since the release usually lies outside
            // this button.
            OnRelease(event->globalPosition().toPoint());
        }
    }
};

}  // namespace

TfPaletaKolorow* TfPaletaKolorow::Global() { return gPaletaKolorow; }

// Reuses the open palette or makes a new one; Owner counts only for a new one. An already visible
// window gets no new show event, so FormShow does not run again and the current colour stays.
TfPaletaKolorow* TfPaletaKolorow::ShowShared(QWidget* Owner)
{
    TfPaletaKolorow* palette = gPaletaKolorow;
    if (!palette)
        palette = new TfPaletaKolorow(Owner);
    palette->show();
    palette->raise();
    palette->activateWindow();
    return palette;
}

void TfPaletaKolorow::ShowModal(QWidget* Owner, const std::function<int(QDialog&)>& Exec)
{
    // A document's completion asks for a palette of its own: the shared one goes first.
    if (TfPaletaKolorow* open = gPaletaKolorow) {
        // close() runs closeEvent, which stores the choices, but only queues the deletion. The
        // delete after it removes the window at once, before the new one is made.
        open->close();
        delete open;
    }
    // Guarded because the window has WA_DeleteOnClose: exec() deletes such a dialog itself on
    // return. The pointer is then null and the final delete does nothing; if Exec left the window
    // alive, that delete frees it.
    QPointer<TfPaletaKolorow> palette = new TfPaletaKolorow(Owner);
    palette->setModal(true);
    if (Exec)
        Exec(*palette);
    else
        palette->exec();
    delete palette.data();
}

// Builds the four pages and the bottom row and connects the signals. Palettes, colours and saved
// settings come later, in FormShow, each time the window is shown by the program.
TfPaletaKolorow::TfPaletaKolorow(QWidget* Owner) : QDialog(Owner)
{
    gPaletaKolorow = this;
    setObjectName(QStringLiteral("fPaletaKolorow"));
    setWindowTitle(QStringLiteral("Paleta kolorów"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);

    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));

    ts1 = new QWidget;
    ts1->setObjectName(QStringLiteral("ts1"));
    Shapes = new TPaletteSwatches(ts1);
    auto* l1 = new QVBoxLayout(ts1);
    l1->setContentsMargins(0, 0, 0, 0);
    l1->addWidget(Shapes, 0, Qt::AlignLeft | Qt::AlignTop);
    l1->addStretch();
    pc->addTab(ts1, QStringLiteral("&Stanardowe"));

    ts2 = new QWidget;
    ts2->setObjectName(QStringLiteral("ts2"));
    SLHColorPicker = new QColorDialog(ts2);
    SLHColorPicker->setObjectName(QStringLiteral("SLHColorPicker"));
    // The dialog serves as a plain child widget of the page: a native one could not be embedded,
    // and buttons are not needed because each change is taken over at once.
    SLHColorPicker->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
    SLHColorPicker->setWindowFlags(Qt::Widget);
    auto* l2 = new QVBoxLayout(ts2);
    l2->setContentsMargins(0, 0, 0, 0);
    l2->addWidget(SLHColorPicker);
    pc->addTab(ts2, QStringLiteral("&Rozszerzone"));

    ts3 = new QWidget;
    ts3->setObjectName(QStringLiteral("ts3"));
    HexaColorPicker = new THexaColorPicker(ts3);
    SColorPicker = new TSaturationBar(ts3);
    auto* l3 = new QVBoxLayout(ts3);
    l3->addWidget(HexaColorPicker, 1);
    l3->addWidget(SColorPicker);
    pc->addTab(ts3, QStringLiteral("&Inne"));

    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto* picker = new TDeskPickerButton(QStringLiteral("Pobierz kolor"), TabSheet1);
    mbDeskPickerButton1 = picker;
    mbDeskPickerButton1->setObjectName(QStringLiteral("mbDeskPickerButton1"));
    picker->OnPress = [this] { DeskPickerPressed(); };
    picker->OnRelease = [this](QPoint at) { DeskPickerReleased(at); };
    if (!ScreenColorAvailable()) {
        mbDeskPickerButton1->setEnabled(false);
        mbDeskPickerButton1->setToolTip(QStringLiteral("Ten pulpit nie pozwala odczytać kolorów ekranu."));
    }
    cbMinimalizuj = new QCheckBox(QStringLiteral("Minimalizuj program"), TabSheet1);
    cbMinimalizuj->setObjectName(QStringLiteral("cbMinimalizuj"));
    auto* image = new TColorPreview(false, TabSheet1);
    Image1 = image;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(48, 48);
    image->OnDoubleClick = [this] { PodgladImgDblClick(); };
    auto* numbers = new QGroupBox(QStringLiteral(" Zapisz liczbowy: "), TabSheet1);
    auto* grid = new QGridLayout(numbers);
    // Makes one labelled number box for a colour byte, 0 to 255. valueChanged also fires when the
    // program sets the value, which is why seRChange looks at Blokuj.
    const auto spin = [&](QSpinBox*& box, const char* name, const QString& caption, int row) {
        box = new QSpinBox(numbers);
        box->setObjectName(QString::fromLatin1(name));
        box->setRange(0, 255);
        grid->addWidget(new QLabel(caption, numbers), row, 0);
        grid->addWidget(box, row, 1);
        connect(box, &QSpinBox::valueChanged, this, [this] { seRChange(); });
    };
    spin(seR, "seR", QStringLiteral("R:"), 0);
    spin(seG, "seG", QStringLiteral("G:"), 1);
    spin(seB, "seB", QStringLiteral("B:"), 2);
    mbH = new QLineEdit(QStringLiteral("#FFFFFF"), numbers);
    mbH->setObjectName(QStringLiteral("mbH"));
    // Room for "#" and six hexadecimal digits.
    mbH->setMaxLength(7);
    grid->addWidget(mbH, 3, 0, 1, 2);
    connect(mbH, &QLineEdit::textChanged, this, [this] { mbHChange(); });
    auto* l4 = new QGridLayout(TabSheet1);
    l4->addWidget(mbDeskPickerButton1, 0, 0);
    l4->addWidget(Image1, 0, 1, 2, 1, Qt::AlignRight | Qt::AlignTop);
    l4->addWidget(cbMinimalizuj, 1, 0);
    l4->addWidget(numbers, 2, 0, 1, 2);
    l4->setRowStretch(3, 1);
    pc->addTab(TabSheet1, QStringLiteral("&Próbnik"));

    listaPalet = new QComboBox(this);
    listaPalet->setObjectName(QStringLiteral("listaPalet"));
    auto* preview = new TColorPreview(true, this);
    PodgladImg = preview;
    PodgladImg->setObjectName(QStringLiteral("PodgladImg"));
    PodgladImg->setFixedSize(96, 40);
    preview->OnDoubleClick = [this] { PodgladImgDblClick(); };
    PodgladImg->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* copy = new QAction(QStringLiteral("Kopiuj kolor do schowka"), PodgladImg);
    copy->setObjectName(QStringLiteral("mnKopiujDoSchowka"));
    connect(copy, &QAction::triggered, this, [this] { mnKopiujDoSchowkaClick(); });
    PodgladImg->addAction(copy);
    ArButton2 = new QPushButton(QStringLiteral("&U"), this);
    ArButton2->setObjectName(QStringLiteral("ArButton2"));
    ArButton2->setToolTip(QStringLiteral("Wstaw kolor do dokumentu"));
    // Otherwise Enter in one of the dialog's fields could press this button and change the
    // document.
    ArButton2->setAutoDefault(false);
    connect(ArButton2, &QPushButton::clicked, this, [this] { WybranoKolorClick(); });

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(listaPalet, 1);
    bottom->addWidget(PodgladImg);
    bottom->addWidget(ArButton2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(pc, 1);
    layout->addLayout(bottom);

    connect(Shapes, &TPaletteSwatches::Clicked, this, [this](TColor c) { Select(c); });
    connect(Shapes, &TPaletteSwatches::Hovered, this, [this](TColor c) { Highlight(c); });
    connect(Shapes, &TPaletteSwatches::DoubleClicked, this, [this](TColor c) {
        // The choice has to come first, because WybranoKolorClick takes no colour of its own and
        // inserts fWybrany.
        Select(c);
        WybranoKolorClick();
    });
    connect(SLHColorPicker, &QColorDialog::currentColorChanged, this, [this](const QColor& c) {
        // setCurrentColor in UstawKolory emits this signal too; without the test it would come
        // back as a choice of the user and change the highlighted colour as well.
        if (!Blokuj)
            SelectAndHighlight(QColorToColor(c));
    });
    connect(HexaColorPicker, &THexaColorPicker::Picked, this, [this](TColor c) { Select(c); });
    connect(HexaColorPicker, &THexaColorPicker::Hovered, this, [this](TColor c) { Highlight(c); });
    connect(HexaColorPicker, &THexaColorPicker::DoubleClicked, this, [this](TColor c) {
        Select(c);
        WybranoKolorClick();
    });
    connect(SColorPicker, &TSaturationBar::Picked, this, [this](TColor c) { Select(c); });
    connect(listaPalet, &QComboBox::currentIndexChanged, this, [this] { listaPaletChange(); });
    // Connected only after listaPalet exists: adding the first page already changes the current
    // index, and pcChange uses the list.
    connect(pc, &QTabWidget::currentChanged, this, [this] { pcChange(); });

    pc->setCurrentIndex(0);
    resize(300, 330);
    App().RegisterCreateWindow(this);
}

TfPaletaKolorow::~TfPaletaKolorow()
{
    // The deletion after a close is deferred, so a newer palette may already be registered; its
    // pointer must stay.
    if (gPaletaKolorow == this)
        gPaletaKolorow = nullptr;
}

void TfPaletaKolorow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Filling the window again then would throw away the colour chosen so far.
    if (!event->spontaneous())
        FormShow();
}

void TfPaletaKolorow::FormShow()
{
    // Clearing and filling the list changes its current index; blocked, listaPaletChange does not
    // run for half-filled data and is called once by hand afterwards.
    Blokuj = true;
    listaPalet->clear();
    // IlP is the index of the last palette, not the count: three palettes give 2, none leaves -1.
    IlP = -1;
    for (TPaletteFile& palette : LoadPalettes(Folders().programFolder + QStringLiteral("data/pallets"))) {
        // Entry n of the list and Palety[n] belong together; listaPaletChange relies on the same
        // order in both.
        Palety[size_t(++IlP)] = palette.Slot;
        listaPalet->addItem(palette.Name);
    }
    SettingsStore* config = App().Config();
    int chosen = config ? config->GetValueInt(kSection, QStringLiteral("ColorPallets"), 0) : 0;
    // A saved index may outlive its palette: 5 with three palettes left (IlP 2) falls back to the
    // first one.
    if (chosen < 0 || chosen > IlP)
        chosen = 0;
    listaPalet->setCurrentIndex(chosen);
    Blokuj = false;
    listaPaletChange();

    TColor start = clBlack;
    if (TfOkno* okno = Workspace().ActiveOkno(); okno && okno->Edytor) {
        const QString selected = okno->Edytor->Core()->SelText();
        if (!selected.isEmpty()) {
            try {
                start = ColorFromString(selected);
            } catch (const Exception&) {
                // A selection that names no colour leaves black.
            }
        }
    }
    // Set here directly because UstawKolory ignores negative numbers; a colour with such a number
    // would otherwise leave the previous pair in place.
    fWybrany = start;
    fPodswietlony = start;

    cbMinimalizuj->setChecked(config && config->GetValueBool(kSection, QStringLiteral("ColorPalletsMini"), false));
    const int page = config ? config->GetValueInt(kSection, QStringLiteral("ColorPalletsTab"), 0) : 0;
    // A page number outside the existing pages, such as 4 with pages 0 to 3, opens the first page.
    pc->setCurrentIndex(page >= 0 && page < pc->count() ? page : 0);
    UstawKolory(start.Value(), start.Value());
}

void TfPaletaKolorow::listaPaletChange()
{
    if (Blokuj)
        return;
    const int index = listaPalet->currentIndex();
    // An empty list has the current index -1 and gets no swatches, so Palety is not read out of
    // range.
    Shapes->SetColors(index >= 0 && index <= IlP ? PaletteColors(Palety[size_t(index)]) : std::vector<TColor>{});
    Shapes->SetSelected(fWybrany);
    GrowToSwatches();
}

void TfPaletaKolorow::GrowToSwatches()
{
    // The window grows to show every row of a longer palette and never shrinks for a shorter.
    Shapes->setFixedSize(Shapes->sizeHint());
    // Recalculates the layout now; otherwise sizeHint() could still answer for the previous
    // palette.
    if (QLayout* l = layout())
        l->activate();
    const int needed = sizeHint().height();
    if (height() < needed)
        resize(width(), needed);
}

// Sets the selected and the highlighted colour and brings the controls into line. A negative
// argument leaves that colour as it was, so one of the two can be changed alone.
void TfPaletaKolorow::UstawKolory(qint32 Wybrany, qint32 Podswietlony)
{
    // Without the block, the controls would answer while only partly set: going from black to 10,
    // 20, 30, the red box alone would report 10, 0, 0 as a new choice.
    Blokuj = true;
    if (Wybrany >= 0)
        fWybrany = TColor(Wybrany);
    if (Podswietlony >= 0)
        fPodswietlony = TColor(Podswietlony);
    Shapes->SetSelected(fWybrany);
    SLHColorPicker->setCurrentColor(ToQColor(fWybrany));
    HexaColorPicker->SetColor(fWybrany);
    SColorPicker->SetColor(fWybrany);
    // The code is kept as ColorToHtml writes it for the preview and the clipboard; only the text
    // field shows it in capitals.
    globalKolorS = ColorToHtml(fWybrany);
    static_cast<TColorPreview*>(Image1)->SetColors(fWybrany, fWybrany, {});
    mbH->setText(globalKolorS.toUpper());
    seR->setValue(RedOf(fWybrany));
    seG->setValue(GreenOf(fWybrany));
    seB->setValue(BlueOf(fWybrany));
    static_cast<TColorPreview*>(PodgladImg)->SetColors(fWybrany, fPodswietlony, globalKolorS);
    // Cleared, not restored to its earlier state, so a caller that has raised Blokuj itself loses
    // its block by calling this method.
    Blokuj = false;
}

void TfPaletaKolorow::WybierzKolor(const QString& S)
{
    try {
        const TColor color = ColorFromString(S);
        UstawKolory(color.Value(), color.Value());
    } catch (const Exception&) {
        // The hints panel shows names this window cannot read (system colours): keep the colour.
    }
}

void TfPaletaKolorow::seRChange()
{
    if (Blokuj)
        return;
    // The three boxes share this handler, so a change in one is joined with the current values of
    // the other two.
    Select(RGBColor(seR->value(), seG->value(), seB->value()));
}

void TfPaletaKolorow::mbHChange()
{
    if (Blokuj)
        return;
    // Text that does not give a colour, such as a half-typed code, changes nothing and the last
    // colour stays.
    if (const std::optional<TColor> color = PaletteHexColor(mbH->text()))
        Select(*color);
}

// The palette list governs only the swatches of the first page, so it is disabled on the others.
void TfPaletaKolorow::pcChange() { listaPalet->setEnabled(pc->currentIndex() == 0); }

void TfPaletaKolorow::WybranoKolorClick()
{
    TfOkno* okno = Workspace().ActiveOkno();
    if (!okno || !okno->Edytor)
        return;
    TSyntMemoCore* core = okno->Edytor->Core();
    // The replacement is worked out from the old selection, so it must be read before SetSelText
    // overwrites it.
    const TPaletteReplacement replacement = PaletteReplacement(core->SelText(), fWybrany, okno->fSyntax);
    core->SetSelText(replacement.Text);
    // Some replacements want the caret one position before the end of the inserted text; the step
    // back is counted from where SetSelText left it.
    if (replacement.CaretBack)
        core->SetCaretStrPos(core->CaretStrPos() - 1);
}

void TfPaletaKolorow::mnKopiujDoSchowkaClick() { Clipboard().WriteText(globalKolorS); }

// Serves both preview fields. Cancelling the dialog keeps the current colour.
void TfPaletaKolorow::PodgladImgDblClick()
{
    QColorDialog OknoKolor(ToQColor(fWybrany), this);
    OknoKolor.setObjectName(QStringLiteral("OknoKolor"));
    if (OknoKolor.exec() == QDialog::Accepted && OknoKolor.selectedColor().isValid())
        Select(QColorToColor(OknoKolor.selectedColor()));
}

void TfPaletaKolorow::DeskPickerPressed()
{
    FMinimised.clear();
    if (cbMinimalizuj->isChecked()) {
        // The palette itself stays: its button holds the mouse until it is released.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != this && w->isVisible() && w->isWindow() && !w->isMinimized() &&
                w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip) {
                // Only windows minimised here are remembered, so those the user had minimised
                // before are not opened on release.
                FMinimised << w;
                w->showMinimized();
            }
    }
    cbMinimalizuj->setEnabled(false);
}

void TfPaletaKolorow::DeskPickerReleased(QPoint Global)
{
    // The list holds QPointers: a window destroyed while the button was held is null here and is
    // passed over.
    for (const QPointer<QWidget>& w : std::as_const(FMinimised))
        if (w)
            w->showNormal();
    FMinimised.clear();
    cbMinimalizuj->setEnabled(true);
    raise();
    // Without a readable colour at that point the current choice stays.
    if (const std::optional<TColor> picked = ScreenColorAt(Global))
        SelectAndHighlight(*picked);
}

void TfPaletaKolorow::closeEvent(QCloseEvent* event)
{
    if (SettingsStore* config = App().Config()) {
        try {
            config->SetValueBool(kSection, QStringLiteral("ColorPalletsMini"), cbMinimalizuj->isChecked());
            // Without palettes this stores -1, which FormShow reads back as the first entry.
            config->SetValueInt(kSection, QStringLiteral("ColorPallets"), listaPalet->currentIndex());
            config->SetValueInt(kSection, QStringLiteral("ColorPalletsTab"), pc->currentIndex());
        } catch (const Exception&) {
            // A store that cannot be written keeps the last choices; the window still closes.
        }
    }
    // The object lives on until its deferred deletion; cleared now, the pointer makes ShowShared
    // build a new window instead of raising this closed one.
    if (gPaletaKolorow == this)
        gPaletaKolorow = nullptr;
    // Not the dialog's own handler: that would only hide the window, which frees itself.
    QWidget::closeEvent(event);
}

// The dialog's own reject would only hide the window; close() goes through closeEvent, so the
// settings are stored and the window is freed.
void TfPaletaKolorow::reject() { close(); }

void TfPaletaKolorow::keyPressEvent(QKeyEvent* event)
{
    App().DefaultFormKeyDown(this, event);
    // If the shared handler has already closed the window, the key is not passed on to the dialog
    // as well.
    if (isVisible())
        QDialog::keyPressEvent(event);
}
