// The fixed programs of the Tools menu and the documentation links of the Help menu.

#include "app/Glowny.h"
#include "app/menus/HelpLinks.h"

#include "document/run/PathMacros.h"
#include "platform/AppFolders.h"
#include "platform/AppServices.h"
#include "storage/LumFMUtilsOpen.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Fills in only the program and data folders, read anew on each call, so menu entries can keep
// their links unexpanded and still follow the current folders.
QString expandLink(const QString& link)
{
    PathMacroValues macros;
    macros.programFolder = Folders().programFolder;
    macros.dataFolder = Folders().dataFolder;
    return ExpandMacrosOnce(link, macros);
}

}  // namespace

// Appends the two programs to the Tools menu and puts the documentation links at the top of the
// Help menu. Nothing here removes earlier entries, so a second call would add them all again.
void TfGlowny::CreateToolsAndHelpItems()
{
    mnNarzedziaGlowne->addSeparator();
    const std::pair<const char*, const char*> tools[] = {{"mnUruchomWierszPolecen", "Wiersz poleceń"},
                                                         {"mnKalkulator", "Kalkulator"}};
    // The number ties an entry to its branch in UruchomNarzedziaClick: the command line gets 1,
    // the calculator 2. Reordering the table without changing that method would swap what the
    // entries start.
    int tag = 1;
    for (const auto& [name, caption] : tools) {
        QAction* item = mnNarzedziaGlowne->addAction(QString::fromUtf8(caption));
        item->setObjectName(QString::fromLatin1(name));
        item->setData(tag++);
        connect(item, &QAction::triggered, this, [this, item] { UruchomNarzedziaClick(item); });
    }

    // Every insertion goes before this same action, which keeps the links in table order above the
    // items already there. In an empty menu it is null, and Qt then appends instead.
    QAction* before = mnPomoc->actions().value(0);
    for (const HelpMenuLink& link : HelpMenuLinks()) {
        if (!link.caption) {
            mnPomoc->insertSeparator(before);
            continue;
        }
        auto* item = new QAction(QString::fromUtf8(link.caption), mnPomoc);
        // The tooltip is the entry's only store of its link, macros unexpanded; UpdateHelpLinks
        // and RunWWW read it back, so a friendlier tooltip text would break both.
        item->setToolTip(QString::fromUtf8(link.link));
        connect(item, &QAction::triggered, this, [this, item] { RunWWW(item); });
        mnPomoc->insertAction(before, item);
        FHelpLinks << item;
    }
    mnPomoc->insertSeparator(before);
    // Files can come and go while the program runs, so visibility is worked out again before each
    // opening.
    connect(mnPomoc, &QMenu::aboutToShow, this, [this] { UpdateHelpLinks(); });
    UpdateHelpLinks();
}

void TfGlowny::UpdateHelpLinks()
{
    for (QAction* item : std::as_const(FHelpLinks)) {
        const HelpLink link = ParseHelpLink(expandLink(item->toolTip()));
        // A page shown inside the program needs both an opener and an existing file. A target with
        // "://" matches neither branch and keeps its visibility, as no file can be checked for it.
        if (link.inside)
            item->setVisible(bool(FHelpPageOpener) && QFileInfo::exists(link.target));
        else if (!link.target.contains(QStringLiteral("://")))
            // A manual not installed with the program has nothing to open.
            item->setVisible(QFileInfo::exists(link.target));
    }
}

void TfGlowny::RegisterHelpPageOpener(HelpPageOpener Opener)
{
    FHelpPageOpener = std::move(Opener);
    // Links hidden for want of an opener appear at once; passing an empty opener hides them again.
    UpdateHelpLinks();
}

void TfGlowny::RunWWW(QObject* Sender)
{
    auto* item = qobject_cast<QAction*>(Sender);
    const QString hint = item ? item->toolTip() : QString();
    if (hint.isEmpty())
        return;
    const HelpLink link = ParseHelpLink(expandLink(hint));
    if (link.inside) {
        if (FHelpPageOpener)
            FHelpPageOpener(link.target, link.page);
        // Returns even without an opener, so an inside page is never handed to the desktop.
        return;
    }
    // Only addresses and files the desktop may open safely: never a program.
    const QUrl url = OpenableUrl(link.target);
    if (!url.isValid())
        return;
    OpenAddress(url);
}

void TfGlowny::UruchomNarzedziaClick(QObject* Sender)
{
    auto* item = qobject_cast<QAction*>(Sender);
    // Without an action the tag is -1, which matches no branch, and nothing starts.
    const int tag = item ? item->data().toInt() : -1;
    // Drops the result of the start, so it suits only the calculator; the terminal search needs
    // the result to go on to the next candidate.
    const auto start = [this](const QString& program, const QString& folder) {
        if (StartProgram)
            StartProgram(program, folder);
        else
            QProcess::startDetached(program, {}, folder);
    };
    const auto find = [this](const QString& name) {
        return FindProgram ? FindProgram(name) : QStandardPaths::findExecutable(name);
    };
    if (tag == 1) {
        // The desktop's own terminal first, then the common ones; each opens in the console's
        // folder. A desktop without any still gets a command line: the program's console.
        for (const char* name : {"x-terminal-emulator", "gnome-terminal", "konsole", "xfce4-terminal", "mate-terminal",
                                 "lxterminal", "xterm"}) {
            const QString path = find(QString::fromLatin1(name));
            if (path.isEmpty())
                continue;
            // StartProgram, when set, replaces the real start and its outcome is not looked at:
            // the first terminal found ends the search.
            if (StartProgram) {
                StartProgram(path, KonsolaFolder);
                return;
            }
            // A terminal that is found but fails to start does not end the search; the console
            // page comes up only after the last name.
            if (QProcess::startDetached(path, {}, KonsolaFolder))
                return;
        }
        ShowConsolePage();
        eKonsolaKomenda->setFocus(Qt::OtherFocusReason);
        ShowStatusMessage(QStringLiteral("Nie znaleziono programu terminala (np. xterm): polecenia wpisuj "
                                         "w konsoli programu."));
    } else if (tag == 2) {
        for (const char* name : {"gnome-calculator", "kcalc", "galculator"}) {
            if (const QString path = find(QString::fromLatin1(name)); !path.isEmpty()) {
                start(path, {});
                return;
            }
        }
        App().MyShowMessage(QStringLiteral("Nie znaleziono kalkulatora. Zainstaluj jeden z programów: "
                                           "gnome-calculator, kcalc lub galculator."));
    }
}
