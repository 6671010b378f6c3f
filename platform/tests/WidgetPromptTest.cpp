#include "platform/WidgetPrompt.h"

#include <QApplication>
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
    bool seen = false;

    explicit BoxAnswerer(QMessageBox::StandardButton a) : answer(a) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show && !seen) {
            seen = true;
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            format = label ? label->textFormat() : box->textFormat();
            text = label ? label->text() : box->text();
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
    ASSERT_TRUE(answerer.seen);
    EXPECT_EQ(answerer.format, Qt::PlainText);
    EXPECT_EQ(answerer.text, message);
}
