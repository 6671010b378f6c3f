// Controls embedded in the text of an editor widget: placed on its text area in their
// line, hidden below it, and harmless once destroyed elsewhere.

#include "editor/ecEmbObjControls.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"

#include <QPushButton>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct ControlRig {
    TecEmbeddedObjects src;
    TSyntaxMemo memo;

    ControlRig()
    {
        memo.resize(300, 200);
        memo.SetTextSource(&src);
        QStringList lines;
        for (int i = 0; i < 60; ++i)
            lines << QStringLiteral("line %1").arg(i);
        src.Lines()->SetText(lines.join(QStringLiteral("\r\n")));
        memo.show();
        src.SetControlSite(memo.Core());
    }
    ~ControlRig() { memo.SetTextSource(nullptr); }
    int LineStart(int line) const { return src.Lines()->LineIndex(line) - 1; }
};

TEST(EmbeddedObjects, ControlsSitInTheirLineAndHideBelowTheText)
{
    ControlRig rig;
    ASSERT_EQ(rig.src.ControlSite(), rig.memo.Core());
    auto* near = new QPushButton(QStringLiteral("Zapisz"));
    near->resize(40, 10);
    auto* far = new QPushButton(QStringLiteral("Dalej"));
    far->resize(40, 10);
    auto* nearObj = static_cast<TecEmbeddedControl*>(
        rig.src.InsertControl(std::make_unique<TecEmbeddedControl>(near), rig.LineStart(1) + 2));
    rig.src.InsertControl(std::make_unique<TecEmbeddedControl>(far), rig.LineStart(50));
    EXPECT_TRUE(rig.src.HasControls());
    EXPECT_EQ(near->parentWidget(), rig.memo.viewport());
    EXPECT_TRUE(near->isVisible());
    EXPECT_FALSE(far->isVisible());
    // Vertically centred in the line that holds it, at the caret column of its position.
    TSyntMemoCore* core = rig.memo.Core();
    const QPoint at = core->CaretToMouse(2, 1);
    EXPECT_EQ(near->x(), at.x());
    EXPECT_EQ(near->y(), at.y() + (core->LineHeight(TCaretPos{2, 1}) - 10) / 2);
    EXPECT_EQ(nearObj->GetSize(core, core->Canvas()), QSize(40, 10));

    core->SetTopLine(45);
    EXPECT_FALSE(near->isVisible());
    EXPECT_TRUE(far->isVisible());

    // Scrolled back, then the far one destroyed by someone else while hidden, the near one
    // while shown: both stay in the text, measuring nothing.
    core->SetTopLine(0);
    EXPECT_TRUE(near->isVisible());
    delete far;
    delete near;
    ASSERT_EQ(rig.src.Count(), 2);
    EXPECT_EQ(nearObj->Control(), nullptr);
    EXPECT_EQ(nearObj->GetSize(core, core->Canvas()), QSize(0, 0));
    rig.src.LayoutControls();
    rig.memo.repaint();
    rig.src.Lines()->InsertTxt(QStringLiteral("x"), 0);
    EXPECT_EQ(rig.src.Items(0)->GetPosition(), rig.LineStart(1) + 2);
}

TEST(EmbeddedObjects, DeletedTextTakesItsControlsAlong)
{
    ControlRig rig;
    QPointer<QPushButton> button = new QPushButton;
    rig.src.InsertControl(std::make_unique<TecEmbeddedControl>(button.data()), 5);
    rig.src.Lines()->DeleteTxt(2, 6);
    EXPECT_EQ(rig.src.Count(), 0);
    EXPECT_TRUE(button.isNull());
    EXPECT_FALSE(rig.src.HasControls());
}

}  // namespace
