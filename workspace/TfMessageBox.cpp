#include "workspace/TfMessageBox.h"

#include "platform/AppServices.h"
#include "platform/ClipboardService.h"
#include "platform/ExceptionReport.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QTimer>
#include <QtMath>

namespace {

constexpr int kWidth = 531;
constexpr int kInitialHeight = 125;
// Room the window keeps beside the text: heading above, buttons below.
constexpr int kChrome = 130;
constexpr int kTextLeft = 70;
constexpr int kTextTop = 42;
constexpr int kButtonPanel = 48;
constexpr int kCheckBoxRow = 26;
constexpr int kMargin = 10;

QPushButton* makeButton(const QString& caption, QWidget* parent, const char* name)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Enter always means Tak, else OK, whichever button has the focus: no button may take
    // it for itself.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// The message label, sized by the box from one measurement of the text. Its own size
// hints would lay a long text out anew (the minimum one at a width of a few letters)
// each time the scroll area looks at it.
class MessageLabel : public QLabel {
public:
    QSize sizeHint() const override { return size(); }
    QSize minimumSizeHint() const override { return size(); }
};

}  // namespace

TfMessageBox::TfMessageBox(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fMessageBox"));
    setWindowTitle(QStringLiteral("Uwaga!"));
    setModal(true);

    ImageIkon2 = new QLabel(this);
    ImageIkon2->setObjectName(QStringLiteral("ImageIkon2"));
    ImageIkon2->setGeometry(kMargin, kMargin, 48, 48);
    ImageIkon2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));

    lTytul = new QLabel(this);
    lTytul->setObjectName(QStringLiteral("lTytul"));
    // The heading is the caller's title, never mark-up.
    lTytul->setTextFormat(Qt::PlainText);
    QFont headingFont = lTytul->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() + 3);
    lTytul->setFont(headingFont);

    SC = new QScrollArea(this);
    SC->setObjectName(QStringLiteral("SC"));
    SC->setFrameShape(QFrame::NoFrame);
    SC->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The label is sized once from a measurement of its own: asked by the scroll area, it
    // would lay a long text out again for every size hint.
    SC->setWidgetResizable(false);
    SC->setFocusPolicy(Qt::NoFocus);
    lOpis = new MessageLabel;
    lOpis->setObjectName(QStringLiteral("lOpis"));
    lOpis->setTextFormat(Qt::RichText);
    lOpis->setWordWrap(true);
    lOpis->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Links in a message are shown, not followed: the text may come from a document.
    lOpis->setOpenExternalLinks(false);
    lOpis->setTextInteractionFlags(Qt::NoTextInteraction);
    lOpis->setFixedSize(kWidth - kTextLeft - kMargin, 0);
    SC->setWidget(lOpis);

    cbNoShow = new QCheckBox(QStringLiteral("Nie pokazuj więcej tego komunikatu"), this);
    cbNoShow->setObjectName(QStringLiteral("cbNoShow"));
    cbNoShow->hide();

    btnAnuluj = makeButton(QStringLiteral("&Anuluj [ESC]"), this, "btnAnuluj");
    btnOK = makeButton(QStringLiteral("&OK [ENTER]"), this, "btnOK");
    btnTak = makeButton(QStringLiteral("&Tak [ENTER]"), this, "btnTak");
    btnNie = makeButton(QStringLiteral("&Nie [ESC]"), this, "btnNie");
    connect(btnAnuluj, &QPushButton::clicked, this, [this] { Press(btnAnuluj, mrCancel); });
    connect(btnOK, &QPushButton::clicked, this, [this] { Press(btnOK, mrOk); });
    connect(btnTak, &QPushButton::clicked, this, [this] { Press(btnTak, mrYes); });
    connect(btnNie, &QPushButton::clicked, this, [this] { Press(btnNie, mrNo); });

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setSingleShot(true);
    Timer->setInterval(1);
    connect(Timer, &QTimer::timeout, this, &TfMessageBox::TimerTimer);

    UstawIkone(MB_OK);
    setFixedSize(kWidth, kInitialHeight);
}

void TfMessageBox::UstawTeksty(const QString& A, const QString& B, const QString& C, bool HTML, bool ShowKom)
{
    const QString caption = B == QStringLiteral("Uwaga") ? QStringLiteral("Uwaga!") : B;
    // Without mark-up the text is shown exactly as written, ampersands included.
    QString text = HTML ? A : A.toHtmlEscaped();
    cbNoShow->setVisible(ShowKom);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("<BR />"));
    text.replace(QLatin1Char('\n'), QStringLiteral("<BR />"));
    text.replace(QLatin1Char('\r'), QStringLiteral("<BR />"));
    lOpis->setText(text + QStringLiteral("<BR><BR>"));
    lTytul->setText(C);
    setWindowTitle(caption);

    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const int fullWidth = kWidth - kTextLeft - kMargin;
    QTextDocument document;
    document.setDefaultFont(lOpis->font());
    document.setDocumentMargin(0);
    document.setHtml(lOpis->text());
    int textHeight = TextHeight(document, fullWidth);
    const int most = s ? s->geometry().height() - 100 : textHeight + kChrome;
    setFixedSize(kWidth, std::max(kInitialHeight, std::min(textHeight + kChrome, most)));
    Arrange();
    // A text taller than its area shares the width with the scroll bar.
    int textWidth = fullWidth;
    if (textHeight > SC->height()) {
        textWidth -= SC->verticalScrollBar()->sizeHint().width();
        textHeight = TextHeight(document, textWidth);
    }
    lOpis->setFixedSize(textWidth, textHeight);
}

void TfMessageBox::UstawIkone(int Ikony)
{
    for (QPushButton* b : {btnAnuluj, btnOK, btnTak, btnNie})
        b->hide();
    btnNie->setText(QStringLiteral("&Nie [ESC]"));
    if ((Ikony & 3) == 3) {
        // Escape belongs to Anuluj here, so Nie loses the key from its caption.
        btnTak->show();
        btnNie->setText(QStringLiteral("&Nie"));
        btnNie->show();
        btnAnuluj->show();
    } else if (Ikony & 1) {
        btnOK->show();
        btnAnuluj->show();
    } else if (Ikony & 4) {
        btnTak->show();
        btnNie->show();
    } else {
        btnOK->show();
    }
    ArrangeButtons();
}

bool TfMessageBox::NoShow() const { return cbNoShow->isChecked(); }

QString TfMessageBox::PlainText() const
{
    QTextDocument document;
    document.setHtml(lOpis->text());
    QString text = document.toPlainText();
    // The two blank lines the box puts under every message are not part of it.
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

void TfMessageBox::TimerTimer()
{
    lOpis->update();
    SC->verticalScrollBar()->setValue(0);
    if (QPushButton* b = FirstShown({btnOK, btnTak}))
        b->setFocus();
}

void TfMessageBox::reject()
{
    if (FButtonClicked)
        QDialog::reject();
}

void TfMessageBox::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    QPushButton* target = nullptr;
    if (event->key() == Qt::Key_Escape)
        target = FirstShown({btnAnuluj, btnNie, btnTak, btnOK});
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        target = FirstShown({btnTak, btnOK});
    else if (event->key() == Qt::Key_C && mods == Qt::ControlModifier) {
        event->accept();
        // An event handler is no place for an error to leave by: a refused clipboard is told.
        try {
            Clipboard().WriteText(PlainText());
        } catch (const Exception& e) {
            ShowException(e);
            return;
        }
        QApplication::beep();
        return;
    } else {
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
    if (target)
        target->click();
}

void TfMessageBox::closeEvent(QCloseEvent* event)
{
    if (FButtonClicked)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void TfMessageBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FButtonClicked = false;
    Timer->start();
}

void TfMessageBox::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Arrange();
}

void TfMessageBox::Press(QPushButton*, int answer)
{
    FAnswer = answer;
    FButtonClicked = true;
    done(answer);
}

void TfMessageBox::ArrangeButtons()
{
    // Right-aligned from the window's right edge: Anuluj, Nie, Tak, OK, each 10 pixels
    // left of the one before.
    int right = width() - kMargin;
    const int top = height() - kButtonPanel + (kButtonPanel - 30) / 2;
    for (QPushButton* b : {btnAnuluj, btnNie, btnTak, btnOK}) {
        if (b->isHidden())
            continue;
        const int w = std::max(b->sizeHint().width(), 100);
        b->setGeometry(right - w, top, w, 30);
        right -= w + kMargin;
    }
}

void TfMessageBox::Arrange()
{
    const int textWidth = width() - kTextLeft - kMargin;
    lTytul->setGeometry(kTextLeft, kMargin, textWidth, kTextTop - kMargin - 2);
    const int checkBox = cbNoShow->isHidden() ? 0 : kCheckBoxRow;
    const int textBottom = height() - kButtonPanel - checkBox;
    SC->setGeometry(kTextLeft, kTextTop, textWidth, std::max(0, textBottom - kTextTop));
    cbNoShow->setGeometry(kTextLeft, textBottom + 2, textWidth, kCheckBoxRow - 4);
    ArrangeButtons();
}

int TfMessageBox::TextHeight(QTextDocument& Document, int Width)
{
    Document.setTextWidth(Width);
    return qCeil(Document.size().height());
}

QPushButton* TfMessageBox::FirstShown(std::initializer_list<QPushButton*> order) const
{
    for (QPushButton* b : order)
        if (!b->isHidden())
            return b;
    return nullptr;
}
