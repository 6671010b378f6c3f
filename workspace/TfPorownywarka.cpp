// The comparison window's controls, its editors and line styles, the drop-down menus of
// the open documents and the window's own keys and size.

#include "workspace/TfPorownywarka.h"

#include "document/Okno.h"
#include "editor/ecGutter.h"
#include "editor/ecGutterLineNumbers.h"
#include "editor/ecHorzRuler.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecTabList.h"
#include "engine/ecSupport.h"
#include "engine/ecSyntAnal_library.h"
#include "engine/ecSyntAnal_styles.h"
#include "engine/ecSyntAnal_textsource.h"
#include "platform/AppServices.h"
#include "platform/DialogFilter.h"
#include "platform/Font.h"
#include "workspace/WorkspaceHost.h"
#include "platform/WindowHeader.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Makes a named push button owned by parent; the caller connects it and puts it in a layout.
QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Enter in a file field loads that file; it must not press a button as well.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// The order matters: CreateControls makes the two menus that FillDocumentItems fills, and the
// resize comes last because resizeEvent uses the splitter. FDiff already exists when the editors
// get their callbacks.
TfPorownywarka::TfPorownywarka(QWidget* Owner) : QDialog(Owner), FDiff(std::make_unique<TDiff>())
{
    setObjectName(QStringLiteral("fPorownywarka"));
    setWindowTitle(QStringLiteral("Narzędzie do porównywania plików"));
    setModal(true);
    App().RegisterCreateWindow(this);
    CreateStyles();
    CreateControls();
    FillDocumentItems();

    // Fires TimerTimer once, 25 ms after the start and not before the event loop runs, so the
    // constructor is finished by then.
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setSingleShot(true);
    Timer->setInterval(25);
    connect(Timer, &QTimer::timeout, this, &TfPorownywarka::TimerTimer);
    Timer->start();
    // Only prepared here, not started. With an interval of 0 it calls CompareSlice on each pass of
    // the event loop, so a long comparison can go on in pieces while the window still answers the
    // user.
    TimerAnaliza = new QTimer(this);
    TimerAnaliza->setObjectName(QStringLiteral("TimerAnaliza"));
    TimerAnaliza->setInterval(0);
    connect(TimerAnaliza, &QTimer::timeout, this, &TfPorownywarka::CompareSlice);
    resize(1000, 640);
}

// Left to Qt, the children would go in the order they were added, with SyntStyles and the text
// sources ahead of the panels that hold the editors. Deleting an editor by hand also takes it off
// its panel, so it is not freed twice.
TfPorownywarka::~TfPorownywarka()
{
    ClearResult();
    // The editors go before their text sources and the styles they paint with.
    delete CodeEdit1;
    delete CodeEdit2;
}

// Adds one line style for each kind of difference: added on green, modified on blue, deleted on
// red. SyntStyles belongs to the window and has to outlive both editors.
void TfPorownywarka::CreateStyles()
{
    SyntStyles = new TSyntStyles(this);
    SyntStyles->setObjectName(QStringLiteral("SyntStyles"));
    const struct {
        const char* name;
        TColor background;
    } styles[] = {
        {"Dodano", RGBColor(206, 255, 206)},
        {"Zmodyfikowano", RGBColor(206, 206, 255)},
        {"Usunięto", RGBColor(255, 198, 198)},
    };
    for (const auto& s : styles) {
        TSyntaxFormat* style = SyntStyles->Styles()->Add();
        // The names are read as UTF-8 because "Usunięto" has a letter outside Latin-1, which
        // fromLatin1 would turn into two wrong characters.
        style->SetDisplayName(QString::fromUtf8(s.name));
        style->SetBgColor(s.background);
        // The same face as the editors' own font, so a coloured line does not differ in its
        // lettering from a plain one.
        style->Font()->SetName(QStringLiteral("Courier New"));
        style->Font()->SetColor(clWindowText);
    }
}

// Edit and Source are references to the window's members, so both are filled in by this call. The
// source is owned by the window and the editor by Parent, which is why the destructor has to see
// to their order.
void TfPorownywarka::CreateEditor(TSyntaxMemo*& Edit, TSyntTextSource*& Source, QWidget* Parent, const char* Name)
{
    Source = new TSyntTextSource(this);
    // Both the source and the editor are read-only: the window shows texts and does not let the
    // user change them.
    Source->SetReadOnly(true);
    // Highlighted as the main window highlights its current document.
    if (TSyntaxManager* library = Workspace().SyntaxManager())
        Source->SetSyntaxAnalyzer(library->CurrentLexer());
    Edit = new TSyntaxMemo(Parent);
    Edit->setObjectName(QString::fromLatin1(Name));
    Edit->SetTextSource(Source);
    Edit->SetReadOnly(true);
    Edit->SetUndoLimit(0);
    Edit->Font()->SetName(QStringLiteral("Courier New"));
    Edit->TabList()->SetAsString(QStringLiteral("4"));
    Edit->HorzRuler()->SetVisible(true);
    TSyntMemoCore* core = Edit->Core();
    // The numbers take the width of the widest one, so long texts keep all their digits.
    TGutter* gutter = core->Gutter();
    // The gutter's own bands are dropped and a single one added, so that band 0, given to the line
    // numbers below, is the only band.
    gutter->Bands()->Clear();
    gutter->Bands()->Add();
    gutter->SetAutoSize(true);
    TLineNumbers* numbers = core->LineNumbers();
    numbers->SetVisible(true);
    numbers->SetBand(0);
    numbers->SetAutoSize(true);
    // The number shown is asked from the window for each line rather than counted by the editor.
    // Sender is passed on because the two sides can need different numbers for the same row.
    core->OnGetLineNumberStr = [this](TSyntMemoCore* Sender, int Line, QString& Number) {
        LineNumber(Sender, Line, Number);
    };
    // Only the row is passed on, not the editor, so a row's style is looked up in the same way for
    // both sides.
    core->OnGetLineStyle = [this](TSyntMemoCore*, int Line, TSyntaxFormat*& Style) { LineStyle(Line, Style); };
}

// Builds one half of the window: caption, editor and file row. Side 1 is the left one and any
// other value counts as the right. The reference parameters are the window's members for that side
// and are set here, so they can be used only after this call.
QWidget* TfPorownywarka::CreateSide(int Side, QLabel*& Caption, const QString& Text, TSyntaxMemo*& Edit,
                                    TSyntTextSource*& Source, QLineEdit*& Field, QToolButton*& Browse)
{
    auto* panel = new QWidget(Splitter);
    panel->setObjectName(Side == 1 ? QStringLiteral("panelLeft") : QStringLiteral("panelRight"));
    Caption = new QLabel(Text, panel);
    Caption->setObjectName(Side == 1 ? QStringLiteral("sLabel1") : QStringLiteral("sLabel2"));
    CreateEditor(Edit, Source, panel, Side == 1 ? "CodeEdit1" : "CodeEdit2");
    // The caption's Alt key moves the focus to the editor, not to the file field.
    Caption->setBuddy(Edit);

    auto* fileLabel = new QLabel(QStringLiteral("Plik:"), panel);
    Field = new QLineEdit(panel);
    Field->setObjectName(Side == 1 ? QStringLiteral("Plik1") : QStringLiteral("Plik2"));
    Browse = new QToolButton(panel);
    Browse->setObjectName(Side == 1 ? QStringLiteral("btnPlik1") : QStringLiteral("btnPlik2"));
    Browse->setText(QStringLiteral("..."));
    Browse->setToolTip(QStringLiteral("Wybierz plik"));
    QLineEdit* field = Field;
    // QLineEdit answers Enter with returnPressed and then editingFinished, so one press runs this
    // handler first and LoadTypedName after it. This one passes the text on whether or not it has
    // changed.
    connect(Field, &QLineEdit::returnPressed, this, [this, Side, field] {
        if (Side == 1)
            Plik1AfterDialog(field->text());
        else
            Plik2AfterDialog(field->text());
    });
    // Leaving a field with a new name loads it, as Enter does.
    // Not while the window closes: nothing would show the file.
    connect(Field, &QLineEdit::editingFinished, this, [this, Side] {
        if (isVisible())
            LoadTypedName(Side);
    });
    connect(Browse, &QToolButton::clicked, this, [this, Side] { BrowseFile(Side); });

    auto* fileRow = new QHBoxLayout;
    fileRow->setContentsMargins(0, 0, 0, 0);
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(Field, 1);
    fileRow->addWidget(Browse);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(Caption);
    // The editor takes all spare height; the caption and the file row keep their own.
    layout->addWidget(Edit, 1);
    layout->addLayout(fileRow);
    return panel;
}

// Creates the controls from top to bottom and only then puts them together in one layout.
// FillDocumentItems and resizeEvent depend on the menus and the splitter made here.
void TfPorownywarka::CreateControls()
{
    const WindowHeader header = MakeWindowHeader(this, QStringLiteral("Porównywanie plików tekstowych"),
                                                 QStringLiteral("Wskaż pliki i porównaj ich zawartość."));
    lNaglowek = header.title;
    lPodtytul = header.subtitle;

    // Makes a button whose main part can be clicked and whose arrow opens a menu. The menu is
    // returned through the reference and belongs to the button. A click on the main part reaches
    // the same handler as the menu's items, with the button itself as the sender.
    auto splitButton = [this](const char* name, const QString& caption, QMenu*& menu, const char* menuName) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setPopupMode(QToolButton::MenuButtonPopup);
        menu = new QMenu(b);
        menu->setObjectName(QString::fromLatin1(menuName));
        b->setMenu(menu);
        connect(b, &QToolButton::clicked, this, [this, b] { btnZaladujDoPaneluClick(b); });
        return b;
    };
    btnZaladujDoPanelu1 =
        splitButton("btnZaladujDoPanelu1", QStringLiteral("Załaduj otwarty dokument do Panelu &1"), PopupMenu1, "PopupMenu1");
    btnZaladujDoPanelu2 =
        splitButton("btnZaladujDoPanelu2", QStringLiteral("Załaduj otwarty dokument do Panelu &2"), PopupMenu2, "PopupMenu2");
    btnWstecz = button(this, "btnWstecz", QStringLiteral("<< Poprzednia różnica"));
    btnDalej = button(this, "btnDalej", QStringLiteral("Następna różnica >>"));
    // Both buttons share one search; the button passed in tells it which way to go.
    connect(btnWstecz, &QPushButton::clicked, this, [this] { SzukajZmian(btnWstecz); });
    connect(btnDalej, &QPushButton::clicked, this, [this] { SzukajZmian(btnDalej); });
    mnuIgnoreCase = new QCheckBox(QStringLiteral("&Ignoruj wielkość liter"), this);
    mnuIgnoreCase->setObjectName(QStringLiteral("mnuIgnoreCase"));
    mnuIgnoreCase->setChecked(true);
    mnuIgnoreBlanks = new QCheckBox(QStringLiteral("I&gnoruj białe znaki"), this);
    mnuIgnoreBlanks->setObjectName(QStringLiteral("mnuIgnoreBlanks"));
    mnuIgnoreBlanks->setChecked(true);
    // A changed rule compares again at once.
    connect(mnuIgnoreCase, &QCheckBox::clicked, this, &TfPorownywarka::btnAnalizaClick);
    // The clicked signal comes from the user's action and not from setChecked, so ticking the
    // boxes above starts no comparison while the window is still being built.
    connect(mnuIgnoreBlanks, &QCheckBox::clicked, this, &TfPorownywarka::btnAnalizaClick);
    auto* top = new QHBoxLayout;
    top->addWidget(btnZaladujDoPanelu1);
    top->addWidget(btnZaladujDoPanelu2);
    top->addSpacing(12);
    top->addWidget(btnWstecz);
    top->addWidget(btnDalej);
    top->addSpacing(12);
    top->addWidget(mnuIgnoreCase);
    top->addWidget(mnuIgnoreBlanks);
    top->addStretch(1);

    Splitter = new QSplitter(Qt::Horizontal, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    // Neither side can be dragged down to nothing.
    Splitter->setChildrenCollapsible(false);
    // The left panel is made and added first, which fixes its place in the splitter; resizeEvent
    // gives the sizes in the same order.
    panelLeft = CreateSide(1, sLabel1, QStringLiteral(" &Plik aktualny:"), CodeEdit1, FSource1, Plik1, btnPlik1);
    panelRight =
        CreateSide(2, sLabel2, QStringLiteral(" Plik z &kopii/Porównywany:"), CodeEdit2, FSource2, Plik2, btnPlik2);
    Splitter->addWidget(panelLeft);
    Splitter->addWidget(panelRight);
    // Set once both editors exist, since each callback names the two of them: first the editor
    // that scrolled, then the one to follow it.
    CodeEdit1->Core()->OnScroll = [this](TSyntMemoCore*) { CoupleScroll(CodeEdit1->Core(), CodeEdit2->Core()); };
    CodeEdit2->Core()->OnScroll = [this](TSyntMemoCore*) { CoupleScroll(CodeEdit2->Core(), CodeEdit1->Core()); };

    btnAnaliza = button(this, "btnAnaliza", QStringLiteral("&Analizuj pliki"));
    btnZamknij = button(this, "btnZamknij", QStringLiteral("&Zamknij"));
    connect(btnAnaliza, &QPushButton::clicked, this, &TfPorownywarka::btnAnalizaButtonClick);
    // QDialog::reject leads to done, so this button also ends a running comparison.
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btnAnaliza);
    bottom->addWidget(btnZamknij);

    Status = new QStatusBar(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setSizeGripEnabled(true);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 6, 8, 6);
    body->addLayout(top);
    body->addWidget(Splitter, 1);
    body->addLayout(bottom);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header.band);
    layout->addWidget(header.rule);
    layout->addLayout(body, 1);
    layout->addWidget(Status);
}

// Each menu gets its own action with the same Tag. The handler receives the action itself, because
// two items with one Tag differ only in the menu they stand in.
void TfPorownywarka::AddDocumentItem(const QString& Caption, int Tag)
{
    for (QMenu* menu : {PopupMenu1, PopupMenu2}) {
        QAction* item = menu->addAction(Caption);
        item->setData(Tag);
        connect(item, &QAction::triggered, this, [this, item] { btnZaladujDoPaneluClick(item); });
    }
}

// Tags tell the handler what to load: 0 the active document, 1 the clipboard, 100 plus the
// position for a window of the first set and 200 plus the position for the second. The fourth
// window of the second set, at position 3, gets 203.
void TfPorownywarka::FillDocumentItems()
{
    AddDocumentItem(QStringLiteral("Załaduj aktywny dokument"), 0);
    PopupMenu1->addSeparator();
    PopupMenu2->addSeparator();
    AddDocumentItem(QStringLiteral("Załaduj zawartość schowka"), 1);
    PopupMenu1->addSeparator();
    PopupMenu2->addSeparator();
    // The documents as they stand now; the list is made once, with the window.
    for (int set = 0; set < 2; ++set) {
        const QList<TfOkno*> windows = Workspace().DocumentWindows(set);
        // The last window is listed first. The index is signed, so an empty set starts at -1 and
        // the loop does not run. A null entry is skipped but still counts: with windows A, null, C
        // the items are C with 102 and A with 100.
        for (qsizetype page = windows.size() - 1; page >= 0; --page) {
            const TfOkno* okno = windows.at(page);
            if (!okno)
                continue;
            // A document not saved yet has no file name: it is listed by the name its tab shows.
            const QString caption = okno->fFileName.isEmpty() ? okno->fShowName : okno->fFileName;
            AddDocumentItem(caption, (set == 0 ? 100 : 200) + int(page));
        }
    }
}

// Lets the user pick a file for one side, puts its name in that side's field and loads it.
// Cancelling leaves the field and the panel as they were.
void TfPorownywarka::BrowseFile(int Side)
{
    QLineEdit* field = Side == 1 ? Plik1 : Plik2;
    QFileDialog dialog(this, QStringLiteral("Wybierz plik"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // With no filters from the main window the dialog keeps its own setting.
    const QStringList filters = DialogNameFilters(Workspace().GenFilter());
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    // Only the folder has to exist, not the file: with "/tmp/a/old.txt" in the field the dialog
    // opens in /tmp/a even if old.txt is gone. An empty field leaves the starting folder to the
    // dialog.
    const QFileInfo current(field->text());
    if (!field->text().isEmpty() && current.absoluteDir().exists())
        dialog.setDirectory(current.absolutePath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // setText does not emit editingFinished, so the load has to be called explicitly below.
    field->setText(dialog.selectedFiles().constFirst());
    if (Side == 1)
        Plik1AfterDialog(field->text());
    else
        Plik2AfterDialog(field->text());
}

void TfPorownywarka::keyPressEvent(QKeyEvent* Event)
{
    // The shared rule goes first because it may close the window; the visibility test afterwards
    // is how that is noticed.
    App().DefaultFormKeyDown(this, Event);
    // Closed by the main window's rule (Escape): nothing is left for the dialog to do.
    if (isVisible())
        QDialog::keyPressEvent(Event);
}

// Runs on each change of size, so a divider the user has dragged goes back to the middle.
void TfPorownywarka::resizeEvent(QResizeEvent* Event)
{
    QDialog::resizeEvent(Event);
    // The two sides share the width evenly whatever the window's size.
    const int half = Splitter->width() / 2;
    // The second part is the remainder, not another half, so an odd width loses no pixel: 1001
    // gives 500 and 501. QSplitter scales the sizes to the room it has, so the divider's own width
    // need not be taken off.
    Splitter->setSizes({half, Splitter->width() - half});
}

// Accepting, rejecting and the title bar's close button all pass through here, which makes it the
// one place to stop the work.
void TfPorownywarka::done(int Result)
{
    // A comparison still running ends with the window: nothing is left to show it in.
    ClearResult();
    // Comes after the clearing, as it hides the window and ends a waiting exec.
    QDialog::done(Result);
}
