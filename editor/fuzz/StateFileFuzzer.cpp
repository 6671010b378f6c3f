// Reads arbitrary bytes as an editor state file over a small text, with every part of the
// state switched on. Whatever the file says, the editor's view stays inside its text: the
// caret on a line, the selection and the column block within the text, and markers,
// bookmarks and user ranges at positions that exist. Errors only reach the report.

#include "editor/ecBookmarks.h"
#include "editor/ecMarker.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecUserRanges.h"
#include "platform/ExceptionReport.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

}  // namespace

// The editor measures its font, which needs the application's font database.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    static const QString file = dir.filePath(QStringLiteral("state.esi"));
    static const bool quiet = [] {
        SetExceptionReportHandler([](const QString&) {});
        return true;
    }();
    (void)quiet;
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        out.write(reinterpret_cast<const char*>(data), qint64(size));
    }

    TSyntMemoCore editor;
    editor.SetText(QStringLiteral("first line\r\n\tsecond\r\n\r\nthe fourth and last line"));
    editor.SetOptions(editor.Options() | soEnableBlockSel);
    editor.SetSaveState(TSaveStateOptions(0x7FF) & ~TSaveStateOptions(ssoAutoSave | ssoAutoLoad));
    editor.LoadStateFromFile(file);

    const int length = editor.TextLength();
    const int lines = editor.LineCount();
    const TCaretPos caret = editor.CaretPos();
    Check(caret.Y >= 0 && caret.Y < lines && caret.X >= 0 && caret.X <= editor.LineLength(caret.Y), "caret outside");
    Check(editor.SelStart() >= 0 && editor.SelLength() >= 0 && editor.SelStart() + editor.SelLength() <= length,
          "selection outside");
    const QRect block = editor.SelRect();
    if (editor.SelectMode() == msColumn)
        Check(block.top() >= 0 && block.bottom() < lines && block.left() >= 0 && block.left() <= block.right(),
              "block outside");
    for (const auto& m : editor.Markers())
        Check(m->Position().Value() >= 0 && m->Position().Value() <= length && m->CaretPos().Y < lines,
              "marker outside");
    for (int i = 0; i < 10; ++i)
        Check(editor.GetBookmark(i) >= -1 && editor.GetBookmark(i) <= length, "bookmark outside");
    for (int i = 0; i < editor.UserRanges()->Count(); ++i) {
        const TUserRange* r = editor.UserRanges()->Items(i);
        Check(r->StartPos().Value() >= 0 && r->StartPos() <= r->EndPos() && r->EndPos().Value() <= length,
              "user range outside");
    }
    Check(editor.TopLine() >= 0 && editor.TopLine() <= lines && editor.ScrollPosX() >= 0, "scroll outside");
    return 0;
}
