// A plug-in's "showform" entry in the real main window's menus: the form of its definition
// opens modally over the window, its script reaches the main window's names and its own
// controls, "OK" closes it, and it is freed afterwards. A definition without the form
// reports and opens nothing.

#include "app/MainWindowServices.h"
#include "app/PluginFormOpener.h"
#include "app/tests/MainWindowRig.h"
#include "scripting/forms/FormControls.h"
#include "scripting/forms/mRekord.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>

namespace {

// Runs a plug-in's form from a copied definition: SetUp puts plugin.xml into the program's plug-in
// folder and loads the plug-ins, and the tests then open the form by its menu entry, by a command
// text or by calling ShowPluginForm. Each test installs its own dialog runner, which plays the
// user or refuses the dialog and records what came up. The runner it replaced is kept in
// `previous`, and TearDown puts it back.
const QString kPlugin = QStringLiteral(TALDRIX_SOURCE_DIR "/app/tests/data/showform/eksport/plugin.xml");

// Searches depth first, testing an entry's own caption before the items of its submenu. The
// caption must match whole once the & marks are gone; nullptr means that no level has it.
QAction* findItem(const QList<QAction*>& actions, const QString& caption)
{
    for (QAction* a : actions) {
        if (QString(a->text()).remove(u'&') == caption)
            return a;
        if (a->menu())
            if (QAction* found = findItem(a->menu()->actions(), caption))
                return found;
    }
    return nullptr;
}

struct ShowForm : MainWindowRig {
    std::unique_ptr<MainWindowServices> real;
    TfGlowny::DialogRunner previous;
    QString folder;

    void SetUp() override
    {
        MainWindowRig::SetUp();
        real = std::make_unique<MainWindowServices>();
        real->SetWindow(window.get());
        // The trailing slash matters, as the tests append file names directly to this path.
        folder = Folders().programFolder + QStringLiteral("plugins/eksport/");
        ASSERT_TRUE(QDir().mkpath(folder));
        // QFile::copy neither creates folders nor overwrites a file, so the folder is made first
        // and must not hold a plugin.xml yet. Only then can WczytajPlugins find the definition.
        ASSERT_TRUE(QFile::copy(kPlugin, folder + QStringLiteral("plugin.xml")));
        window->WczytajPlugins();
    }
    void TearDown() override
    {
        TfGlowny::SetDialogRunner(previous);
        real.reset();
        MainWindowRig::TearDown();
    }
};

TEST_F(ShowForm, ThePluginsMenuEntryOpensItsFormAndOkClosesIt)
{
    QAction* item = findItem(window->menuBar()->actions(), QStringLiteral("Eksport tabeli"));
    ASSERT_TRUE(item);

    // A QPointer turns null when its object is destroyed, which is how the last check sees that
    // the form was freed.
    QPointer<QDialog> shown;
    bool modal = false;
    QString seen;
    previous = TfGlowny::SetDialogRunner([&](QDialog& dialog) {
        shown = &dialog;
        // The real modal loop runs; "OK" is clicked once the window shows.
        QMetaObject::invokeMethod(
            &dialog,
            [&] {
                auto* form = qobject_cast<TfRekord*>(&dialog);
                modal = dialog.isModal() && dialog.isVisible();
                // Any other dialog is rejected at once, so its modal loop cannot hold up the test.
                if (!form) {
                    dialog.reject();
                    return;
                }
                // Read before the click, while the form and its controls still exist. The three
                // parts are joined with bars and compared as one text after the form is gone.
                seen = form->windowTitle() + u'|' + form->Naglowek->Caption() + u'|' +
                       qobject_cast<TFormControl*>(form->FindComponentByName(QStringLiteral("enazwa")))->Text();
                form->btnOK->Button()->click();
                // If "OK" leaves the form open, it is rejected here so that exec() returns either
                // way.
                if (form->isVisible())
                    form->reject();
            },
            Qt::QueuedConnection);
        // The queued call runs inside this loop. The locals it captured by reference are still
        // alive, because trigger() does not return before the dialog has ended.
        return dialog.exec();
    });
    item->trigger();

    EXPECT_TRUE(modal);
    EXPECT_EQ(seen, QStringLiteral("Eksport tabeli|Eksport|tabela.csv"));
    // Nothing in the test writes BufTemp, so this value has to come from the form's run.
    EXPECT_EQ(window->BufTemp[1], QStringLiteral("tabela.csv|HTML"));
    EXPECT_TRUE(shown.isNull()) << "the window is freed";
}

TEST_F(ShowForm, AnUnknownFormIsReportedAndNothingOpens)
{
    std::vector<QString> titles;
    previous = TfGlowny::SetDialogRunner([&](QDialog& dialog) {
        titles.push_back(dialog.metaObject()->className());
        return int(QDialog::Rejected);
    });
    // The first bracket names the plug-in's definition and the second, empty here, may name
    // another file. The form's name follows the colon.
    App().RunCommand(u'[' + folder + QStringLiteral("plugin.xml][]showform:brak"));
    // A script that does not compile: reported once, the window freed unshown.
    QFile broken(folder + QStringLiteral("zepsuty.xml"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<p><forms><form name=\"x\"><script>unit x; function foncreate: string; begin</script></form></forms></p>");
    broken.close();
    // The second bracket now names the broken file, as form x is defined there and not in
    // plugin.xml.
    App().RunCommand(u'[' + folder + QStringLiteral("plugin.xml][") + broken.fileName() + QStringLiteral("]showform:x"));
    // Two commands give two dialogs, one report each.
    ASSERT_EQ(titles.size(), 2u);
    for (const QString& t : titles)
        EXPECT_NE(t, QStringLiteral("TfRekord"));
    EXPECT_TRUE(window->findChildren<TfRekord*>().isEmpty());
}

TEST_F(ShowForm, AFormOpeningItselfAgainStopsAtALimit)
{
    int forms = 0;
    int deepest = 0;
    QStringList others;
    previous = TfGlowny::SetDialogRunner([&](QDialog& dialog) {
        if (!qobject_cast<TfRekord*>(&dialog)) {
            others << dialog.metaObject()->className();
            return int(QDialog::Rejected);
        }
        // `forms` is the number of forms open at this moment: it goes up before the nested call
        // and down after it, so `deepest` keeps the greatest nesting.
        deepest = std::max(deepest, ++forms);
        ShowPluginForm(*window, folder + QStringLiteral("plugin.xml"), QString(), QStringLiteral("eksport"));
        --forms;
        return int(QDialog::Rejected);
    });
    ShowPluginForm(*window, folder + QStringLiteral("plugin.xml"), QString(), QStringLiteral("eksport"));
    // The eighth form asks for a ninth and gets a single dialog of another class instead. Then the
    // eight calls unwind one by one, so `others` holds just that one entry.
    EXPECT_EQ(deepest, 8);
    EXPECT_EQ(others.size(), 1);
    EXPECT_TRUE(window->findChildren<TfRekord*>().isEmpty());
}

}  // namespace
