#include "tools/shot/EditorShotHint.h"

#include "editor/ecGutter.h"
#include "editor/ecHintPopup.h"
#include "editor/ecSyntMemo.h"
#include "tools/shot/Shots.h"

#include <QPainter>
#include <QTextStream>
#include <QTimer>

namespace {

// A copy of the hint window inside the editor, so the editor's picture holds it.
class HintCopy : public QWidget {
public:
    HintCopy(QWidget* Parent, TSyntHintWindow* Hint) : QWidget(Parent), FHint(Hint) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        TSyntHintPopup::PaintHint(painter, *FHint, rect());
    }

private:
    TSyntHintWindow* FHint;
};

}  // namespace

void ApplyHintOptions(TSyntaxMemo* memo)
{
    const QString value = ShotOption(QStringLiteral("hint-fold"));
    if (value.isEmpty())
        return;
    TSyntMemoCore* core = memo->Core();
    bool ok = false;
    const int line = value.toInt(&ok) - 1;
    if (!ok || line < 0 || line >= core->LineCount() || core->IsLineCollapsed(line) != 1) {
        QTextStream(stderr) << "taldrix-shot: no folded block starts on line " << value << '\n';
        return;
    }
    // The hint comes to a mouse resting over a drawn editor: the lines are laid out first.
    memo->viewport()->repaint();
    const int top = core->LineTop(line);
    const QRect button = core->Gutter()->ExpBtnRect(top, top + core->LineHeight(line));
    core->ShowCollapsedHint(line, button);
    TSyntHintWindow* hint = core->HintWindow();
    if (!hint->Visible()) {
        QTextStream(stderr) << "taldrix-shot: the block on line " << value << " has nothing to preview\n";
        return;
    }
    // The picture is taken at once; the hint stays for it.
    core->HintTimer()->stop();
    auto* copy = new HintCopy(memo, hint);
    copy->setGeometry(QRect(memo->mapFromGlobal(hint->BoundsRect().topLeft()), hint->BoundsRect().size()));
    copy->show();
    copy->raise();
}
