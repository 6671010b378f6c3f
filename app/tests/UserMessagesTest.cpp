// What the user reads when a file cannot be opened or saved, through the program's own
// message path: Polish, every name shown exactly as it is (never escaped twice), the cause
// the system gives with the folder named where the folder is at fault; and names given on
// the command line or handed over by a second start that open nothing are told.

#include "app/InstanceHandOver.h"
#include "app/MainWindowServices.h"
#include "app/tests/DocumentAreaRig.h"
#include "document/FileMessages.h"
#include "editor/ecSyntMemo.h"
#include "platform/MessageForms.h"
#include "platform/Action.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace {

// The main window's document area with the program's own services: what the documents
// report reaches the window's message boxes, whose shown text the rig keeps.
struct FileMessagesRig : DocumentAreaRig {
    std::unique_ptr<MainWindowServices> real;
    QStringList restoreModes;

    void SetUp() override
    {
        DocumentAreaRig::SetUp();
        window->TrybZakladkowy = true;
        real = std::make_unique<MainWindowServices>();
        real->SetWindow(window.get());
    }
    void TearDown() override
    {
        for (const QString& folder : restoreModes)
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        real.reset();
        DocumentAreaRig::TearDown();
    }
    // A folder whose name holds what mark-up would hide or show escaped.
    QString folder(const QString& name)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }
    QString write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The one message shown since the last call, as the user read it.
    QString shown()
    {
        EXPECT_EQ(asked.size(), 1u);
        const QString text = asked.empty() ? QString() : asked.back().text;
        asked.clear();
        return text;
    }
};

// What no message the user reads may hold: English from the libraries, or mark-up escapes
// shown as text.
void ExpectReadable(const QString& text)
{
    for (const char* bad : {"Cannot", "cannot", "file \"", "&quot;", "&amp;", "&lt;", "&gt;", "&#", "<b>"})
        EXPECT_FALSE(text.contains(QLatin1String(bad))) << bad << " in: " << text.toStdString();
}

using UserMessagesPolish = FileMessagesRig;
using OpenMissingPath = FileMessagesRig;

TEST_F(UserMessagesPolish, FailedSavesNameTheFileTheCauseAndKeepTheText)
{
    const QString odd = folder(QStringLiteral("a&b \"c\" <d>"));
    const QString kept = write(odd + QStringLiteral("/strona.php"), "stara treść");
    TfOkno* okno = window->OtworzPlik(kept);
    ASSERT_NE(okno, nullptr);
    okno->Edytor->SetText(QStringLiteral("nowa treść"));
    okno->Edytor->SetModified(true);
    const QString folderItself = folder(QStringLiteral("sklep"));

    const struct {
        const char* what;
        std::function<void()> act;
        QString expected;
    } cases[] = {
        {"a read-only folder",
         [&] {
             ASSERT_TRUE(QFile::setPermissions(odd, QFile::ReadOwner | QFile::ExeOwner));
             restoreModes << odd;
             window->SetActiveDocument(okno);
             // As after any key: the idle pass has offered "Zapisz" for the document.
             window->ActionList->UpdateActions();
             window->acZapiszPlik->Execute();
         },
         QStringLiteral("Nie udało się zapisać pliku %1: brak uprawnień do zapisu w folderze %2. Plik na dysku "
                        "pozostał bez zmian. Tekst dokumentu jest nadal w edytorze.")
             .arg(kept, odd)},
        {"a missing folder",
         [&] { okno->SaveFile(dir.filePath(QStringLiteral("brak/strona.php"))); },
         QStringLiteral("Nie udało się zapisać pliku %1: folder %2 nie istnieje. Tekst dokumentu jest nadal w "
                        "edytorze.")
             .arg(dir.filePath(QStringLiteral("brak/strona.php")), dir.filePath(QStringLiteral("brak")))},
        {"a folder under the name",
         [&] { okno->SaveFile(folderItself); },
         QStringLiteral("Nie udało się zapisać pliku %1: pod tą nazwą jest folder. Tekst dokumentu jest nadal w "
                        "edytorze.")
             .arg(folderItself)},
    };
    for (const auto& c : cases) {
        c.act();
        const QString text = shown();
        EXPECT_EQ(text, c.expected) << c.what;
        ExpectReadable(text);
        // Nothing was lost: the file on disk and the document's text stay as they were.
        EXPECT_EQ(read(kept), QByteArray("stara treść")) << c.what;
        EXPECT_EQ(okno->Edytor->Text(), QStringLiteral("nowa treść")) << c.what;
        EXPECT_TRUE(okno->Modified()) << c.what;
        EXPECT_EQ(okno->fFileName, kept) << c.what;
    }
}

// The causes a save meets that cannot be staged here (a full disk, a locked file): each
// is named in Polish, beside the file.
TEST_F(UserMessagesPolish, EveryCauseTheSystemGivesIsNamedInPolish)
{
    const QString path = dir.filePath(QStringLiteral("dane/raport & wyniki.csv"));
    const struct {
        int error;
        const char* cause;
    } cases[] = {
        {ENOSPC, "brak miejsca na dysku"},
        {EDQUOT, "wyczerpany przydział miejsca na dysku"},
        {EROFS, "dysk jest tylko do odczytu"},
        {ETXTBSY, "plik jest zablokowany przez inny program"},
        {EAGAIN, "plik jest zablokowany przez inny program"},
        {EIO, "błąd odczytu lub zapisu dysku"},
        {ENAMETOOLONG, "nazwa pliku jest zbyt długa"},
        {EACCES, "brak uprawnień do zapisu w folderze "},
        {4242, "błąd systemu nr 4242"},
    };
    for (const auto& c : cases) {
        ShowMarkupError(SaveFailureMessage(path, c.error, true));
        const QString text = shown();
        EXPECT_TRUE(text.startsWith(QStringLiteral("Nie udało się zapisać pliku ") + path + QStringLiteral(": ") +
                                    QString::fromUtf8(c.cause)))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Plik na dysku pozostał bez zmian."))) << c.error;
        ExpectReadable(text);
    }
    // With no cause from the system, the error's own text goes along as a detail.
    ShowMarkupError(SaveFailureMessage(path, 0, false, QStringLiteral("write <failed>")));
    EXPECT_EQ(shown(), QStringLiteral("Nie udało się zapisać pliku ") + path +
                           QStringLiteral(". Tekst dokumentu jest nadal w edytorze.\n\nSzczegóły techniczne: "
                                          "write <failed>"));
}

TEST_F(OpenMissingPath, CommandLineAndSecondStartNamesThatOpenNothingAreTold)
{
    const QString gone = dir.filePath(QStringLiteral("nie ma & \"mnie\".php"));
    const QString aFolder = folder(QStringLiteral("projekty"));
    const QString inMissing = dir.filePath(QStringLiteral("brak/index.php"));
    const struct {
        QString target;
        QString expected;
    } cases[] = {
        {gone, QStringLiteral("Nie można otworzyć pliku %1: plik nie istnieje.").arg(gone)},
        {aFolder, QStringLiteral("Nie można otworzyć pliku %1: to jest folder, nie plik.").arg(aFolder)},
        {inMissing, QStringLiteral("Nie można otworzyć pliku %1: folder %2 nie istnieje.")
                        .arg(inMissing, dir.filePath(QStringLiteral("brak")))},
    };
    for (const auto& c : cases) {
        // Named on the command line: told when the start opens its documents.
        window->TimerStartTick = 0;
        window->SetStartupFile(c.target);
        window->TimerStartTimer();
        window->TimerStartTimer();
        const QString atStart = shown();
        EXPECT_EQ(atStart, c.expected);
        ExpectReadable(atStart);

        // Handed over by a second start.
        InstanceHandOver handOver(window.get());
        handOver.ApplicationEventsMessage(c.target);
        EXPECT_EQ(shown(), c.expected);
        EXPECT_EQ(window->DocumentPageCount(), 0);
    }
    EXPECT_TRUE(recent.isEmpty());
}

}  // namespace
