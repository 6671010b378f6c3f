// A line of text inside a narrow layout: cut with "…", whole in its tool tip, never
// widening what holds it, never read as mark-up.

#include "platform/ElidedLabel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

// Sends the help event straight to the label, so the test needs no hovering or delay. The tip is
// read as rich text and turned back into plain text: an escaped "&lt;b&gt;" comes back as "<b>",
// while a tag taken as mark-up would vanish and fail the comparison. No visible tip gives a null
// string.
QString ToolTipOf(ElidedLabel& label)
{
    // The application has one tool tip for all widgets, so a tip from an earlier label is
    // dismissed before this one is asked.
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), label.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&label, &help);
    return QToolTip::isVisible() ? QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText().trimmed() : QString();
}

TEST(ElidedLabel, CutTextsShowWholeInTheToolTipAndNeverWidenTheWindow)
{
    const QString longText = QStringLiteral(" Katalog: /home/jan/www/sklep/<b>zamówienia</b>/2026/grudzień/faktury/korekty");
    const struct {
        QString text;
        bool cut;
    } cases[] = {{QStringLiteral(" Katalog: /"), false}, {longText, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* label = new ElidedLabel(c.text, &window);
        layout->addWidget(label);
        window.resize(200, 40);
        window.show();
        // The cut depends on the width the label gets from the layout, so pending events run
        // before ShownText is read.
        QApplication::processEvents();
        EXPECT_LE(window.minimumSizeHint().width(), 40) << "the text does not set the window's least width";
        EXPECT_EQ(label->text(), c.text);
        const QString shown = label->ShownText();
        EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width());
        EXPECT_EQ(shown != c.text, c.cut);
        if (c.cut)
            EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
        EXPECT_EQ(ToolTipOf(*label), c.cut ? c.text.trimmed() : QString()) << "mark-up in the text is shown as written";
    }
}

}  // namespace
