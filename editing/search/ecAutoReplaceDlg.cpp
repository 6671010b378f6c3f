/*
 * Lets the user edit the auto-replace options and word list in a modal window.
 * CustomizeAutoReplace builds the dialog, LoadFrom copies the component's state into the widgets,
 * and ApplyTo copies it back only after OK, so cancelling leaves the component as it was. The list
 * is edited as plain text in a memo, coloured by a small lexer that the constructor creates in
 * code; LoadFrom fits that lexer's first rule to the component's current separator.
 * RegisterAutoReplaceDialog hands the whole sequence to the engine as a callback.
 */
#include "editing/search/ecAutoReplaceDlg.h"

#include "editing/search/ecAutoReplace.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecTabList.h"
#include "engine/ecEditingServices.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_rules.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/AppServices.h"
#include "platform/ButtonRow.h"
#include "platform/Color.h"
#include "platform/Font.h"
#include "engine/ecStrUtils_text.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Creates a style and a token rule under one name and links them. Rules are stored in call order,
// and DelimiterRule depends on that order. With Colored false, Color and Style are ignored and the
// format keeps the font it was created with.
TTokenRule* AddRule(TSyntAnalyzer* Lexer, const QString& Name, const QString& Expression, TColor Color,
                    TFont::TFontStyles Style, bool Colored)
{
    TSyntaxFormat* format = Lexer->Formats()->Add();
    format->SetDisplayName(Name);
    if (Colored) {
        format->Font()->SetColor(Color);
        format->Font()->SetStyle(Style);
    }
    TTokenRule* rule = Lexer->TokenRules()->Add();
    rule->SetDisplayName(Name);
    rule->SetExpression(Expression);
    rule->SetStyle(format);
    return rule;
}

QCheckBox* AddCheckBox(QWidget* Parent, QLayout* Layout, const char* Name, const QString& Caption,
                       const QString& Hint)
{
    auto* box = new QCheckBox(Caption, Parent);
    box->setObjectName(QString::fromLatin1(Name));
    box->setToolTip(Hint);
    Layout->addWidget(box);
    return box;
}

// The separator as the lexer's rule matches it; none for a control character or a blank,
// which are left uncoloured.
QString DelimiterExpression(QChar Separator)
{
    const char16_t code = Separator.unicode();
    // Covers a null QChar (0), tab (9) and space (32); each gives an empty expression.
    if (code <= 32)
        return {};
    // Two digits name only the first 256 characters; beyond them the braced form keeps the
    // rule on the separator itself.
    const QString hex = QString::number(int(code), 16).toUpper().rightJustified(code > 0xFF ? 4 : 2, u'0');
    // The hex form also keeps separators that are regex operators literal: '|' (0x7C) becomes \x7C
    // and is not read as alternation. Above 0xFF the digits are padded to four, so U+0142 gives
    // \x{0142}.
    return code > 0xFF ? QStringLiteral("\\x{") + hex + u'}' : QStringLiteral("\\x") + hex;
}

}  // namespace

TAutoReplDlg::TAutoReplDlg(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("AutoReplDlg"));
    setWindowTitle(QStringLiteral("Ustawienia Auto-Replace"));
    setModal(true);
    resize(620, 420);

    SyntAnalyzer1 = new TSyntAnalyzer(this);
    SyntAnalyzer1->setObjectName(QStringLiteral("SyntAnalyzer1"));
    // Has to be the first rule added, because DelimiterRule() fetches it by index 0. Its
    // expression stays empty until LoadFrom knows the separator.
    AddRule(SyntAnalyzer1, QStringLiteral("Delimiter"), QString(), clMaroon, TFont::fsBold, true);
    // Letters of every script belong to the word: Polish keys are coloured whole.
    AddRule(SyntAnalyzer1, QStringLiteral("WordStr"), QStringLiteral("(?r)^\\w*"), clRed, TFont::fsUnderline, true);
    AddRule(SyntAnalyzer1, QStringLiteral("ReplaceStr"), QStringLiteral(".*$"), clWindowText, {}, false);

    auto* layout = new QVBoxLayout(this);

    auto* headerBox = new QWidget(this);
    headerBox->setObjectName(QStringLiteral("HeaderPanel"));
    auto* headerLayout = new QVBoxLayout(headerBox);
    headerLayout->setContentsMargins(4, 2, 4, 6);
    headerLayout->setSpacing(2);
    Header = new QLabel(QStringLiteral("Ustawienia Auto-Replace"), headerBox);
    Header->setObjectName(QStringLiteral("Header"));
    QFont bold = Header->font();
    bold.setBold(true);
    // Scales the label's own size instead of fixing one: a 10-point font becomes 12 points.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    Header->setFont(bold);
    HeaderComment = new QLabel(QStringLiteral("Konfiguruj mechanizm automatycznej korekty."), headerBox);
    HeaderComment->setObjectName(QStringLiteral("HeaderComment"));
    headerLayout->addWidget(Header);
    headerLayout->addWidget(HeaderComment);
    layout->addWidget(headerBox);

    auto* middle = new QHBoxLayout;
    SyntaxMemo1 = new TSyntaxMemo(this);
    SyntaxMemo1->setObjectName(QStringLiteral("SyntaxMemo1"));
    SyntaxMemo1->TabList()->SetAsString(QStringLiteral("16 18"));
    SyntaxMemo1->SetTabMode(tmTabChar);
    SyntaxMemo1->SetSyntaxAnalyzer(SyntAnalyzer1);
    // Stretch 1 gives the memo the spare width, while the options box added below has no stretch.
    middle->addWidget(SyntaxMemo1, 1);

    GroupBox1 = new QGroupBox(QStringLiteral("Opcje"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* options = new QVBoxLayout(GroupBox1);
    CheckBox1 = AddCheckBox(GroupBox1, options, "CheckBox1", QStringLiteral("&Włączony"),
                            QStringLiteral("Defines whether automatic replace on text change is enabled. "));
    CheckBox2 = AddCheckBox(GroupBox1, options, "CheckBox2", QStringLiteral("&Ignoruj wielkie znaki"),
                            QStringLiteral("Defines whether case is ignored while searching for a Replace in the "
                                           "Itemslist. "));
    CheckBox3 = AddCheckBox(GroupBox1, options, "CheckBox3", QStringLiteral("&Maintain Case"),
                            QStringLiteral("Allows maintain case replaces. "));
    CheckBox4 = AddCheckBox(GroupBox1, options, "CheckBox4", QStringLiteral("C&ase Consistency"),
                            QStringLiteral("Allows case consistency replaces. "));
    CheckBox5 = AddCheckBox(GroupBox1, options, "CheckBox5", QStringLiteral("&Inteligentna zamiana"),
                            QStringLiteral("Also looks up the endings of a word, longest first, when the whole word "
                                           "is not listed. With 'yp' listed as 'ype', typing 'Coyp' gives 'Coype'. "));
    options->addStretch(1);
    middle->addWidget(GroupBox1);
    layout->addLayout(middle, 1);

    // The row receives the addresses of sButton2 and sButton1 and fills them in, so the connects
    // must come after it.
    layout->addLayout(MakeButtonRow(this, TRowEnter::First,
                                    {{&sButton2, QStringLiteral("&OK"), QStringLiteral("sButton2")},
                                     {&sButton1, QStringLiteral("&Anuluj"), QStringLiteral("sButton1")}}));
    connect(sButton2, &QPushButton::clicked, this, &QDialog::accept);
    connect(sButton1, &QPushButton::clicked, this, &QDialog::reject);

    // Centred on the screen rather than on whatever window opened it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The position follows from the size set by resize above: on an available area of 1920 by
        // 1040 at the origin, a 620 by 420 window gets its top left corner at (650, 310).
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    App().RegisterCreateWindow(this);
}

// Qt deletes children in the order they were created, which would destroy SyntAnalyzer1 while
// SyntaxMemo1 still refers to it. Detaching here, before the base destructors run, prevents that.
TAutoReplDlg::~TAutoReplDlg()
{
    // The editor lets go of the lexer before the lexer goes.
    SyntaxMemo1->SetSyntaxAnalyzer(nullptr);
}

// Tied to the constructor's order: a rule inserted ahead of "Delimiter" would have its expression
// overwritten by LoadFrom.
TTokenRule* TAutoReplDlg::DelimiterRule() const { return SyntAnalyzer1->TokenRules()->Items(0); }

// Needs a non-null component, which CustomizeAutoReplace has checked. The entries are joined with
// CR LF between them and none after the last, and ApplyTo splits the text into lines again.
void TAutoReplDlg::LoadFrom(const TSyntAutoReplace* AutoReplace)
{
    CheckBox1->setChecked(AutoReplace->Enabled());
    CheckBox2->setChecked(AutoReplace->IgnoreCase());
    CheckBox3->setChecked(AutoReplace->MaintainCase());
    CheckBox4->setChecked(AutoReplace->CaseConsistancy());
    CheckBox5->setChecked(AutoReplace->SmartReplace());
    DelimiterRule()->SetExpression(DelimiterExpression(AutoReplace->Separator()));
    SyntaxMemo1->SetText(AutoReplace->Items().join(QStringLiteral("\r\n")));
}

// Replaces the whole list instead of merging changes. The separator is not written back, since the
// window only displays it through the colouring.
void TAutoReplDlg::ApplyTo(TSyntAutoReplace* AutoReplace) const
{
    AutoReplace->SetEnabled(CheckBox1->isChecked());
    AutoReplace->SetIgnoreCase(CheckBox2->isChecked());
    AutoReplace->SetMaintainCase(CheckBox3->isChecked());
    AutoReplace->SetCaseConsistancy(CheckBox4->isChecked());
    AutoReplace->SetSmartReplace(CheckBox5->isChecked());
    AutoReplace->SetItems(SplitLines(SyntaxMemo1->Text()));
}

bool CustomizeAutoReplace(TSyntAutoReplace* AutoReplace)
{
    if (!AutoReplace)
        return false;
    TAutoReplDlg dlg;
    dlg.LoadFrom(AutoReplace);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    dlg.ApplyTo(AutoReplace);
    return true;
}

void RegisterAutoReplaceDialog()
{
    // The callback gets a plain QObject. The cast yields null for null or for another class, and
    // the && then answers false without opening the window.
    RegisterCustomizeAutoReplace([](QObject* AutoReplace) {
        auto* component = qobject_cast<TSyntAutoReplace*>(AutoReplace);
        return component && CustomizeAutoReplace(component);
    });
}
