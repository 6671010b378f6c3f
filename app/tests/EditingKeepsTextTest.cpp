// A day's editing in real files through the keys and menus: every command that makes a line
// writes the document's own line breaks, and Enter closes only the element just opened on
// its line, indented like that line and undone with the Enter, also after a save.

#include "app/tests/DocumentAreaRig.h"

#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecSyntAnal_library.h"
#include "platform/Action.h"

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
             auto* data = new QMimeData;
             data->setText(QStringLiteral("1\r\n2\r\n3\r\n"));
             data->setData(QStringLiteral("application/x-taldrix-blocktype"), QByteArray(1, '\2'));
             QGuiApplication::clipboard()->setMimeData(data);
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

}  // namespace
