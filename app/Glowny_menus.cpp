// The main window's menus of editor actions, the main tool bar and the pop-up menu of the
// document area. The menu bar reads Plik, Edycja, Szukaj, Widok, Dokument, Narzędzia,
// Opcje, Okno, Pomoc; every caption comes from the window's Polish table.

#include "app/Glowny.h"
#include "app/GlownyUpdate.h"
#include "app/MenuCaptions.h"
#include "app/PluginManagerAction.h"
#include "app/PluginFormOpener.h"
#include "app/ToolIcons.h"

#include "platform/Action.h"
#include "workspace/TfUstawienia.h"
#include "workspace/WorkspaceHost.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace {

QMenu* NamedMenu(QWidget* Parent, const char* Name)
{
    auto* menu = new QMenu(MenuCaptionOf(QString::fromLatin1(Name)), Parent);
    menu->setObjectName(QString::fromLatin1(Name));
    return menu;
}

}  // namespace

void TfGlowny::CreateMainMenus()
{
    auto add = [this](QMenu* menu, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            if (!name)
                menu->addSeparator();
            else if (TAction* action = EditorAction(QString::fromLatin1(name)))
                menu->addAction(action->Action());
        }
    };

    mnEdycja = NamedMenu(this, "mnEdycja");
    add(mnEdycja, {"ecUndo", "ecRedo", nullptr, "ecCut", "ecCopy", "ecPaste", "ecClear", nullptr, "ecSelectAll", nullptr});
    QMenu* bookmarks = NamedMenu(mnEdycja, "mnZakladki");
    mnEdycja->addMenu(bookmarks);
    QMenu* setBookmark = NamedMenu(bookmarks, "mnUstawZakladke");
    QMenu* gotoBookmark = NamedMenu(bookmarks, "mnSkoczDoZakladki");
    bookmarks->addMenu(setBookmark);
    bookmarks->addMenu(gotoBookmark);
    for (int nr = 0; nr <= 9; ++nr) {
        setBookmark->addAction(EditorAction(QStringLiteral("ecBookmarkToggle%1").arg(nr))->Action());
        gotoBookmark->addAction(EditorAction(QStringLiteral("ecBookmarkGoto%1").arg(nr))->Action());
    }
    mnOznaczanieKodu = NamedMenu(mnEdycja, "mnOznaczanieKodu");
    mnEdycja->addMenu(mnOznaczanieKodu);
    add(mnOznaczanieKodu, {"ecFormattingBold", "ecFormattingItalic", "ecFormattingUnderline", "ecFormattingStrikeout",
                     "ecFormattingReadOnly", "ecFormattingHidden", nullptr, "ecFormattingClearSel",
                     "ecFormattingClearAll"});

    mnSzukaj = NamedMenu(this, "mnSzukaj");
    add(mnSzukaj, {"ecSearch", "ecReplace", nullptr, "ecSearchNext", "ecSearchPrior", "ecSearchAgain", nullptr,
                   "ecIncrementalSearch", "ecFindCurrentWordNext", "ecFindCurrentWordPrior", nullptr, "ecGotoLine"});

    // Widok: the panels come first (added with the settings), then the editor's view.
    add(mnWidok, {nullptr, "ecToggleWordWrap", "ecToggleLineNumbersVisible", "ecToggleNonPrinted",
                  "ecToggleCurrentLine", nullptr});
    mnZwijanie = NamedMenu(mnWidok, "mnZwijanie");
    mnWidok->addMenu(mnZwijanie);
    add(mnZwijanie, {"ecToggleCollapse", "ecFullCollapse", "ecFullExpand"});

    mnNarzedziaGlowne = NamedMenu(this, "mnNarzedziaGlowne");
    add(mnNarzedziaGlowne, {"ecMultiReplaceSelectExecute", "acUstawieniaMultiReplace"});
    CreateCompareMenuItem();

    mnOpcje = NamedMenu(this, "mnOpcje");
    add(mnOpcje, {"ecCustomizeSyntaxHighlighting", "ecCustomizeLexerProperties", "ecCustomizeLexerLib",
                  "ecCustomizeUserStyles", nullptr, "ecCustomizeKeyMapping", "ecCustomizeEditorOptions", nullptr,
                  "ecCustomizeAutoReplace"});
    CreateSettingsAction();
    CreateSettingsWindowsOpeners();
    CreatePluginAction(*this);
    RegisterPluginFormOpener(*this);

    menuBar()->insertMenu(mnWidok->menuAction(), mnEdycja);
    menuBar()->insertMenu(mnWidok->menuAction(), mnSzukaj);
    menuBar()->insertMenu(mnOkno->menuAction(), mnNarzedziaGlowne);
    menuBar()->insertMenu(mnOkno->menuAction(), mnOpcje);
    for (QAction* item : menuBar()->actions())
        if (QMenu* menu = item->menu(); menu && !MenuCaptionOf(menu->objectName()).isEmpty())
            menu->setTitle(MenuCaptionOf(menu->objectName()));

    // Plik: export and printing between saving and closing, the printer's own setup with
    // the rest of printing.
    QAction* close = acZamknij->Action();
    if (TAction* printerSetup = acUstawieniaDrukarki) {
        mnPlik->removeAction(printerSetup->Action());
        for (const char* name : {"ecExportHTML", "ecExportRTF", static_cast<const char*>(nullptr), "ecPrint",
                                 "ecPrintPreview", "ecPageSetup"}) {
            if (name)
                mnPlik->insertAction(close, EditorAction(QString::fromLatin1(name))->Action());
            else
                mnPlik->insertSeparator(close);
        }
        mnPlik->insertAction(close, printerSetup->Action());
        mnPlik->insertSeparator(close);
    }

    CreateToolBarHome();
    CreateGlobalPopup();
    CreateTemplateMenus();
}

void TfGlowny::CreateSettingsAction()
{
    acUstawienia = new TAction(ActionList);
    acUstawienia->setObjectName(QStringLiteral("acUstawienia"));
    acUstawienia->SetCaption(MenuCaptionOf(u"acUstawienia"));
    WorkspaceServices().BindWindowAction(acUstawienia, QStringLiteral("TfUstawienia"));
    WorkspaceServices().RegisterWindowOpener(QStringLiteral("TfUstawienia"), [this](QWidget* owner) {
        TfUstawienia window(owner ? owner : this);
        if (!UpdateServiceSet(*this))
            window.SetUpdateNote(QStringLiteral("Nie ustawiono adresu usługi aktualizacji: program nie sprawdza, "
                                                "czy są dostępne aktualizacje."));
        ExecDialog(window);
    });
    mnOpcje->addSeparator();
    mnOpcje->addAction(acUstawienia->Action());
}

void TfGlowny::CreateToolBarHome()
{
    toolBarHome = new QToolBar(MenuCaptionOf(u"toolBarHome"), this);
    toolBarHome->setObjectName(QStringLiteral("toolBarHome"));
    toolBarHome->setIconSize(QSize(16, 16));
    // The first band of the top area, before the clipboard slots.
    insertToolBar(toolBarSchowki, toolBarHome);

    auto button = [this](QAction* action, const char* icon) {
        action->setIcon(ToolIcon(QString::fromLatin1(icon)));
        toolBarHome->addAction(action);
    };
    auto editor = [&](const char* name, const char* icon) { button(EditorAction(QString::fromLatin1(name))->Action(), icon); };

    button(acNowyDokument->Action(), "new");
    button(acOtworzPlik->Action(), "open");
    // The open button's arrow lists the recent files; the button itself opens the window.
    if (auto* open = qobject_cast<QToolButton*>(toolBarHome->widgetForAction(acOtworzPlik->Action()))) {
        open->setObjectName(QStringLiteral("toolOtworz"));
        open->setMenu(popupOstatnio);
        open->setPopupMode(QToolButton::MenuButtonPopup);
    }
    // Its own item, not the action's: it is enabled only while there is something to save.
    toolZapisz = new QAction(MenuCaptionOf(u"toolZapisz"), toolBarHome);
    toolZapisz->setObjectName(QStringLiteral("toolZapisz"));
    toolZapisz->setEnabled(false);
    connect(toolZapisz, &QAction::triggered, this, [this] { acZapiszPlik->Execute(); });
    button(toolZapisz, "save");
    acZapiszPlik->Action()->setIcon(ToolIcon(QStringLiteral("save")));
    toolBarHome->addSeparator();
    editor("ecCut", "cut");
    editor("ecCopy", "copy");
    editor("ecPaste", "paste");
    toolBarHome->addSeparator();
    editor("ecUndo", "undo");
    editor("ecRedo", "redo");
    toolBarHome->addSeparator();
    editor("ecSearch", "find");
    editor("ecPrint", "print");
}

void TfGlowny::CreateGlobalPopup()
{
    popupGlobal = new QMenu(this);
    popupGlobal->setObjectName(QStringLiteral("popupGlobal"));
    mnNowyGlobal = NamedMenu(popupGlobal, "mnNowyGlobal");
    mnNowyGlobal->addAction(acNowyDokument->Action());
    popupGlobal->addMenu(mnNowyGlobal);
    popupGlobal->addMenu(mnOstatnioGlobal);
    // The way back to the settings once the main menu is switched off.
    if (acUstawienia) {
        popupGlobal->addSeparator();
        popupGlobal->addAction(acUstawienia->Action());
    }
    // The document area asks for it where no document takes the click itself.
    QWidget* area = centralWidget();
    area->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(area, &QWidget::customContextMenuRequested, this,
            [this, area](const QPoint& at) { popupGlobal->popup(area->mapToGlobal(at)); });
    // So do the tool bars and whatever else of the window leaves the click to it.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popupGlobal->popup(mapToGlobal(at)); });
}
