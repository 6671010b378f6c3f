/*
 * Runs WidgetUserPrompt::Ask against real message boxes and checks both the returned value and
 * what the box showed. Each test creates a BoxAnswerer before it calls Ask, because Ask comes back
 * only once the posted click has closed the box. What the box showed is copied while it is being
 * shown, so the tests can compare it after the box has gone.
 */
#include "platform/WidgetPrompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMap>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Answers the next message box when it is shown, with a posted click, and records what it
// showed: the real modal loop runs, nobody waits for a user.
class BoxAnswerer : public QObject {
public:
    QMessageBox::StandardButton answer;
    Qt::TextFormat format = Qt::AutoText;
    QString text;
    QString title;
    QMap<QMessageBox::StandardButton, QString> buttons;  // every button shown, with its text
    bool seen = false;

    // The box is created inside Ask, out of the test's reach, so the filter sits on the
    // application, which sees the events of every widget.
    explicit BoxAnswerer(QMessageBox::StandardButton a) : answer(a) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        // Only the first box shown is recorded and answered; seen is not reset, so each question
        // needs its own answerer.
        if (box && event->type() == QEvent::Show && !seen) {
            seen = true;
            // qt_msgbox_label is the name Qt gives the label that holds the text, so its format is
            // the one really drawn. The box's own properties stand in if there is no such label.
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            format = label ? label->textFormat() : box->textFormat();
            text = label ? label->text() : box->text();
            title = box->windowTitle();
            for (QAbstractButton* b : box->buttons())
                buttons.insert(box->standardButton(b), b->text());
            // The click is queued because the Show event comes before the box's loop is waiting
            // for an answer. With box as the context, the call is dropped if the box is destroyed
            // first. The answer must be one of the buttons the question offers, as button() gives
            // null for others.
            QMetaObject::invokeMethod(
                box, [box, a = answer] { box->button(a)->click(); }, Qt::QueuedConnection);
        }
        return false;
    }
};

}  // namespace

TEST(WidgetPrompt, QuestionShowsItsTextPlainAndAnswers)
{
    const QString message = QStringLiteral("Zapisać <b>plik</b> <a&b>.txt?");
    BoxAnswerer answerer(QMessageBox::No);
    WidgetUserPrompt prompt;
    EXPECT_EQ(prompt.Ask(message, mtConfirmation, mbYes | mbNo), mrNo);
    // Without a box the recorded values would be mere defaults, so the comparisons below stop
    // here.
    ASSERT_TRUE(answerer.seen);
    EXPECT_EQ(answerer.format, Qt::PlainText);
    EXPECT_EQ(answerer.text, message);
}

TEST(WidgetPrompt, ConfirmationReadsPotwierdzenieWithTakAndNie)
{
    BoxAnswerer answerer(QMessageBox::Yes);
    WidgetUserPrompt prompt;
    EXPECT_EQ(prompt.Ask(QStringLiteral("Usunąć?"), mtConfirmation, mbYes | mbNo), mrYes);
    EXPECT_EQ(answerer.title, QStringLiteral("Potwierdzenie"));
    const QMap<QMessageBox::StandardButton, QString> expected{{QMessageBox::Yes, QStringLiteral("Tak")},
                                                              {QMessageBox::No, QStringLiteral("Nie")}};
    // Whole maps are compared, so a surplus or missing button fails as well as a wrong caption.
    EXPECT_EQ(answerer.buttons, expected);
}

// The upload question's four buttons: "Tak dla wszystkich" answers as All.
TEST(WidgetPrompt, YesToAllButtonReadsTakDlaWszystkich)
{
    BoxAnswerer answerer(QMessageBox::YesToAll);
    WidgetUserPrompt prompt;
    EXPECT_EQ(prompt.Ask(QStringLiteral("Zastąpić?"), mtConfirmation, mbYes | mbYesToAll | mbNo | mbCancel), mrAll);
    const QMap<QMessageBox::StandardButton, QString> expected{
        {QMessageBox::Yes, QStringLiteral("Tak")},
        {QMessageBox::YesToAll, QStringLiteral("Tak dla wszystkich")},
        {QMessageBox::No, QStringLiteral("Nie")},
        {QMessageBox::Cancel, QStringLiteral("Anuluj")}};
    EXPECT_EQ(answerer.buttons, expected);
}

// Each kind of question under its Polish title, every button at once under the table's
// words without accelerators, and "Wszystkie" answering as All.
TEST(WidgetPrompt, EveryTitleAndButtonComesFromTheTable)
{
    const struct {
        TMsgDlgType type;
        const char16_t* title;
    } kinds[] = {{mtWarning, u"Ostrzeżenie"},
                 {mtError, u"Błąd"},
                 {mtInformation, u"Informacja"},
                 {mtConfirmation, u"Potwierdzenie"}};
    const QMap<QMessageBox::StandardButton, QString> all{
        {QMessageBox::Yes, QStringLiteral("Tak")},          {QMessageBox::No, QStringLiteral("Nie")},
        {QMessageBox::Ok, QStringLiteral("OK")},            {QMessageBox::Cancel, QStringLiteral("Anuluj")},
        {QMessageBox::YesToAll, QStringLiteral("Wszystkie")}};
    WidgetUserPrompt prompt;
    for (const auto& kind : kinds) {
        SCOPED_TRACE(QString::fromUtf16(kind.title).toStdString());
        BoxAnswerer answerer(QMessageBox::YesToAll);
        // mbAll is expected on the same Qt button as mbYesToAll above, YesToAll, but with the
        // caption "Wszystkie".
        EXPECT_EQ(prompt.Ask(QStringLiteral("?"), kind.type, mbYes | mbNo | mbOK | mbCancel | mbAll), mrAll);
        EXPECT_EQ(answerer.title, QString::fromUtf16(kind.title));
        EXPECT_EQ(answerer.buttons, all);
    }
}
