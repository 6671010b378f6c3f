// The tree view beside the editor picture. The shipped lexers give their tree nodes no
// images, styles or group paths; so the picture shows how those look, the rules named
// "Class..." and "Function..." that have none of their own get an image, a style and a
// group ("Klasy", "Funkcje") here, and the other displayed rules an image.
#include "tools/shot/EditorShotTree.h"

#include "editor/ecSyntMemo.h"
#include "editor/ecSyntTree.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_library.h"
#include "engine/ecSyntAnal_rules.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/Font.h"
#include "platform/ImageList.h"
#include "tools/shot/Shots.h"
#include "tools/shot/ShotAnalysis.h"

#include <QCoreApplication>
#include <QPainter>
#include <QSplitter>

namespace {

// The values are positions in the list ShotImages builds, so both must keep the same order:
// imgClass is 0 and imgGroup is 3.
enum ShotImage { imgClass, imgFunction, imgTag, imgGroup };

// Draws one 16-pixel icon, a white letter on a filled disc or rounded square with a darker
// outline.
QImage Icon(QColor fill, const QString& letter, bool round)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(fill.darker(150));
    p.setBrush(fill);
    // The half-pixel coordinates centre the one-pixel outline on whole pixels: from 1.5 to 14.5 it
    // covers pixels 1 to 14, leaving a clear pixel at the border.
    if (round)
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    else
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letter);
    return image;
}

TImageList* ShotImages(QObject* owner)
{
    auto* images = new TImageList(owner);
    images->Add(Icon(QColor(0x2a, 0x6f, 0xc9), QStringLiteral("C"), false));
    images->Add(Icon(QColor(0x8a, 0x3f, 0xb8), QStringLiteral("f"), true));
    images->Add(Icon(QColor(0xe0, 0x7b, 0x22), QStringLiteral("<"), false));
    images->Add(Icon(QColor(0xc8, 0xa0, 0x20), QStringLiteral("≡"), false));
    return images;
}

// Adds a format to the lexer's own collection, so the rules of that lexer can refer to it, and
// returns it for them.
TSyntaxFormat* AddStyle(TSyntAnalyzer* lexer, const QString& name, TFormatType type, TColor color, TColor bg,
                        TFont::TFontStyles attrs)
{
    TSyntaxFormat* style = lexer->Formats()->Add();
    style->SetDisplayName(name);
    style->SetFormatType(type);
    style->Font()->SetColor(color);
    style->Font()->SetStyle(attrs);
    style->SetBgColor(bg);
    return style;
}

// Fills in tree images, styles and groups for one lexer's rules. The styles are created when first
// needed and then shared by the rules of that lexer; another lexer gets its own set, because the
// pointers start as null in each call.
void DecorateRules(TSyntAnalyzer* lexer)
{
    TSyntaxFormat* classStyle = nullptr;
    TSyntaxFormat* functionStyle = nullptr;
    TSyntaxFormat* groupStyle = nullptr;
    for (int i = 0; i < lexer->BlockRules()->Count(); ++i) {
        TTagBlockCondition* rule = lexer->BlockRules()->Items(i);
        // Rules that already have a group, an image or a style keep their look. As each rule
        // handled here receives an image, a second pass over the same lexer would leave it alone.
        if (!rule->DisplayInTree() || rule->BlockType() != btRangeStart || !rule->GroupFmt().isEmpty() ||
            rule->TreeItemImage() != -1 || rule->TreeItemStyleObj())
            continue;
        const QString name = rule->DisplayName();
        if (!groupStyle)
            groupStyle = AddStyle(lexer, QStringLiteral("Tree group"), ftFontAttr, TColor(0x404040),
                                  TColor(0xE8F0F0), TFont::fsItalic);
        if (name.startsWith(QStringLiteral("Class"))) {
            if (!classStyle)
                classStyle = AddStyle(lexer, QStringLiteral("Tree class"), ftFontAttr, TColor(0x80000), clNone,
                                      TFont::fsBold);
            rule->SetTreeItemImage(imgClass);
            rule->SetTreeItemStyleObj(classStyle);
            rule->SetGroupFmt(QStringLiteral("Klasy"));
        } else if (name.startsWith(QStringLiteral("Function"))) {
            if (!functionStyle)
                functionStyle = AddStyle(lexer, QStringLiteral("Tree function"), ftColor, TColor(0x106010),
                                         clNone, {});
            rule->SetTreeItemImage(imgFunction);
            rule->SetTreeItemStyleObj(functionStyle);
            rule->SetGroupFmt(QStringLiteral("Funkcje"));
        } else {
            rule->SetTreeItemImage(imgTag);
            // These rules get an image but no group, so the group image and style below are
            // skipped.
            continue;
        }
        rule->SetTreeGroupImage(imgGroup);
        rule->SetTreeGroupStyleObj(groupStyle);
    }
}

}  // namespace

// Returns the widget to show. With the switch set this is a new splitter that has become the
// editor's parent, so the caller must go on with the result and not with the editor.
QWidget* WithSyntaxTree(TSyntaxMemo* memo)
{
    if (!ShotSwitch(QStringLiteral("tree")))
        return memo;
    TSyntMemoCore* core = memo->Core();
    // The lexer library is found as a child of the editor. Without one no rule is decorated, but
    // the tree view is still built.
    if (auto* library = memo->findChild<TSyntaxManager*>()) {
        for (int i = 0; i < library->AnalyzerCount(); ++i)
            DecorateRules(library->Items(i));
        // Changed rules start a new analysis.
        AwaitAnalysis(core);
    }
    auto* window = new QSplitter;
    // The size is read before the splitter takes the editor over and lays it out anew. An editor
    // 900 wide gives a window of 1180, with 280 for the tree.
    const QSize size = memo->size();
    auto* view = new TSyntaxTreeView(window);
    view->SetImages(ShotImages(window));
    view->SetAutoSynchronize(true);
    window->addWidget(view);
    window->addWidget(memo);
    window->resize(size.width() + 280, size.height());
    window->setSizes({280, size.width()});
    window->show();
    // The view is connected after the analysis has been awaited, so it builds from the decorated
    // rules.
    view->SetSyntaxMemo(core);
    // The tree is built in slices, and the loop runs them here until BuildSlice returns false. The
    // limit ends the loop even if that never happens.
    for (int i = 0; i < 1000000 && view->BuildSlice(); ++i) {
    }
    // Expanding comes after building, since it can open just the nodes that already exist.
    view->expandAll();
    // The caret's block shows selected, as it does while the user works.
    const int caret = core->Text().indexOf(QStringLiteral("function"));
    // "function" and a space take 9 characters, so 10 lands behind the first letter of the name: a
    // match at 40 puts the caret at 50. Without a match the caret goes to the start.
    core->SetCaretStrPos(caret >= 0 ? caret + 10 : 0);
    // Moving the caret may have scrolled the editor, so the view is set back to the top.
    core->SetTopLine(0);
    return window;
}
