// The main window with a PHP document while the user types into it: the lint's finding
// underlined with its hint shown over the faulty token, the class name under the mouse drawn
// like a link, the parameter hint of a call being typed and the completion list of an
// object's members. The popups are windows of their own, laid over the picture where the
// screen shows them.

#include "app/Glowny.h"
#include "app/GlownyDocumentHost.h"
#include "document/DocumentCheck.h"
#include "document/Okno.h"
#include "document/run/WariantyConfigFile.h"
#include "editing/popups/ecAutoCompletePopup.h"
#include "editing/popups/ecParamCompletion.h"
#include "editor/ecHintPopup.h"
#include "editor/ecSyntHintWindow.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_library.h"
#include "engine/ecSyntAnal_rules.h"
#include "engine/ecSyntAnal_textsource.h"
#include "engine/ecSyntaxNames.h"
#include "platform/AppFolders.h"
#include "tools/shot/ShotDocument.h"
#include "tools/shot/Shots.h"
#include "tools/shot/ShotPicture.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QStandardPaths>
#include <QTimer>

#include <vector>

namespace {

void Settle()
{
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

// The lint of PHP documents with the installed interpreter; without one the picture shows
// no finding.
void LintWithPhp()
{
    const QString php = QStandardPaths::findExecutable(QStringLiteral("php"));
    if (php.isEmpty())
        return;
    const QString path = TWariantyConfigFile::FilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root><file lexername=\"Web::PHP\">"
                "<compiler name=\"PHP\"><field name=\"compiler\" value=\"" +
                php.toUtf8() + "\"/></compiler></file></root>\n");
}

int OffsetOf(TSyntMemoCore* Core, const QString& Text, int From = 0)
{
    return int(Core->Text().indexOf(Text, From));
}

}  // namespace

QWidget* DocumentCompletionShot(const QString&)
{
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    LintWithPhp();
    auto* window = NewDocumentShotWindow(QSize(1100, 720));

    QFile fixture(QStringLiteral(TALDRIX_SHOT_DATA "/sklep.php"));
    QString text = fixture.open(QIODevice::ReadOnly) ? QString::fromUtf8(fixture.readAll()) : QString();
    // A statement left open (the lint reports the line after it), a call being typed and an
    // object waiting for its member.
    text += QStringLiteral("$koszyk->dodaj('Pióro', 2.0)\n"
                           "$rabat = 0.15;\n"
                           "\n"
                           "\n"
                           "$opis = str_pad($koszyk->suma($rabat), \n"
                           "\n"
                           "$koszyk->\n");
    TfOkno* okno = OpenShotDocument(window, QStringLiteral("sklep.php"), text.toUtf8());
    if (!okno)
        return window;
    TSyntMemoCore* core = okno->Edytor->Core();
    okno->TimerAutoAnalizeTimer(nullptr);
    {
        QDeadlineTimer deadline(10000);
        while (okno->XParser->Active() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    Settle();

    std::vector<ShotLayer> layers;
    auto caretAt = [&](int offset) {
        core->SetCaretStrPos(offset);
        okno->fSyntaxLocal = okno->LanguageKeyAt(offset);
        Settle();
    };

    // The class name under the mouse while Alt is held.
    if (TClientSyntAnalyzer* analysis = core->SyntObj()) {
        const int at = OffsetOf(core, QStringLiteral("new Koszyk")) + 4;
        const int token = analysis->TokenAtPos(at);
        okno->SetHltToken(token);
    }

    // The parameter hint of the call, its second parameter being typed.
    const QString typed = QStringLiteral("suma($rabat), ");
    caretAt(OffsetOf(core, typed) + int(typed.size()));
    okno->RunAutoHint->start();
    okno->Completion().RunAutoHintTimer();
    Settle();
    if (okno->ParamCompletion()->Visible())
        layers.push_back({okno->ParamCompletion()->Container()->geometry(), okno->ParamCompletion()->Container()->grab()});
    okno->ParamCompletion()->CloseUp(false);

    // The members of the object on the last line.
    caretAt(int(core->Text().lastIndexOf(QStringLiteral("->"))) + 2);
    okno->AutoCompletePopup()->Execute();
    okno->AutoCompletePopup()->ListBox()->SetItemIndex(1);
    Settle();
    if (okno->AutoCompletePopup()->Visible())
        layers.push_back(
            {okno->AutoCompletePopup()->Container()->geometry(), okno->AutoCompletePopup()->Container()->grab()});

    // The finding's hint over the variable the lint stumbled on.
    const int faulty = OffsetOf(core, QStringLiteral("$rabat = 0.15"));
    const TCaretPos p = core->StrPosToCaretPos(TextPos(faulty + 2));
    const QPoint over = core->CaretToMouse(p.X, p.Y) + QPoint(2, core->LineHeight(p) / 2);
    okno->Edytor->viewport()->repaint();
    core->ShowMouseHint(over);
    if (TSyntHintWindow* hint = core->HintWindow(); hint && hint->Visible()) {
        core->HintTimer()->stop();
        QPixmap copy(hint->BoundsRect().size());
        copy.fill(Qt::white);
        QPainter painter(&copy);
        TSyntHintPopup::PaintHint(painter, *hint, copy.rect());
        painter.end();
        layers.push_back({hint->BoundsRect(), copy});
    }

    const QPixmap under = window->grab();
    QPixmap picture(under.size());
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.drawPixmap(0, 0, under);
        for (const ShotLayer& layer : layers)
            painter.drawPixmap(window->mapFromGlobal(layer.rect.topLeft()), layer.pixmap);
    }
    okno->AutoCompletePopup()->CloseUp(false);
    return PictureInPlaceOf(window, picture);
}
