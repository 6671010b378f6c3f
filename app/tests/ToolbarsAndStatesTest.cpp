// The tool bars as the user sees them: every button's picture, tool tip and action tell the
// same thing.

#include "app/MainWindowServices.h"
#include "app/MenuImages.h"
#include "app/tests/MainMenusRig.h"

#include <QHelpEvent>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include <set>

namespace {

// The main window with the shipped definition files (the HTML and LaTeX toolbars).
struct ToolbarsRig : MainMenusRig {
    void SetUp() override
    {
        UseTemporaryFolders(dir);
        const QString menus = Folders().programFolder + QStringLiteral("data/menu/");
        QDir().mkpath(menus);
        for (const char* name : {"html.xml", "latex.xml"})
            QFile::copy(QStringLiteral(TALDRIX_SOURCE_DATA "/menu/") + QLatin1String(name), menus + QLatin1String(name));
        MainMenusRig::SetUp();
    }
    TfOkno* openText(const QString& name, const QByteArray& text)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        f.close();
        TfOkno* okno = window->OtworzPlik(path);
        if (okno) {
            window->SetActiveDocument(okno);
            window->OdswiezStatusyGlowne();
            window->ActionList->UpdateActions();
        }
        return okno;
    }
    // The tool tip the user gets over the button of `item`.
    QString shownToolTip(QToolBar* bar, QAction* item)
    {
        QWidget* button = bar->widgetForAction(item);
        if (!button)
            return {};
        QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), button->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(button, &help);
        const QString text = QToolTip::text();
        QToolTip::hideText();
        return text;
    }
    // What the button's picture shows, by the picture lists' names; empty for a picture of
    // neither list.
    static QString pictureOf(QAction* item, bool tex)
    {
        const qint64 key = item->icon().cacheKey();
        for (int i = 0; !DefinitionImage(i, tex).isNull(); ++i)
            if (DefinitionImage(i, tex).cacheKey() == key)
                return DefinitionImageName(i, tex);
        return {};
    }
    static QString plain(const QAction* a) { return QString(a->text()).remove(u'&'); }
};

// ---- the buttons ----

using ToolbarButtonsAgree = ToolbarsRig;

TEST_F(ToolbarButtonsAgree, EachHtmlButtonShowsTellsAndWritesTheSameElement)
{
    struct Row {
        const char* caption;
        const char* picture;
        const char* written;  // with "x" selected
    };
    const Row rows[] = {
        {"Pogrubienie", "strong", "<strong>x</strong>"},
        {"Kursywa", "em", "<em>x</em>"},
        {"Akapit", "p", "<p>x</p>"},
        {"Nagłówek", "h", "<h1>x</h1>"},
        {"Odnośnik", "a", "<a href=\"\">x</a>"},
        {"Obrazek", "img", "<img src=\"\" alt=\"x\""},
        {"Lista punktowana", "ul", "<ul>\n  <li>x</li>\n</ul>"},
        {"Lista numerowana", "ol", "<ol>\n  <li>x</li>\n</ol>"},
        {"Tabela", "table", "<table>\n  <tr>\n    <td>x</td>\n  </tr>\n</table>"},
        {"Nowy wiersz", "br", "<br"},
        {"Blok", "div", "<div>x</div>"},
        {"Komentarz", "!--", "<!-- x -->"},
        {"Kod PHP", "?php", "<?php x ?>"},
    };
    // The buttons' commands run in the program.
    MainWindowServices program;
    program.SetWindow(window.get());
    TfOkno* okno = openText(QStringLiteral("strona.php"), "x");
    ASSERT_NE(okno, nullptr);
    QToolBar* bar = window->toolBarHTML;
    ASSERT_FALSE(bar->isHidden());
    std::set<QString> seen;
    for (QAction* item : bar->actions()) {
        if (item->isSeparator() || !item->property("HelpContext").isValid())
            continue;
        const QString caption = plain(item);
        SCOPED_TRACE(qPrintable(caption));
        const Row* row = nullptr;
        for (const Row& r : rows)
            if (caption == QString::fromUtf8(r.caption))
                row = &r;
        ASSERT_NE(row, nullptr) << "a button the table does not know";
        seen.insert(caption);
        ASSERT_TRUE(item->isVisible());
        EXPECT_EQ(shownToolTip(bar, item), caption);
        EXPECT_EQ(pictureOf(item, false), QString::fromUtf8(row->picture));

        okno->Edytor->Core()->SetText(QStringLiteral("x"));
        okno->Edytor->Core()->SelectAll();
        QTest::mouseClick(bar->widgetForAction(item), Qt::LeftButton, {}, QPoint(4, 8));
        EXPECT_TRUE(okno->Edytor->Text().contains(QString::fromUtf8(row->written))) << qPrintable(okno->Edytor->Text());
    }
    EXPECT_EQ(seen.size(), std::size(rows));
}

TEST_F(ToolbarButtonsAgree, EveryButtonOfEveryToolbarHasAPictureAndItsOwnToolTip)
{
    ASSERT_NE(openText(QStringLiteral("strona.php"), "x"), nullptr);
    int buttons = 0;
    for (QToolBar* bar : window->findChildren<QToolBar*>()) {
        const bool tex = bar->property("TeXImages").toBool();
        std::set<QString> tips;
        for (QAction* item : bar->actions()) {
            auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(item));
            if (item->isSeparator() || !button)
                continue;
            const QString caption = plain(item);
            SCOPED_TRACE(qPrintable(bar->windowTitle() + QStringLiteral(": ") + caption));
            ++buttons;
            // A clipboard slot's button shows the slot's digit.
            if (!item->objectName().startsWith(QStringLiteral("SH")))
                EXPECT_FALSE(item->icon().isNull());
            if (item->property("HelpContext").isValid())
                EXPECT_FALSE(pictureOf(item, tex).isEmpty()) << "a picture of the definitions' lists";
            const QString tip = shownToolTip(bar, item);
            EXPECT_FALSE(tip.isEmpty());
            EXPECT_FALSE(tip.contains(QStringLiteral("^^")) || tip.startsWith(u'[')) << qPrintable(tip);
            EXPECT_TRUE(tips.insert(tip).second) << "two buttons of one bar with the tool tip " << qPrintable(tip);
        }
    }
    EXPECT_GT(buttons, 30);
}

}  // namespace
