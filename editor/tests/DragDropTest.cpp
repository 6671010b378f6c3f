// Dragging text within one editor, between editors and in from other programs: the data a
// drag carries, what a drop does where, and the drags that must leave text alone. The
// system's drag loop is replaced by one that sends the drag events itself.

#include "editor/ecEditorServices.h"
#include "editor/ecOleDrag.h"
#include "editor/ecSyntMemo.h"
#include "engine/ecStrUtils_clipboard.h"
#include "platform/testing/FakeClipboard.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace {

// An RTF exporter whose document names the selection it exported.
class RtfServices : public EditorServices {
public:
    RtfServices() : FPrevious(RegisterEditorServices(this)) {}
    ~RtfServices() override { RegisterEditorServices(FPrevious); }
    std::unique_ptr<IEditorExporter> CreateExporter(TEditorExportFormat Format, TSyntMemoCore* Memo) override
    {
        if (Format != TEditorExportFormat::Rtf)
            return nullptr;
        return std::make_unique<Exporter>(Memo);
    }

private:
    class Exporter : public IEditorExporter {
    public:
        explicit Exporter(TSyntMemoCore* Memo) : FMemo(Memo) {}
        void ExportSelection() override { FData = QStringLiteral("{\\rtf1 %1}").arg(FMemo->SelText()); }
        void ExportAll() override {}
        QString ExportData() const override { return FData; }
        void SaveToClipboard() override {}
        void SaveToFile(const QString&) override {}

    private:
        TSyntMemoCore* FMemo;
        QString FData;
    };
    EditorServices* FPrevious;
};

// Stands in for the system's drag loop while it lives.
class DragLoopScope {
public:
    explicit DragLoopScope(TDragLoop Loop) : FPrevious(SetDragLoop(std::move(Loop))) {}
    ~DragLoopScope() { SetDragLoop(std::move(FPrevious)); }

private:
    TDragLoop FPrevious;
};

std::unique_ptr<TSyntaxMemo> Editor(const QString& Text)
{
    auto memo = std::make_unique<TSyntaxMemo>();
    memo->resize(500, 300);
    memo->SetText(Text);
    return memo;
}

// A point inside the character at (X, Y), in the viewport's pixels.
QPoint At(TSyntaxMemo& Memo, int X, int Y)
{
    return Memo.Core()->CaretToMouse(X, Y) + QPoint(1, 2);
}

// Enters, moves over and drops on the editor at `Pt`, as the system's loop would; answers
// the effect of the drop (none when it was refused), and the effect of the move in `Over`.
Qt::DropAction DropOn(TSyntaxMemo& Memo, const QMimeData* Data, QPoint Pt,
                      Qt::KeyboardModifiers Keys = Qt::NoModifier, Qt::DropAction* Over = nullptr)
{
    QWidget* target = Memo.viewport();
    QDragEnterEvent enter(Pt, Qt::CopyAction | Qt::MoveAction, Data, Qt::LeftButton, Keys);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return Qt::IgnoreAction;
    QDragMoveEvent move(Pt, Qt::CopyAction | Qt::MoveAction, Data, Qt::LeftButton, Keys);
    QApplication::sendEvent(target, &move);
    if (Over)
        *Over = move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
    QDropEvent drop(Pt, Qt::CopyAction | Qt::MoveAction, Data, Qt::LeftButton, Keys);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

std::unique_ptr<QMimeData> TextData(const QString& Text)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(Text);
    return data;
}

}  // namespace

TEST(DragMime, DataCarriesTheTextItsShapeAndTheExportersRtf)
{
    auto memo = Editor(QStringLiteral("abcdef\r\nghijkl"));
    TSyntMemoCore* core = memo->Core();
    std::unique_ptr<QMimeData> caught;
    DragLoopScope loop([&](std::unique_ptr<QMimeData> data) {
        caught = std::move(data);
        return Qt::IgnoreAction;
    });

    core->SetSelection(1, 3, false);
    EXPECT_FALSE(core->BeginOLEDrag());
    ASSERT_TRUE(caught);
    EXPECT_EQ(caught->text(), QStringLiteral("bcd"));
    EXPECT_EQ(caught->data(kBlockTypeMime), QByteArray(1, 3));
    // Without an RTF exporter (and without soCopyAsRTF) no RTF travels.
    EXPECT_FALSE(caught->hasFormat(kRtfMime));
    EXPECT_EQ(core->SelText(), QStringLiteral("bcd"));  // nothing took it: the text stays

    RtfServices rtf;
    core->SetOptions(core->Options() | soEnableBlockSel | soCopyAsRTF);
    core->SetSelRect(QRect(QPoint(1, 0), QPoint(3, 1)));
    core->BeginOLEDrag();
    EXPECT_EQ(caught->text(), QStringLiteral("bc\r\nhi\r\n"));
    EXPECT_EQ(caught->data(kBlockTypeMime), QByteArray(1, 2));
    EXPECT_EQ(caught->data(kRtfMime), QByteArray("{\\rtf1 bc\r\nhi\r\n}"));

    // The start handler may change the text dragged.
    core->OnOleBeginDrag = [](TSyntMemoCore*, QString& text, bool&) { text = QStringLiteral("other"); };
    core->BeginOLEDrag();
    EXPECT_EQ(caught->text(), QStringLiteral("other"));

    // Without soDragText, or from a window that takes no drops, no drag starts.
    for (const bool withOption : {false, true}) {
        caught.reset();
        core->SetOptions(withOption ? core->Options() | soDragText
                                    : core->Options() & ~TSyntaxMemoOptions(soDragText));
        memo->viewport()->setAcceptDrops(!withOption);
        EXPECT_FALSE(core->BeginOLEDrag());
        EXPECT_FALSE(caught) << withOption;
    }
}

TEST(DragMime, TextIsReadAsUnicodeAndTheBlockTypeDefaultsToAStream)
{
    QMimeData both;
    both.setData(QStringLiteral("text/plain;charset=windows-1250"), QByteArray("\xb9"));
    both.setText(QStringLiteral("żółw"));
    EXPECT_EQ(GetDataObjectText(&both), QStringLiteral("żółw"));

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))});
    QMimeData picture;
    picture.setImageData(QImage(2, 2, QImage::Format_RGB32));
    for (const QMimeData* none : {&files, &picture}) {
        EXPECT_FALSE(DataObjectHasText(none));
        EXPECT_EQ(GetDataObjectText(none), QString());
    }
    EXPECT_EQ(GetDataObjectText(nullptr), QString());

    const struct {
        const char* bytes;
        int size;
        int type;
    } cases[] = {{nullptr, -1, 3}, {"", 0, 3}, {"\x02", 1, 2}, {"\x03", 1, 3}, {"\x07", 1, 3}, {"\x02\x00", 2, 2}};
    for (const auto& c : cases) {
        QMimeData data;
        data.setText(QStringLiteral("x"));
        if (c.size >= 0)
            data.setData(kBlockTypeMime, QByteArray(c.bytes, c.size));
        EXPECT_EQ(DataObjectBlockType(&data), c.type) << c.size;
    }
}

TEST(DragDrop, WithinOneEditorMovesOrCopiesWithCtrlAndInsideItselfOnlyDeselects)
{
    const struct {
        int dropX;
        Qt::KeyboardModifiers keys;
        const char* text;
        bool selected;
    } cases[] = {
        {8, Qt::NoModifier, "one  twothree", true},
        {8, Qt::ControlModifier, "one two twothree", true},
        {5, Qt::NoModifier, "one two three", false},  // inside the dragged "two"
    };
    for (const auto& c : cases) {
        auto memo = Editor(QStringLiteral("one two three"));
        TSyntMemoCore* core = memo->Core();
        core->SetSelection(4, 3, false);
        Qt::DropAction dropped = Qt::IgnoreAction;
        DragLoopScope loop([&](std::unique_ptr<QMimeData> data) {
            return dropped = DropOn(*memo, data.get(), At(*memo, c.dropX, 0), c.keys);
        });
        const bool answer = core->BeginOLEDrag();
        EXPECT_EQ(core->Text(), QLatin1String(c.text)) << c.dropX << " " << int(c.keys);
        EXPECT_EQ(core->HaveSelection(), c.selected) << c.dropX;
        EXPECT_EQ(answer, dropped != Qt::IgnoreAction);
        EXPECT_FALSE(core->DragText());
    }
}

TEST(DragDrop, BetweenEditorsTheTextTravelsInTheDragNotTheClipboard)
{
    FakeClipboard clip;
    clip.Put({{QStringLiteral("text/plain"), QByteArray("held")}});
    for (const bool onlyCopy : {false, true}) {
        auto source = Editor(QStringLiteral("one two three"));
        auto target = Editor(QStringLiteral("abc"));
        source->Core()->SetSelection(4, 4, false);
        source->Core()->OnOleBeginDrag = [&](TSyntMemoCore*, QString&, bool& only) { only = onlyCopy; };
        DragLoopScope loop([&](std::unique_ptr<QMimeData> data) {
            return DropOn(*target, data.get(), At(*target, 1, 0));
        });
        EXPECT_TRUE(source->Core()->BeginOLEDrag());
        EXPECT_EQ(target->Text(), QStringLiteral("atwo bc"));
        // A move takes the text away from the source, unless the start said copy only.
        EXPECT_EQ(source->Text(), onlyCopy ? QStringLiteral("one two three") : QStringLiteral("one three"));
    }
    EXPECT_EQ(clip.publishCount, 0);
    EXPECT_EQ(clip.HeldData()->text(), QStringLiteral("held"));
}

TEST(DragDrop, AColumnBlockKeepsItsShapeOnlyWhenTheSourceSaysSo)
{
    auto source = Editor(QStringLiteral("abcd\r\nefgh\r\nijkl"));
    source->Core()->SetOptions(source->Core()->Options() | soEnableBlockSel);
    source->Core()->SetSelRect(QRect(QPoint(1, 0), QPoint(3, 1)));
    auto target = Editor(QStringLiteral("12345\r\n67890"));
    DragLoopScope loop([&](std::unique_ptr<QMimeData> data) {
        return DropOn(*target, data.get(), At(*target, 2, 0), Qt::ControlModifier);
    });
    source->Core()->BeginOLEDrag();
    EXPECT_EQ(target->Text(), QStringLiteral("12bc345\r\n67fg890"));
    EXPECT_EQ(source->Text(), QStringLiteral("abcd\r\nefgh\r\nijkl"));  // copied

    // The same rows from a program that gives no block type arrive as a stream of text.
    auto plain = Editor(QStringLiteral("12345\r\n67890"));
    DropOn(*plain, TextData(QStringLiteral("bc\r\nfg\r\n")).get(), At(*plain, 2, 0));
    EXPECT_EQ(plain->Text(), QStringLiteral("12bc\r\nfg\r\n345\r\n67890"));
}

TEST(DragDrop, ThePlacesThatRefuseTextTakeNothingAndTheSourceKeepsIt)
{
    auto source = Editor(QStringLiteral("one two"));
    source->Core()->SetSelection(0, 3, false);
    auto target = Editor(QStringLiteral("abc\r\ndef"));
    target->Core()->OnCanInsert = [](TSyntMemoCore*, int pos, bool& allow) { allow = pos < 4; };
    const auto drag = [&](QPoint pt, Qt::DropAction* over) {
        DragLoopScope loop([&](std::unique_ptr<QMimeData> data) {
            return DropOn(*target, data.get(), pt, Qt::NoModifier, over);
        });
        return source->Core()->BeginOLEDrag();
    };

    // The caret follows the mouse, and where text may not go the effect is none.
    Qt::DropAction over = Qt::CopyAction;
    EXPECT_FALSE(drag(At(*target, 1, 1), &over));
    EXPECT_EQ(over, Qt::IgnoreAction);
    EXPECT_EQ(target->Core()->CaretPos(), (TCaretPos{1, 1}));
    target->Core()->SetReadOnly(true);
    EXPECT_FALSE(drag(At(*target, 1, 0), &over));
    EXPECT_EQ(over, Qt::IgnoreAction);
    EXPECT_EQ(target->Text(), QStringLiteral("abc\r\ndef"));
    EXPECT_EQ(source->Text(), QStringLiteral("one two"));

    // A drop handler that takes the drop leaves the text to it.
    target->Core()->SetReadOnly(false);
    target->Core()->OnOleDrop = [](TSyntMemoCore*, const QMimeData*, Qt::KeyboardModifiers, QPoint,
                                   Qt::DropAction& effect, bool& handled) {
        effect = Qt::CopyAction;
        handled = true;
    };
    EXPECT_TRUE(drag(At(*target, 1, 0), &over));
    EXPECT_EQ(target->Text(), QStringLiteral("abc\r\ndef"));
    EXPECT_EQ(source->Text(), QStringLiteral("one two"));
}

TEST(DragDrop, FilesAndPicturesAreHandedOnToTheParent)
{
    // A window that takes drops of any kind, around the editor.
    class Catcher : public QWidget {
    public:
        int entered = 0;

    protected:
        void dragEnterEvent(QDragEnterEvent* Event) override
        {
            ++entered;
            Event->acceptProposedAction();
        }
    } parent;
    parent.setAcceptDrops(true);
    auto memo = Editor(QStringLiteral("abc"));
    memo->setParent(&parent);
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))});
    QMimeData picture;
    picture.setImageData(QImage(2, 2, QImage::Format_RGB32));
    for (const QMimeData* data : {&files, &picture}) {
        // Ignored, the system passes the drag to the nearest parent that takes drops.
        QDragEnterEvent enter(At(*memo, 1, 0), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        const int before = parent.entered;
        QApplication::sendEvent(memo->viewport(), &enter);
        EXPECT_EQ(parent.entered, before + 1);
        QDropEvent drop(At(*memo, 1, 0), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(memo->viewport(), &drop);
        EXPECT_FALSE(drop.isAccepted());
    }
    EXPECT_EQ(memo->Text(), QStringLiteral("abc"));
}

TEST(DragDrop, TheSourceMayChangeOrVanishBeforeTheDrop)
{
    // The dragged text changed under the selection: the drop gets the text dragged, and
    // what the selection holds now is not deleted.
    auto source = Editor(QStringLiteral("one two three"));
    auto target = Editor(QStringLiteral("abc"));
    source->Core()->SetSelection(4, 3, false);
    {
        DragLoopScope loop([&](std::unique_ptr<QMimeData> data) {
            source->Core()->SetSelText(QStringLiteral("TWO"));
            source->Core()->SetSelection(4, 3, false);
            return DropOn(*target, data.get(), At(*target, 0, 0));
        });
        source->Core()->BeginOLEDrag();
    }
    EXPECT_EQ(target->Text(), QStringLiteral("twoabc"));
    EXPECT_EQ(source->Text(), QStringLiteral("one TWO three"));

    // The same inside one editor: the drag's copy lands, nothing is taken away.
    source->Core()->SetSelection(0, 3, false);
    {
        DragLoopScope loop([&](std::unique_ptr<QMimeData> data) {
            source->Core()->SetSelText(QStringLiteral("ONE"));
            source->Core()->SetSelection(0, 3, false);
            return DropOn(*source, data.get(), At(*source, 13, 0));
        });
        source->Core()->BeginOLEDrag();
    }
    EXPECT_EQ(source->Text(), QStringLiteral("ONE TWO threeone"));

    // The source editor is closed while its drag goes on: the drop still has the text.
    source->Core()->SetSelection(0, 3, false);
    DragLoopScope loop([&](std::unique_ptr<QMimeData> data) {
        source.reset();
        return DropOn(*target, data.get(), At(*target, 0, 0));
    });
    EXPECT_TRUE(source->Core()->BeginOLEDrag());
    EXPECT_FALSE(source);
    EXPECT_EQ(target->Text(), QStringLiteral("ONEtwoabc"));
}

TEST(DragDrop, FiftyMegabytesArriveWhole)
{
    QString big;
    const QString line = QStringLiteral("%1\r\n").arg(QString(98, QLatin1Char('x')));
    big.reserve(50 * 1024 * 1024);
    while (big.size() + line.size() <= 50 * 1024 * 1024)
        big += line;
    auto memo = Editor(QStringLiteral("ab"));
    EXPECT_EQ(DropOn(*memo, TextData(big).get(), At(*memo, 1, 0)), Qt::MoveAction);
    EXPECT_EQ(memo->Core()->TextLength(), big.size() + 2);
    EXPECT_EQ(memo->Core()->LineCount(), int(big.size() / line.size()) + 1);
}
