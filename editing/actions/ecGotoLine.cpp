/*
 * Asks the user for a position written as "line" or "line:column" and writes it back into the
 * caller's variables. ExecuteGotoLineDlg sets the limit and the starting text, runs the dialog
 * modally and, after OK, splits the text at the colon. Key presses pass through eventFilter and,
 * for the combo box, ComboKeyPress before the control sees them. The OK button and Enter both end
 * in done, which lets the dialog close as accepted only once CheckPosition has passed. Confirmed
 * texts live in one static list, which showEvent reads each time the dialog is shown.
 */
#include "editing/actions/ecGotoLine.h"
#include "editing/actions/DialogParts.h"

#include "platform/AppServices.h"
#include "platform/ButtonRow.h"
#include "platform/UserPrompt.h"

#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

constexpr int kHistorySize = 20;

// The whole text as a decimal 32-bit number.
std::optional<int> ReadNumber(const QString& text)
{
    // Blanks around the number are trimmed, so both halves of "12 : 5" can be read. An empty text,
    // a stray letter or a value above 2147483647 leaves ok false and gives nullopt.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Codes below 32 pass because keys such as Backspace deliver a control character as their text;
// refusing them would stop the user from erasing.
bool IsTypeable(QChar c) { return c.unicode() < 32 || c == u' ' || c == u':' || (c >= u'0' && c <= u'9'); }

}  // namespace

QStringList& GotoLineHistory()
{
    static QStringList history;
    return history;
}

TecGotoLineDlg::TecGotoLineDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ecGotoLineDlg"));
    setWindowTitle(QStringLiteral("Skocz do linii"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(314, 141);

    Naglowek = MakeDialogHeader(this, QStringLiteral("Skocz do linii"), QStringLiteral("Skocz do wybranego wiersza i kolumny."));

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::StyledPanel);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Label1 = new QLabel(QStringLiteral("&Wprowadź pozycję:"), Bevel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Combo = new QComboBox(Bevel1);
    Combo->setObjectName(QStringLiteral("Combo"));
    Combo->setEditable(true);
    // The list is the history; what is typed joins it only when confirmed.
    Combo->setInsertPolicy(QComboBox::NoInsert);
    Combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Label1->setBuddy(Combo);
    auto* fields = new QHBoxLayout(Bevel1);
    fields->setContentsMargins(10, 6, 10, 6);
    fields->addWidget(Label1);
    fields->addWidget(Combo, 1);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    MakeButtonRow(panel, TRowEnter::First,
                  {{&sButton2, QStringLiteral("&OK"), QStringLiteral("sButton2")},
                   {&sButton1, QStringLiteral("&Anuluj"), QStringLiteral("sButton1")}},
                  panel);
    connect(sButton2, &QPushButton::clicked, this, &QDialog::accept);
    connect(sButton1, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(6);
    layout->addWidget(Naglowek);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    layout->addWidget(rule);
    auto* middle = new QVBoxLayout;
    middle->setContentsMargins(8, 0, 8, 0);
    middle->setSpacing(6);
    middle->addWidget(Bevel1);
    middle->addWidget(panel);
    layout->addLayout(middle);
    layout->addStretch(1);

    // Every key passes the program's own handling of dialog keys first. Keys reach the
    // controls that take the focus (the box's edit hands its focus to the box); watching
    // only those sees each key once, not again as it travels on to their parents.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus && !w->focusProxy())
            w->installEventFilter(this);
    App().RegisterCreateWindow(this);
}

TecGotoLineDlg::~TecGotoLineDlg() = default;

void TecGotoLineDlg::showEvent(QShowEvent* event)
{
    // Keep the text handed in: rebuilding the list would replace it with an entry.
    const QString text = Combo->currentText();
    Combo->clear();
    const QStringList& history = GotoLineHistory();
    // Walks the history backwards, so the latest position comes first in the drop-down.
    for (auto it = history.crbegin(); it != history.crend(); ++it)
        Combo->addItem(*it);
    // Adding to an empty box makes the first entry current. Taking that selection off also empties
    // the edit, so the text has to be put back after this call.
    Combo->setCurrentIndex(-1);
    Combo->setEditText(text);
    Combo->lineEdit()->selectAll();
    Combo->setFocus();

    CenterOnScreen(this);
    QDialog::showEvent(event);
}

bool TecGotoLineDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        App().DefaultFormKeyDown(this, key);
        if (!isVisible())
            return true;  // the key closed the dialog
        if (watched == Combo)
            return ComboKeyPress(key);
    }
    return QDialog::eventFilter(watched, event);
}

bool TecGotoLineDlg::ComboKeyPress(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        sButton2->click();
        return true;
    case Qt::Key_Escape:
        sButton1->click();
        return true;
    default:
        break;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (mods & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier))
        return false;
    const QString text = event->text();
    // Arrows and other keys without text give an empty string, for which all_of is true, so they
    // still reach the box. A single refused character drops the whole key press.
    return !std::all_of(text.begin(), text.end(), IsTypeable);
}

bool TecGotoLineDlg::CheckPosition()
{
    QString text = Combo->currentText();
    // With "12:5" the colon is at 2: "5" is tested as the column and the text is cut to "12" for
    // the line test. "12:" is refused, since a colon must be followed by a number.
    const qsizetype colon = text.indexOf(u':');
    if (colon >= 0) {
        if (!ReadNumber(text.mid(colon + 1))) {
            MessageDlg(QStringLiteral("Nieprawidłowy numer kolumny."), mtError, mbOK);
            return false;
        }
        text.truncate(colon);
    }
    const std::optional<int> line = ReadNumber(text);
    if (!line) {
        MessageDlg(QStringLiteral("To nie jest poprawna liczba."), mtError, mbOK);
        return false;
    }
    // The upper limit is inclusive. With FMax left at 0 no line could pass, so it must be set
    // before the dialog runs.
    if (*line < 1 || *line > FMax) {
        MessageDlg(QStringLiteral("Numer linii musi być z przedziału od 1 do %1").arg(FMax), mtError, mbOK);
        return false;
    }
    return true;
}

void TecGotoLineDlg::done(int result)
{
    // accept ends up here too, so returning without the base call keeps the dialog running. Cancel
    // skips the check, whatever the text is.
    if (result == QDialog::Accepted && !CheckPosition()) {
        Combo->setFocus();
        return;
    }
    QDialog::done(result);
}

bool ExecuteGotoLineDlg(int& Line, int& Col, int MaxLine)
{
    TecGotoLineDlg dlg;
    dlg.FMax = MaxLine;
    dlg.Combo->setEditText(QStringLiteral("%1:%2").arg(Line).arg(Col));
    if (dlg.exec() != QDialog::Accepted)
        return false;

    QString text = dlg.Combo->currentText();
    QStringList& history = GotoLineHistory();
    // Taking out an equal entry before appending moves a repeated position to the newest end
    // instead of listing it twice. The text is stored whole, before the column is cut off below.
    history.removeIf([&](const QString& entry) { return entry.compare(text, Qt::CaseInsensitive) == 0; });
    history.append(text);
    while (history.size() > kHistorySize)
        history.removeFirst();

    const qsizetype colon = text.indexOf(u':');
    if (colon >= 0) {
        // CheckPosition has already accepted this same text, so the number is there to read.
        // Without a colon Col keeps the value the caller passed in.
        Col = ReadNumber(text.mid(colon + 1)).value_or(Col);
        text.truncate(colon);
    }
    Line = ReadNumber(text).value_or(Line);
    return true;
}
