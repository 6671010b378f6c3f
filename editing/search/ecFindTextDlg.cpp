// The find window and the tree search window: layout, buttons that follow the text,
// colouring of an expression, keys of the boxes and the check of the text on OK.

#include "editing/search/ecFindTextDlg.h"
#include "editing/actions/DialogParts.h"

#include "editor/ecEditsRes.h"
#include "editing/search/ecSearchBox.h"
#include "platform/AppServices.h"
#include "platform/ButtonRow.h"
#include "platform/SettingsStore.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <exception>

namespace {

const QString kCycleSection = QStringLiteral("Search");
const QString kCycleName = QStringLiteral("Cycle");

QCheckBox* MakeCheck(QWidget* Parent, const char* Name, const QString& Caption, const QString& Tip = {})
{
    auto* box = new QCheckBox(Caption, Parent);
    box->setObjectName(QLatin1String(Name));
    if (!Tip.isEmpty())
        box->setToolTip(Tip);
    return box;
}

}  // namespace

// Cyclic search counts as on both when there is no settings store and when the store has no value
// yet.
bool SearchCycleSetting()
{
    SettingsStore* config = App().Config();
    return config ? config->GetValueBool(kCycleSection, kCycleName, true) : true;
}

// Without a settings store the choice is dropped silently. An exception from the store passes to
// the caller; done() catches it there.
void SetSearchCycleSetting(bool Value)
{
    if (SettingsStore* config = App().Config())
        config->SetValueBool(kCycleSection, kCycleName, Value);
}

// ---- TRadioGroup -------------------------------------------------------------------------

TRadioGroup::TRadioGroup(const QString& Title, const QStringList& Items, QWidget* Parent)
    : QGroupBox(Title, Parent), FButtons(new QButtonGroup(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    for (const QString& caption : Items) {
        auto* item = new QRadioButton(caption, this);
        // The id is the number of buttons already in the group, so the items get 0, 1, 2 and so
        // on. ItemIndex and SetItemIndex depend on ids being equal to item positions.
        FButtons->addButton(item, FButtons->buttons().size());
        layout->addWidget(item);
    }
    layout->addStretch(1);
}

// QButtonGroup gives -1 when nothing is checked, which is also the value that clears the group in
// SetItemIndex.
int TRadioGroup::ItemIndex() const { return FButtons->checkedId(); }

void TRadioGroup::SetItemIndex(int Index)
{
    // An index without a button, such as -1, yields null here and falls through to unchecking
    // every item.
    if (QAbstractButton* item = FButtons->button(Index)) {
        item->setChecked(true);
        return;
    }
    // No item: an exclusive group only lets go of its checked button when it is not exclusive.
    FButtons->setExclusive(false);
    for (QAbstractButton* item : FButtons->buttons())
        item->setChecked(false);
    FButtons->setExclusive(true);
}

// The cast holds because the constructor puts only QRadioButtons in the group. An index out of
// range returns null, so callers must check it.
QRadioButton* TRadioGroup::Item(int Index) const { return static_cast<QRadioButton*>(FButtons->button(Index)); }

// ---- TFindTextDlg ------------------------------------------------------------------------

TFindTextDlg::TFindTextDlg(QWidget* Parent)
    : TFindTextDlg(Texts{QStringLiteral("Szukaj tekstu"), QStringLiteral("Szukanie tekstu"),
                         QStringLiteral("Szukaj dowolnej frazy w tekście."), QStringLiteral("Opcje"),
                         QStringLiteral("Kierunek"), QStringLiteral("Obszar"), QStringLiteral("Początek"),
                         QStringLiteral("&Szukaj"), QStringLiteral("Szukaj &wszystkie")},
                   Parent)
{
}

TFindTextDlg::TFindTextDlg(const Texts& T, QWidget* Parent) : QDialog(Parent)
{
    Build(T);
}

TFindTextDlg::~TFindTextDlg() = default;

// Builds the whole window once, from the constructor. The pointers to boxes, groups and buttons
// have no initial value before this, so nothing may use them earlier. State that depends on the
// text or on the settings is left to showEvent, because the window is filled between construction
// and showing.
void TFindTextDlg::Build(const Texts& T)
{
    setObjectName(QStringLiteral("FindTextDlg"));
    setWindowTitle(T.Caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Naglowek = MakeDialogHeader(this, T.Header, T.Comment);

    auto* middle = new QWidget(this);
    FBoxes = new QGridLayout;
    FBoxes->setColumnStretch(1, 1);
    Label1 = new QLabel(QStringLiteral("S&zukaj:"), middle);
    Label1->setObjectName(QStringLiteral("Label1"));
    ComboBox1 = NewSearchBox(middle, "ComboBox1");
    SearchBoxWidget(ComboBox1)->setToolTip(QStringLiteral("Szukany tekst"));
    // The buddy is the inner widget that takes the keys, so Alt+Z puts the caret where typing
    // works.
    Label1->setBuddy(SearchBoxKeyTarget(ComboBox1));
    FBoxes->addWidget(Label1, 0, 0);
    FBoxes->addWidget(SearchBoxWidget(ComboBox1), 0, 1);

    GroupBox1 = new QGroupBox(T.Options, middle);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    CheckBox1 = MakeCheck(GroupBox1, "CheckBox1", QStringLiteral("&Uwzględniaj wielkość liter"),
                          QStringLiteral("Odróżnia wielkie litery od małych podczas szukania."));
    CheckBox2 = MakeCheck(GroupBox1, "CheckBox2", QStringLiteral("&Tylko całe wyrazy"),
                          QStringLiteral("Szuka tylko całych wyrazów (bez tej opcji szukany tekst może zostać "
                                         "znaleziony wewnątrz dłuższych wyrazów)."));
    CheckBox3 = MakeCheck(GroupBox1, "CheckBox3", QStringLiteral("Wyrażenia &regularne"),
                          QStringLiteral("Traktuje szukany tekst jako wyrażenie regularne."));
    cbCycle = MakeCheck(GroupBox1, "cbCycle", QStringLiteral("Cykliczne szukanie"));
    FOptionBoxes = new QVBoxLayout(GroupBox1);
    FOptionBoxes->setSpacing(4);
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3, cbCycle})
        FOptionBoxes->addWidget(box);
    // The stretch keeps the check boxes at the top of the group. It is item 4 of the layout, after
    // boxes 0 to 3, so a derived window that wants its own box next to them has to insert it
    // before the stretch; a plain addWidget lands below it.
    FOptionBoxes->addStretch(1);

    RadioGroup1 = new TRadioGroup(T.Direction, {QStringLiteral("Do &przodu"), QStringLiteral("Do t&yłu")}, middle);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setToolTip(QStringLiteral("Określ kierunek poszukiwań"));
    RadioGroup2 = new TRadioGroup(T.Scope, {QStringLiteral("&Cały dokument"), QStringLiteral("Zaz&naczony tekst")},
                                  middle);
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    RadioGroup2->setToolTip(QStringLiteral("Określ obszar poszukiwań."));
    RadioGroup3 = new TRadioGroup(
        T.Start, {QStringLiteral("Od położenia kur&sora"), QStringLiteral("W całym dokum&encie")}, middle);
    RadioGroup3->setObjectName(QStringLiteral("RadioGroup3"));
    RadioGroup3->setToolTip(QStringLiteral("Określ początek poszukiwań"));
    // Item 0 everywhere means forwards, whole document, from the caret. It also ensures that each
    // group has a checked item before anyone reads ItemIndex.
    for (TRadioGroup* group : {RadioGroup1, RadioGroup2, RadioGroup3})
        group->SetItemIndex(0);

    auto* groups = new QGridLayout;
    groups->setHorizontalSpacing(8);
    groups->setVerticalSpacing(6);
    // The options group spans three rows, so it stands beside the three radio groups stacked in
    // column 1.
    groups->addWidget(GroupBox1, 0, 0, 3, 1);
    groups->addWidget(RadioGroup1, 0, 1);
    groups->addWidget(RadioGroup2, 1, 1);
    groups->addWidget(RadioGroup3, 2, 1);
    groups->setColumnStretch(0, 1);
    groups->setColumnStretch(1, 1);

    auto* middleLayout = new QVBoxLayout(middle);
    middleLayout->setContentsMargins(10, 8, 10, 0);
    middleLayout->setSpacing(10);
    middleLayout->addLayout(FBoxes);
    middleLayout->addLayout(groups);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    // The row creates the buttons and stores them through the addresses given, so the connections
    // below must come after this call.
    QHBoxLayout* buttons = MakeButtonRow(panel, TRowEnter::First,
                                         {{&Button1, T.Ok, QStringLiteral("Button1")},
                                          {&Button3, T.All, QStringLiteral("Button3")},
                                          {&Button2, QStringLiteral("&Anuluj"), QStringLiteral("Button2")}},
                                         panel);
    buttons->setContentsMargins(10, 0, 10, 0);
    // The buttons pass the mr codes to done() instead of using accept() and reject(), so the
    // window closes with the values the search components compare, and the empty-text check in
    // done() sees mrOk.
    connect(Button1, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(Button3, &QPushButton::clicked, this, [this] { done(mrAll); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(mrCancel); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->setSpacing(0);
    layout->addWidget(Naglowek);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    layout->addWidget(rule);
    layout->addWidget(middle);
    auto* bottomRule = new QFrame(this);
    bottomRule->setFrameShape(QFrame::HLine);
    bottomRule->setFrameShadow(QFrame::Sunken);
    layout->addSpacing(10);
    layout->addWidget(bottomRule);
    layout->addSpacing(10);
    layout->addWidget(panel);
    // The window takes the size its layout asks for and follows it, so hiding a group or adding
    // rows in a derived window needs no resizing code.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // RegExprChanged is virtual. Called through the lambda after construction it reaches a derived
    // window's override, while a direct call from here would run only this class's version.
    connect(CheckBox3, &QCheckBox::toggled, this, [this] { RegExprChanged(); });
    WatchSearchBoxText(ComboBox1, [this] { UpdateButtons(); });
    WatchKeys(ComboBox1);
    App().RegisterCreateWindow(this);
}

// The filter goes on the widget that receives the keys, and the pair leads back from it to its
// box. Watch each box once: eventFilter goes through all the pairs, so a second entry would insert
// two line breaks for one Ctrl+Enter.
void TFindTextDlg::WatchKeys(TSyntaxComboBox* Box)
{
    QWidget* target = SearchBoxKeyTarget(Box);
    target->installEventFilter(this);
    FWatched.emplace_back(target, Box);
}

// Brings the window in line with whatever the caller filled in after construction. The cycle box
// is taken from the stored setting here, so a value put in it before showing is overwritten.
void TFindTextDlg::showEvent(QShowEvent* Event)
{
    cbCycle->setChecked(SearchCycleSetting());
    UpdateButtons();
    RegExprChanged();
    SetSearchBoxKeyMapping(ComboBox1, GetSyntaxEditsRes()->CtrlKeyMapping());
    SearchBoxKeyTarget(ComboBox1)->setFocus();
    CenterOnScreen(this);
    QDialog::showEvent(Event);
}

// Only an empty text disables the two search buttons; spaces count as text. Since eventFilter asks
// Button1 whether it is enabled, this also decides whether Enter does anything.
void TFindTextDlg::UpdateButtons()
{
    const bool any = !SearchBoxText(ComboBox1).isEmpty();
    Button1->setEnabled(any);
    Button3->setEnabled(any);
}

// A null lexer takes the expression colouring off again when the box is unchecked.
void TFindTextDlg::RegExprChanged()
{
    SetSearchBoxLexer(ComboBox1, CheckBox3->isChecked() ? GetSyntaxEditsRes()->Lex_RegExpressions() : nullptr);
}

// Handles Enter and Escape before the watched box sees them; returning true ends the event there.
// Other keys go on to the box unchanged.
bool TFindTextDlg::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(Event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A line break belongs to the text only when asked for with Ctrl; a bare Enter
            // confirms, and neither reaches the box as a key.
            if (key->modifiers() & Qt::ControlModifier) {
                // Finds the box whose key widget sent the event, so with several watched boxes the
                // line break goes into the one being typed in.
                for (const auto& [target, box] : FWatched)
                    if (target == Watched)
                        SearchBoxNewLine(box);
            } else if (Button1->isEnabled()) {
                // With the button disabled a bare Enter does nothing, yet it is still consumed
                // below, so no line break slips into an empty box.
                Button1->click();
            }
            return true;
        case Qt::Key_Escape:
            // Escape goes through the Cancel button, and so through done(), which stores the cycle
            // choice on this way out as well.
            Button2->click();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

void TFindTextDlg::done(int Result)
{
    // Returning before QDialog::done keeps the modal loop running, so the user can correct the
    // text. Only mrOk is checked: the button for mrAll is disabled while the text is empty, and
    // cancelling needs no text.
    if (Result == mrOk && SearchBoxText(ComboBox1).isEmpty()) {
        App().MyShowMessage(QStringLiteral("Szukany tekst nie może być pusty."), QString(), MB_ICONWARNING);
        SearchBoxKeyTarget(ComboBox1)->setFocus();
        return;
    }
    // Runs for every result that closes the window, cancel included. A failure to store is shown
    // and then dropped, because letting it out would leave the window open.
    try {
        SetSearchCycleSetting(cbCycle->isChecked());
    } catch (const std::exception& e) {
        // The search still runs; only the choice was not kept.
        App().ShowMessageError(QString::fromUtf8(e.what()));
    }
    QDialog::done(Result);
}

// ---- TFindTextInTreeDlg ------------------------------------------------------------------

TFindTextInTreeDlg::TFindTextInTreeDlg(QWidget* Parent) : TFindTextDlg(Parent)
{
    // Replaces the name given by Build, which has already run in the base constructor.
    setObjectName(QStringLiteral("FindTextInTreeDlg"));
    // The scope group is only hidden, not removed. It keeps item 0 checked, so code that reads the
    // find window's groups still gets the whole document.
    RadioGroup2->hide();
}
