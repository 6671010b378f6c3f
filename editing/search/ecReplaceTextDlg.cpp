// The replace window: the find window's layout with a replacement box and two more
// options; the template option and the template colouring follow the expression option.

#include "editing/search/ecReplaceTextDlg.h"

#include "editor/ecEditsRes.h"
#include "editing/search/ecSearchBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

TReplaceTextDlg::TReplaceTextDlg(QWidget* Parent)
    : TFindTextDlg(Texts{QStringLiteral("Zastąp tekst"), QStringLiteral("Zastąp tekst"),
                         QStringLiteral("Szukaj i zastąp dowolną frazę w tekście."), QStringLiteral("&Opcje"),
                         QStringLiteral("&Kierunek"), QStringLiteral("Obsz&ar"), QStringLiteral("&Początek"),
                         QStringLiteral("&Zastąp"), QStringLiteral("Zastąp &wszystkie")},
                   Parent)
{
    setObjectName(QStringLiteral("ReplaceTextDlg"));
    // The new label and box share the parent of the inherited search label, so they sit in the
    // same panel and layout.
    QWidget* middle = Label1->parentWidget();
    Label2 = new QLabel(QStringLiteral("Zastąp &na:"), middle);
    Label2->setObjectName(QStringLiteral("Label2"));
    ComboBox2 = NewSearchBox(middle, "ComboBox2");
    SearchBoxWidget(ComboBox2)->setToolTip(QStringLiteral("Contains the text that should replace FindText. "));
    Label2->setBuddy(SearchBoxKeyTarget(ComboBox2));
    FBoxes->addWidget(Label2, 1, 0);
    FBoxes->addWidget(SearchBoxWidget(ComboBox2), 1, 1);

    CheckBox4 = new QCheckBox(QStringLiteral("&Pytaj o zamianę"), GroupBox1);
    CheckBox4->setObjectName(QStringLiteral("CheckBox4"));
    CheckBox4->setToolTip(QStringLiteral(
        "Prompts you before replacing each occurrence of the search string. When Prompt on replace is off, the Code "
        "editor automatically replaces the search string. "));
    CheckBox5 = new QCheckBox(QStringLiteral("Zastąp z &szablonem"), GroupBox1);
    CheckBox5->setObjectName(QStringLiteral("CheckBox5"));
    CheckBox5->setToolTip(QStringLiteral(
        "Treats ReplaceText as a template. After successful search template is substituted (invoking "
        "TecRegExpr.Substitute) than resulting string is used to replace found substring in a Text. This option is "
        "only available with the Regular Expressions option. "));
    // After the expression option, whose state the template option depends on.
    FOptionBoxes->insertWidget(FOptionBoxes->indexOf(CheckBox3) + 1, CheckBox5);
    // Inserted by looking up neighbours instead of fixed positions: if CheckBox3 is at index 2,
    // CheckBox5 lands at 3, and CheckBox4 takes the place of cbCycle, which moves down one.
    FOptionBoxes->insertWidget(FOptionBoxes->indexOf(cbCycle), CheckBox4);

    connect(CheckBox5, &QCheckBox::toggled, this, [this] { TemplateChanged(); });
    WatchKeys(ComboBox2);
    // Sets the initial state by hand: the base constructor cannot reach this class's override, and
    // no toggle has happened yet. It must come after CheckBox5 and ComboBox2 are created, as both
    // are used.
    RegExprChanged();
}

TReplaceTextDlg::~TReplaceTextDlg() = default;

void TReplaceTextDlg::showEvent(QShowEvent* Event)
{
    TFindTextDlg::showEvent(Event);
    // Fetched on every show rather than once in the constructor, so the box gets the mapping that
    // the shared resources hold at that moment.
    SetSearchBoxKeyMapping(ComboBox2, GetSyntaxEditsRes()->CtrlKeyMapping());
}

void TReplaceTextDlg::RegExprChanged()
{
    TFindTextDlg::RegExprChanged();
    CheckBox5->setEnabled(CheckBox3->isChecked());
    // Enabling or disabling a check box does not emit toggled, so the colouring has to be
    // refreshed explicitly.
    TemplateChanged();
}

void TReplaceTextDlg::TemplateChanged()
{
    // The tick survives while the option is disabled, so both states are tested. With the tick
    // set, turning expressions off removes the lexer and turning them on again restores it. The
    // replace run likewise applies the template only together with the expression flag.
    const bool templ = CheckBox5->isEnabled() && CheckBox5->isChecked();
    SetSearchBoxLexer(ComboBox2, templ ? GetSyntaxEditsRes()->Lex_SubstituteTempl() : nullptr);
}
