// Cursor ids and the shapes they show; the control enumerations stored forms name.

#include "platform/ControlTypes.h"
#include "platform/Cursors.h"

#include <QMetaEnum>

// Pins down numbers that stored forms depend on: the pointer shape behind each cursor id, and the
// key names and values of the control enumerations. The keys are read through Qt's meta-object
// system in declared order, so a renamed, moved, renumbered or added key changes the list and
// fails the comparison.
TEST(Cursors, EveryIdShowsItsShapeAndTheRestShowTheParentsCursor)
{
    // An empty optional means no shape of its own. -1 and 5 get that answer just as crDefault
    // does, not an error.
    const std::pair<TCursor, std::optional<Qt::CursorShape>> table[] = {
        {crDefault, std::nullopt},
        {crArrow, Qt::ArrowCursor},
        {crIBeam, Qt::IBeamCursor},
        {crSizeNS, Qt::SizeVerCursor},
        {crDrag, Qt::DragMoveCursor},
        {crHSplit, Qt::SplitHCursor},
        {crHandPoint, Qt::PointingHandCursor},
        {TCursor(-1), std::nullopt},
        {TCursor(5), std::nullopt},
    };
    for (const auto& [id, shape] : table)
        EXPECT_EQ(CursorShape(id), shape) << id;
    EXPECT_EQ(crIBeam, -4);
    EXPECT_EQ(crHandPoint, -21);
}

TEST(ControlTypes, EnumerationsKeepTheNamesAndValuesFormsStore)
{
    auto names = [](const QMetaEnum& e) {
        QStringList out;
        for (int i = 0; i < e.keyCount(); ++i)
            out << QStringLiteral("%1=%2").arg(QLatin1String(e.key(i))).arg(e.value(i));
        return out;
    };
    EXPECT_EQ(names(QMetaEnum::fromType<TScrollStyle>()),
              (QStringList{"ssNone=0", "ssHorizontal=1", "ssVertical=2", "ssBoth=3"}));
    EXPECT_EQ(names(QMetaEnum::fromType<TBorderStyle>()), (QStringList{"bsNone=0", "bsSingle=1"}));
    // The centre comes last, with 2, not between left and right.
    EXPECT_EQ(names(QMetaEnum::fromType<TAlignment>()),
              (QStringList{"taLeftJustify=0", "taRightJustify=1", "taCenter=2"}));
    EXPECT_EQ(names(QMetaEnum::fromType<TEditCharCase>()),
              (QStringList{"ecNormal=0", "ecUpperCase=1", "ecLowerCase=2"}));
}
