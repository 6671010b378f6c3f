/*
 * Applies the fold, bookmark and search options to an editor core, in that order; an option that
 * is missing or empty changes nothing. Fold and Bookmark split their lists at commas and turn line
 * numbers counted from 1 into indexes counted from 0. A bad item is reported on standard error and
 * the remaining ones still take effect.
 */
#include "tools/shot/EditorShotFold.h"

#include "editor/ecBookmarks.h"
#include "editor/ecGutter.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/ImageList.h"
#include "tools/shot/Shots.h"

#include <QPainter>
#include <QTextStream>

namespace {

void Fold(TSyntMemoCore* core, const QString& value)
{
    for (const QString& item : value.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int line = item.trimmed().toInt(&ok) - 1;
        // The range is tested before ToggleCollapse, so the core is not asked about a line it does
        // not have. A refusal by the core ends in the same message.
        if (!ok || line < 0 || line >= core->LineCount() || !core->ToggleCollapse(line))
            QTextStream(stderr) << "taldrix-shot: nothing folds on line " << item << '\n';
    }
}

// The program's own images come with its main window; the picture draws ten numbered
// flags of its own and shows each bookmark's number in the line-number band.
void GiveBookmarkImages(TSyntMemoCore* core)
{
    constexpr int size = 12;
    auto* images = new TImageList(core);
    images->SetWidth(size);
    images->SetHeight(size);
    // Ten cells of 12 pixels make a strip 120 wide; flag 7 starts at x = 84.
    QImage strip(size * 10, size, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    QFont font = painter.font();
    font.setPixelSize(9);
    font.setBold(true);
    painter.setFont(font);
    for (int i = 0; i < 10; ++i) {
        // A one-pixel outline makes the drawn shape one pixel larger than its rectangle, so 11
        // pixels fill the 12-pixel cell without touching the next.
        const QRect box(i * size, 0, size - 1, size - 1);
        painter.setPen(QColor(0, 0, 128));
        painter.setBrush(QColor(64, 128, 255));
        painter.drawRoundedRect(box, 2, 2);
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, QString::number(i));
    }
    painter.end();
    images->Add(strip);
    core->Gutter()->SetImages(images);
    // The remainder keeps the image index within the ten flags: bookmark 13 shows flag 3.
    core->OnSetBookmark = [](TSyntMemoCore*, TBookmark* bookmark, bool&) {
        bookmark->SetImageIndex(bookmark->BmIndex() % 10);
        bookmark->SetBand(0);
    };
}

void Bookmark(TSyntMemoCore* core, const QString& value)
{
    // The images and the handler must be in place before the first SetBookmark, or the bookmarks
    // would be set without their flags.
    GiveBookmarkImages(core);
    for (const QString& item : value.split(u',', Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(u':');
        bool okIndex = false;
        bool okLine = false;
        const int index = parts.value(0).toInt(&okIndex);
        const int line = parts.value(1).toInt(&okLine) - 1;
        // "3:12" sets bookmark 3 at column 0 of line index 11. A missing half reads as an empty
        // string, which fails as a number.
        if (parts.size() != 2 || !okIndex || !okLine || line < 0 || line >= core->LineCount()) {
            QTextStream(stderr) << "taldrix-shot: --bookmark wants N:LINE, not " << item << '\n';
            continue;
        }
        core->SetBookmark(index, core->CaretPosToStrPos(TCaretPos{0, line}).Value());
    }
}

void Search(TSyntMemoCore* core, const QString& value)
{
    const QString text = core->Text();
    // The search resumes behind each match, so marks do not overlap: "aa" in "aaaa" is marked at 0
    // and 2. The value must not be empty, since the position would then never advance;
    // ApplyFoldOptions sees to that.
    for (qsizetype at = text.indexOf(value, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(value, at + value.size(), Qt::CaseInsensitive))
        core->SetSearchMark(int(at), int(value.size()), true);
    core->Invalidate();
}

}  // namespace

void ApplyFoldOptions(TSyntMemoCore* core)
{
    if (const QString value = ShotOption(QStringLiteral("fold")); !value.isEmpty())
        Fold(core, value);
    if (const QString value = ShotOption(QStringLiteral("bookmark")); !value.isEmpty())
        Bookmark(core, value);
    if (const QString value = ShotOption(QStringLiteral("search")); !value.isEmpty())
        Search(core, value);
}
