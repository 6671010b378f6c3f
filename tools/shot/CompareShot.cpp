#include "tools/shot/Shots.h"

#include "document/encoding/CharacterSets.h"
#include "document/encoding/EncodingDetection.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_library.h"
#include "workspace/TfPorownywarka.h"
#include "workspace/testing/FakeWorkspaceHost.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>

QWidget* CompareShot(const QString& file)
{
    // What the main window gives the window: its lexer library with the PHP lexer current
    // and its coding detection. Both live as long as the program, like the main window's.
    static TCharsetList charsets;
    static FakeWorkspaceHost host;
    host.detectEncoding = [](TSyntMemoStrings* sender, TStream& stream, TTextCoding& coding) {
        DetectEncoding(charsets, false, sender, stream, coding);
    };
    RegisterLexerClasses();
    static TSyntaxManager lexers;
    try {
        lexers.LoadFromFile(QCoreApplication::applicationDirPath() + QStringLiteral("/data/LexLib.lxl"));
        lexers.SetCurrentLexer(lexers.AnalyzerForFile(file));
        host.syntaxManager = &lexers;
    } catch (const std::exception& e) {
        QTextStream(stderr) << "taldrix-shot: cannot load the lexer library: " << e.what() << '\n';
    }

    auto* window = new TfPorownywarka;
    window->resize(1100, 700);
    // With --typed the window opens empty and the two names are typed into its fields
    // before "Analizuj pliki", as a user does who did not come from a document.
    const bool typed = ShotSwitch(QStringLiteral("typed"));
    if (!typed) {
        window->Plik1->setText(file);
        window->Plik2->setText(ShotFiles().value(1));
    }
    window->show();
    // The start timer's work and every slice of the comparison, as the event loop runs them.
    window->TimerTimer();
    if (typed) {
        window->Plik1->setText(file);
        window->Plik2->setText(ShotFiles().value(1));
        window->btnAnaliza->click();
    }
    while (window->Comparing())
        window->CompareSlice();
    // The caret on the first difference, the editors scrolled to it.
    window->btnDalej->click();
    return window;
}
