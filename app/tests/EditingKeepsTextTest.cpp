// A day's editing in real files through the keys and menus: every command that makes a line
// writes the document's own line breaks, and Enter closes only the element just opened on
// its line, indented like that line and undone with the Enter, also after a save.

#include "app/tests/DocumentAreaRig.h"

#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecSyntAnal_library.h"
#include "platform/Action.h"
#include "platform/testing/FakeClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QMimeData>
#include <QTest>

#include <functional>

namespace {

struct EditingRig : DocumentAreaRig {
    void SetUp() override
    {
        DocumentAreaRig::SetUp();
        // The separator box of splitting lines answers ";", every other window as the rig does.
        const TfGlowny::DialogRunner others = TfGlowny::SetDialogRunner(nullptr);
        TfGlowny::SetDialogRunner([others](QDialog& dialog) {
            if (auto* box = qobject_cast<QInputDialog*>(&dialog)) {
                box->setTextValue(QStringLiteral(";"));
                return int(QDialog::Accepted);
            }
            return others(dialog);
        });
        window->SyntaxManager->LoadFromFile(QStringLiteral(TALDRIX_SOURCE_DIR "/data/LexLib.lxl"));
        window->TrybZakladkowy = true;
        window->resize(900, 600);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    }
    // The document of the file, its editor with the keyboard.
    TCustomSyntaxMemo* open(const QString& path)
    {
        TfOkno* okno = window->OtworzPlik(path);
        if (!okno)
            return nullptr;
        window->SetActiveDocument(okno);
        okno->Edytor->setFocus();
        return QTest::qWaitFor([okno] { return okno->Edytor->hasFocus(); }, 5000) ? okno->Edytor : nullptr;
    }
    void close(TCustomSyntaxMemo* memo)
    {
        memo->SetModified(false);
        if (auto* okno = qobject_cast<TfOkno*>(window->ActiveOkno()))
            okno->close();
        deleteLater();
    }
    // A command of the document menus, as its item runs it.
    void run(int tag)
    {
        QAction sender;
        sender.setData(tag);
        window->SystemRun(&sender);
    }
    static void key(TCustomSyntaxMemo* memo, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : memo, k, m);
    }
    static void type(TCustomSyntaxMemo* memo, const QString& text)
    {
        QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : memo, text);
    }
};

// The breaks of a text by kind.
struct Breaks {
    int crlf = 0, lf = 0, cr = 0;
    explicit Breaks(const QByteArray& b)
    {
        for (qsizetype i = 0; i < b.size(); ++i) {
            if (b[i] == '\r' && i + 1 < b.size() && b[i + 1] == '\n') {
                ++crlf;
                ++i;
            } else if (b[i] == '\r') {
                ++cr;
            } else if (b[i] == '\n') {
                ++lf;
            }
        }
    }
};

using LineBreaksKept = EditingRig;

TEST_F(LineBreaksKept, EveryLineMakingCommandWritesTheDocumentsBreaks)
{
    const struct {
        const char* name;
        QByteArray bytes;
        const char* wanted;  // the break every line of the saved file must end with
    } files[] = {
        {"lf", "<p>a;b</p>\n<p>c</p>\n<p>b</p>", "\n"},
        {"crlf", "<p>a;b</p>\r\n<p>c</p>\r\n<p>b</p>", "\r\n"},
        {"empty", "", "\n"},
        {"no break", "<p>a;b</p>", "\n"},
    };
    using Action = std::function<void(EditingRig&, TCustomSyntaxMemo*)>;
    const struct {
        const char* name;
        bool needsLines;       // only for a text of several lines
        const char* produces;  // text the command must have put in (empty: not checked)
        Action act;
    } commands[] = {
        {"Enter with auto-indent", false, "  x", [](EditingRig&, TCustomSyntaxMemo* m) {
             key(m, Qt::Key_End, Qt::ControlModifier);
             type(m, QStringLiteral("  x"));
             key(m, Qt::Key_Return);
             type(m, QStringLiteral("y"));
         }},
        {"closing text", false, "</div>", [](EditingRig&, TCustomSyntaxMemo* m) {
             key(m, Qt::Key_End, Qt::ControlModifier);
             key(m, Qt::Key_Return);
             type(m, QStringLiteral("<div>"));
             key(m, Qt::Key_Return);
         }},
        {"code template", false, "<li></li>", [](EditingRig&, TCustomSyntaxMemo* m) {
             key(m, Qt::Key_End, Qt::ControlModifier);
             key(m, Qt::Key_Return);
             type(m, QStringLiteral("ul"));
             key(m, Qt::Key_J, Qt::ControlModifier);
         }},
        {"column block paste", false, "", [](EditingRig&, TCustomSyntaxMemo* m) {
             // A column block as another window of the program copies it.
             FakeClipboard clipboard;
             clipboard.Put({{QStringLiteral("text/plain"), QByteArray("1\r\n2\r\n3\r\n")},
                            {QStringLiteral("application/x-taldrix-blocktype"), QByteArray(1, '\2')}});
             key(m, Qt::Key_End, Qt::ControlModifier);
             key(m, Qt::Key_V, Qt::ControlModifier);
         }},
        {"code formatting", false, "", [](EditingRig& rig, TCustomSyntaxMemo* m) {
             key(m, Qt::Key_End, Qt::ControlModifier);
             type(m, QStringLiteral("<ul><li>1</li><li>2</li></ul>"));
             rig.run(143);
         }},
        {"duplicate line", false, "", [](EditingRig& rig, TCustomSyntaxMemo* m) {
             type(m, QStringLiteral("d"));
             rig.run(117);
         }},
        {"split lines", false, "", [](EditingRig& rig, TCustomSyntaxMemo* m) {
             type(m, QStringLiteral("e;f"));
             key(m, Qt::Key_A, Qt::ControlModifier);
             rig.run(120);
         }},
        {"sort lines", true, "", [](EditingRig& rig, TCustomSyntaxMemo*) { rig.run(123); }},
        {"move the last line up", true, "", [](EditingRig& rig, TCustomSyntaxMemo* m) {
             key(m, Qt::Key_End, Qt::ControlModifier);
             rig.run(121);
         }},
        {"swap with the next line", true, "", [](EditingRig& rig, TCustomSyntaxMemo*) { rig.run(118); }},
    };
    for (const auto& f : files) {
        for (const auto& c : commands) {
            if (c.needsLines && !f.bytes.contains('\n'))
                continue;
            SCOPED_TRACE(std::string(f.name) + ", " + c.name);
            const QString path = write(QStringLiteral("strona.html"), f.bytes);
            TCustomSyntaxMemo* memo = open(path);
            ASSERT_NE(memo, nullptr);
            c.act(*this, memo);
            ASSERT_TRUE(memo->hasFocus());
            key(memo, Qt::Key_S, Qt::ControlModifier);
            const QByteArray saved = read(path);
            const Breaks found(saved);
            const QByteArray wanted(f.wanted);
            const std::string shown = QString::fromUtf8(saved).replace(u'\r', QStringLiteral("\\r")).replace(
                                          u'\n', QStringLiteral("\\n")).toStdString();
            EXPECT_NE(saved, f.bytes) << "nothing saved: " << shown;
            EXPECT_GE(wanted == "\n" ? found.lf : found.crlf, 1) << shown;
            EXPECT_EQ(found.cr + (wanted == "\n" ? found.crlf : found.lf), 0) << shown;
            EXPECT_TRUE(saved.contains(c.produces)) << shown;
            EXPECT_TRUE(asked.empty()) << asked.front().text.toStdString();
            asked.clear();
            close(memo);
        }
    }
}

// A theme header: the page's <div> is left open on purpose (the footer closes it), the
// file is indented with tabs and ends its lines with LF.
const QByteArray kHeader = "<html>\n"
                           "<head>\n"
                           "\t<title>Strona</title>\n"
                           "</head>\n"
                           "<body>\n"
                           "<div id=\"page\">\n"
                           "\t<nav>\n"
                           "\t\t<a href=\"/\">Start</a>\n"
                           "\t</nav>\n";

using EnterClosesJustOpened = EditingRig;

TEST_F(EnterClosesJustOpened, OnlyTheElementOpenedOnTheCaretsLine)
{
    const struct {
        const char* name;
        int line;          // End of this line, then what is typed, then Enter
        const char* typed;
        const char* lines; // what the line becomes, with the lines Enter made
    } cases[] = {
        {"inside <nav>, <div> open above", 7, "", "\t\t<a href=\"/\">Start</a>\n\t\t\n"},
        {"inside <head>, <html> open above", 2, "", "\t<title>Strona</title>\n\t\n"},
        {"after the open <div> itself", 5, "", "<div id=\"page\">\n\t\n</div>\n"},
        {"a list just typed", 7, "<ul>", "\t\t<a href=\"/\">Start</a><ul>\n\t\t\t\n\t\t</ul>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(QStringLiteral("header.html"), kHeader);
        TCustomSyntaxMemo* memo = open(path);
        ASSERT_NE(memo, nullptr);
        TSyntMemoCore* core = memo->Core();
        core->SetCaretPos(TCaretPos{0, c.line});
        key(memo, Qt::Key_End);
        type(memo, QString::fromLatin1(c.typed));
        key(memo, Qt::Key_Return);

        QStringList lines = QString::fromLatin1(kHeader).split(u'\n');
        lines[c.line] = QString::fromLatin1(c.lines).chopped(1);
        EXPECT_EQ(memo->Text(), lines.join(u'\n'));
        close(memo);
    }
}

TEST_F(EnterClosesJustOpened, TheClosingTextUndoesWithTheEnterAlsoAfterASave)
{
    // One undo takes back the same step whether a save came in between or not; the save
    // drops the blanks of the new line, which must not take that undo for itself.
    QString undone[2];
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "saved" : "not saved");
        const QString path = write(QStringLiteral("header.html"), kHeader);
        TCustomSyntaxMemo* memo = open(path);
        ASSERT_NE(memo, nullptr);
        memo->Core()->SetCaretPos(TCaretPos{0, 8});
        key(memo, Qt::Key_End);
        key(memo, Qt::Key_Return);
        type(memo, QStringLiteral("<section>"));
        key(memo, Qt::Key_Return);
        ASSERT_TRUE(memo->Text().endsWith(QStringLiteral("\t<section>\n\t\t\n\t</section>\n")))
            << memo->Text().toStdString();
        if (save) {
            key(memo, Qt::Key_S, Qt::ControlModifier);
            ASSERT_FALSE(memo->Modified());
            EXPECT_TRUE(read(path).contains("\t<section>\n\n\t</section>\n"));
        }
        key(memo, Qt::Key_Z, Qt::ControlModifier);
        undone[save] = memo->Text();
        EXPECT_FALSE(undone[save].contains(QStringLiteral("</section>")));
        // Back before the save the text differs from the file again.
        EXPECT_EQ(memo->Modified(), save);
        close(memo);
    }
    EXPECT_EQ(undone[1], undone[0]);
}

}  // namespace
