/*
 * Builds the dialog's widgets in code and wires both buttons, and Enter in the password field, to
 * two handlers. Each handler writes FTag first and then closes the dialog through accept() or
 * reject(), so the opener reads the answer with Tag() and the typed values from the public edit
 * fields. The reason for the prompt goes in through SetComment().
 */
#include "remote/mHaslo.h"

#include "platform/AppServices.h"
#include "platform/ButtonRow.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfHaslo::TfHaslo(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fHaslo"));
    setWindowTitle(QStringLiteral("Hasło"));

    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("Naglowek"));
    // Without auto-fill the Base background role set next would not be painted.
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Base);
    header->setFrameShape(QFrame::StyledPanel);
    lTytul = new QLabel(QStringLiteral("Problem z logowaniem"), header);
    lTytul->setObjectName(QStringLiteral("lTytul"));
    QFont bold = lTytul->font();
    bold.setBold(true);
    lTytul->setFont(bold);
    // The server's reply comes from outside: never read as mark-up.
    lKomentarz = new QLabel(header);
    lKomentarz->setObjectName(QStringLiteral("lKomentarz"));
    lKomentarz->setTextFormat(Qt::PlainText);
    lKomentarz->setWordWrap(true);
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->addWidget(lTytul);
    headerLayout->addWidget(lKomentarz);

    eNazwa = new QLineEdit(this);
    eNazwa->setObjectName(QStringLiteral("eNazwa"));
    eHaslo = new QLineEdit(this);
    eHaslo->setObjectName(QStringLiteral("eHaslo"));
    eHaslo->setEchoMode(QLineEdit::Password);
    auto* lNazwa = new QLabel(QStringLiteral("&Nazwa użytkownika:"), this);
    // The & shortcut of a label works only through its buddy: Alt+N goes to eNazwa and Alt+H to
    // eHaslo.
    lNazwa->setBuddy(eNazwa);
    auto* lHaslo = new QLabel(QStringLiteral("&Hasło:"), this);
    lHaslo->setBuddy(eHaslo);
    auto* fields = new QGridLayout;
    fields->addWidget(lNazwa, 0, 0);
    fields->addWidget(eNazwa, 0, 1);
    fields->addWidget(lHaslo, 1, 0);
    fields->addWidget(eHaslo, 1, 1);

    // Fills btnAnuluj and btnLogin, which are null until this call, so the connects must come
    // after it.
    QHBoxLayout* buttons = MakeButtonRow(this, TRowEnter::None,
                                         {{&btnAnuluj, QStringLiteral("&Anuluj"), QStringLiteral("btnAnuluj")},
                                          {&btnLogin, QStringLiteral("&Loguj"), QStringLiteral("btnLogin")}});
    connect(btnLogin, &QPushButton::clicked, this, &TfHaslo::btnLoginClick);
    connect(btnAnuluj, &QPushButton::clicked, this, &TfHaslo::btnAnulujClick);
    // Enter in the password acts as "Loguj".
    connect(eHaslo, &QLineEdit::returnPressed, this, &TfHaslo::btnLoginClick);

    auto* layout = new QVBoxLayout(this);
    // No margin at the top and sides, so the header reaches the window's edges; the body below
    // sets its own.
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(header);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 6, 12, 0);
    body->addLayout(fields);
    body->addSpacing(6);
    body->addLayout(buttons);
    layout->addLayout(body);

    setMinimumWidth(380);
    // Ties the window to its size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    App().RegisterCreateWindow(this);
}

void TfHaslo::SetComment(const QString& text) { lKomentarz->setText(text); }

void TfHaslo::FormKeyDown(QKeyEvent* event) { App().DefaultFormKeyDown(this, event); }

void TfHaslo::btnLoginClick()
{
    // Set before accept(), which emits its signals at once: a slot on them may already read Tag().
    FTag = 1;
    accept();
}

void TfHaslo::btnAnulujClick()
{
    FTag = 0;
    reject();
}
