// Stored forms of key maps: the compact hex text, component streams, and the key list of
// old stored maps.

#include "editing/tests/KeyMappingFixtures.h"
#include "engine/ecTextForm.h"
#include "platform/ClassRegistry.h"

#include <QFile>

namespace {

// Little-endian 32-bit numbers as the hex text.
QString Hex(std::initializer_list<quint32> values)
{
    // Each value gives four bytes, lowest first, so 0x25 becomes "25000000". One number is
    // therefore eight hex digits, which the tests rely on when they cut or patch a text at a fixed
    // position.
    QByteArray bytes;
    for (quint32 v : values)
        for (int b = 0; b < 4; ++b)
            bytes.append(char((v >> (8 * b)) & 0xFF));
    return QString::fromLatin1(bytes.toHex().toUpper());
}

void RegisterMappingClass()
{
    // The lambda initialises a function-local static, so the class is registered at the first call
    // only, however many tests call this.
    static const bool done = [] {
        RegisterClass<TSyntKeyMapping>();
        return true;
    }();
    (void)done;
}

}  // namespace

TEST(KeyMappingText, WritesNumbersAsLittleEndianHex)
{
    TSyntKeyMapping map;
    map.Add(1, {}, {}, {}, 0x25);
    // Read in groups of eight digits: command 1, one stroke, one key in that stroke, key 0x25. A
    // command record is its number and stroke count, then for each stroke a key count and the
    // keys.
    EXPECT_EQ(map.AsString(), QStringLiteral("01000000010000000100000025000000"));

    // Items without a number are left out; a stroke without keys is a count of 0.
    map.Add(0, {}, {}, {}, 0x42);
    map.Add(2, {}, {}, {}, 0)->KeyStrokes()->Add();
    // The item numbered 0 leaves no trace although it has a stroke. Command 2 adds the tail 2, 1,
    // 0: its number, one stroke, no keys.
    EXPECT_EQ(map.AsString(), Hex({1, 1, 1, 0x25, 2, 1, 0}));

    TSyntKeyMapping zeros;
    zeros.Add(0, {}, {}, {}, 0x25);
    EXPECT_EQ(zeros.AsString(), QString());
}

TEST(KeyMappingText, ReadingReplacesTheStrokesOfNamedItemsOnly)
{
    TSyntKeyMapping edited;
    edited.AddDefaultCommands();
    edited.CommandByID(304)->KeyStrokes()->Clear();
    // The low word is the first key and the high word the second: 0x404F is Ctrl+O and 0x004B is
    // K, which gives the "Ctrl+O · K" checked below.
    edited.CommandByID(7)->KeyStrokes()->AddDbl(0x004B404F);
    edited.CommandByID(1)->KeyStrokes()->Items(0)->KeyDefs()->Items(0)->SetShortCut(0x8025);
    const QString text = edited.AsString();

    TSyntKeyMapping map;
    map.AddDefaultCommands();
    // The target starts from the full table, so command 304 can end up without strokes only if the
    // text names it with a stroke count of 0. Leaving it out would mean "keep what is there".
    map.SetAsString(text);
    EXPECT_EQ(map.AsString(), text);
    EXPECT_EQ(StrokeTexts(map.CommandByID(7)), QStringList{QStringLiteral("Ctrl+O \u00B7 K")});
    EXPECT_EQ(map.CommandByID(304)->KeyStrokes()->Count(), 0);

    // Unknown numbers are skipped; items the text does not name keep their strokes; hex
    // digits of either case.
    TSyntKeyMapping small;
    small.Add(1, {}, {}, {}, 0x25);
    small.Add(2, {}, {}, {}, 0x27);
    // Command 999 has two strokes, {0x41} and {0x42, 0x43}. The reader must walk through both to
    // find where the next record starts: command 1, one stroke of two keys, 0x4043 (Ctrl+C) and
    // 0x4B (K).
    small.SetAsString(Hex({999, 2, 1, 0x41, 2, 0x42, 0x43, 1, 1, 2, 0x4043, 0x4B}).toLower());
    EXPECT_EQ(StrokeTexts(small.CommandByID(1)), QStringList{QStringLiteral("Ctrl+C \u00B7 K")});
    EXPECT_EQ(StrokeTexts(small.CommandByID(2)), QStringList{QStringLiteral("Right")});

    // Nothing to read.
    for (const QString& empty : {QString(), QStringLiteral("0")}) {
        // A lone "0" is accepted as empty although its length is odd; the strokes read just before
        // must survive both texts.
        small.SetAsString(empty);
        EXPECT_EQ(StrokeTexts(small.CommandByID(1)), QStringList{QStringLiteral("Ctrl+C \u00B7 K")});
    }
}

TEST(KeyMappingText, ATextThatDoesNotReadChangesNothing)
{
    // Command 1 with 10 000 strokes of one key each. Cutting the last eight digits below removes
    // exactly one number, the key of the final stroke.
    QString manyStrokes = Hex({1, 10000});
    for (int i = 0; i < 10000; ++i)
        manyStrokes += Hex({1, 0x41});
    struct Case {
        const char* what;
        QString text;
    };
    // Most cases spoil the valid 32-digit text for 1, 1, 1, 0x25 in one place. The huge counts
    // must be refused against the data that is left, and 2^31 would turn negative in a signed
    // 32-bit number. In the last case command 1 announces five strokes but only one follows.
    const Case cases[] = {
        {"odd length", Hex({1, 1, 1, 0x25}) + QStringLiteral("0")},
        {"bytes not whole numbers", Hex({1, 1, 1, 0x25}) + QStringLiteral("00")},
        {"not hex", Hex({1, 1, 1, 0x25}).replace(8, 1, QStringLiteral("G"))},
        {"blank inside", Hex({1, 1, 1, 0x25}).replace(31, 1, QStringLiteral(" "))},
        {"non-ASCII digit", Hex({1, 1, 1, 0x25}).replace(0, 1, QStringLiteral("\u0661"))},
        {"stroke count 2^31", Hex({1, 0x80000000u, 1, 0x25})},
        {"stroke count 2^31-1", Hex({1, 0x7FFFFFFFu, 1, 0x25})},
        {"key count 2^31", Hex({1, 1, 0x80000000u, 0x25})},
        {"key count beyond the end", Hex({1, 1, 2, 0x25})},
        {"strokes beyond the end", Hex({1, 2, 1, 0x25})},
        {"command without stroke count", Hex({1, 1, 1, 0x25, 2})},
        {"10 000 strokes, the last one cut", manyStrokes.left(manyStrokes.size() - 8)},
        // the first record reads, the second does not: the first is not applied either
        {"fails half-way", Hex({2, 1, 1, 0x41, 1, 5, 1, 0x25})},
    };
    TSyntKeyMapping map;
    map.AddDefaultCommands();
    const QString before = map.AsString();
    for (const Case& c : cases) {
        EXPECT_THROW(map.SetAsString(c.text), EReadError) << c.what;
        // The same map serves the whole loop, so comparing the full text after each case also
        // shows that no earlier failure left a partial change behind.
        EXPECT_EQ(map.AsString(), before) << c.what;
    }
    // The same 10 000 strokes whole are read.
    map.SetAsString(manyStrokes);
    // The count alone was no reason to refuse the cut text above: with its last key present it
    // reads in full, and the 10 000 strokes replace those from the table.
    EXPECT_EQ(map.CommandByID(1)->KeyStrokes()->Count(), 10000);
}

TEST(KeyMappingText, ComponentStreamReadsBackWhatItWrote)
{
    TSyntKeyMapping map;
    map.setObjectName(QStringLiteral("Keys"));
    map.AddDefaultCommands();
    // From here on, values are changed at three levels: a flag of the map, a flag of a single key,
    // and a caption whose quotes and non-ASCII letters have to survive the text form.
    map.SetUseFirstControlKeys(true);
    map.CommandByID(2)->KeyStrokes()->Items(0)->KeyDefs()->Items(0)->SetOptionalControlKeys(true);
    map.CommandByID(3)->SetCaption(QStringLiteral("W g\u00F3r\u0119 'x'"));
    const QByteArray text = WriteTextForm(&map, &map);
    // Neither the old key list nor the compact hex text goes into a component stream; the strokes
    // are stored through the item list instead.
    EXPECT_FALSE(text.contains("KeyInfo"));
    EXPECT_FALSE(text.contains("AsString"));

    TSyntKeyMapping back;
    ReadTextFormWithKeyInfo(&back, ParseTextForm(text), {});
    // The compact text covers numbers and strokes only, so flags, captions and categories need the
    // separate checks below. The table was never added to this map, so they can only come from the
    // stream.
    EXPECT_EQ(back.AsString(), map.AsString());
    EXPECT_TRUE(back.UseFirstControlKeys());
    EXPECT_TRUE(back.CommandByID(2)->KeyStrokes()->Items(0)->KeyDefs()->Items(0)->OptionalControlKeys());
    EXPECT_EQ(back.CommandByID(3)->Caption(), QStringLiteral("W g\u00F3r\u0119 'x'"));
    EXPECT_FALSE(back.CommandByID(341)->Customizable());
    EXPECT_EQ(back.CommandByID(700)->Category(), QStringLiteral("Tools"));
    EXPECT_EQ(back.CommandByID(700)->GetDisplayName(), QStringLiteral("Auto completion popup"));
    // Writing the copy again must give identical bytes, which also covers stored properties not
    // checked one by one above.
    EXPECT_EQ(WriteTextForm(&back, &back), text);
}

TEST(KeyMappingText, OldKeyListAddsTheTableAndReplacesTheStrokesItNames)
{
    QFile file(QStringLiteral(EDITING_TEST_DATA "/legacy-keyinfo.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TSyntKeyMapping map;
    // The map is empty before the read. Its 200 items come from the default table, which is added
    // first so that the key list has commands whose strokes it can replace.
    ReadTextFormWithKeyInfo(&map, ParseTextForm(file.readAll()), {});
    EXPECT_EQ(map.Items()->Count(), 200);
    EXPECT_TRUE(map.UseFirstControlKeys());
    EXPECT_EQ(StrokeTexts(map.CommandByID(1)), (QStringList{QStringLiteral("Alt+Left"), QStringLiteral("Left")}));
    EXPECT_EQ(StrokeTexts(map.CommandByID(377)), QStringList{QStringLiteral("Ctrl+K \u00B7 B")});
    EXPECT_EQ(StrokeTexts(map.CommandByID(378)), QStringList{QStringLiteral("Ctrl+K \u00B7 Alt+K")});
    EXPECT_EQ(map.CommandByID(304)->KeyStrokes()->Count(), 0);
    EXPECT_EQ(StrokeTexts(map.CommandByID(2)), QStringList{QStringLiteral("Right")});  // not named: as in the table
}

TEST(KeyMappingText, OldKeyListOfANamedChildMap)
{
    // The child map does not exist yet: the reader has to create it from the class name in the
    // text, so the class is registered first.
    RegisterMappingClass();
    const QByteArray text =
        "object SyntaxEditsRes: TComponent\r\n"
        "  object CtrlKeyMapping: TSyntKeyMapping\r\n"
        "    KeyInfo = (\r\n      301\r\n      16451\r\n      0)\r\n"
        "  end\r\n"
        "end\r\n";
    TComponent module;
    TTextFormReadOptions options;
    options.AllowedChildClasses = {&TSyntKeyMapping::staticMetaObject};
    ReadTextFormWithKeyInfo(&module, ParseTextForm(text), options);
    auto* map = qobject_cast<TSyntKeyMapping*>(module.FindComponent(u"CtrlKeyMapping"));
    ASSERT_NE(map, nullptr);
    // The list names a single command, yet the child receives the whole table, just as a map read
    // as the root object does.
    EXPECT_EQ(map->Items()->Count(), 200);
    EXPECT_EQ(StrokeTexts(map->CommandByID(301)), QStringList{QStringLiteral("Ctrl+C")});
}

TEST(KeyMappingText, OldKeyListThatDoesNotReadFailsBeforeAnythingChanges)
{
    struct Case {
        const char* what;
        QByteArray list;
    };
    const Case cases[] = {
        {"not whole triples", "(\r\n 1\r\n 37)"},
        {"beyond 32 bits", "(\r\n 1\r\n 4294967296\r\n 0)"},
        {"a string", "(\r\n 1\r\n 'Left'\r\n 0)"},
        {"not a list", "1"},
    };
    for (const Case& c : cases) {
        // The flag stands before the key list, so a reader that applied values as it went would
        // already have set it when the list fails. The list starts on the third line, the one the
        // error message has to name.
        const QByteArray text = "object M: TSyntKeyMapping\r\n  UseFirstControlKeys = True\r\n  KeyInfo = " + c.list +
                                "\r\nend\r\n";
        TSyntKeyMapping map;
        EXPECT_THROW(ReadTextFormWithKeyInfo(&map, ParseTextForm(text), {}), EReadError) << c.what;
        EXPECT_EQ(map.Items()->Count(), 0) << c.what;
        EXPECT_FALSE(map.UseFirstControlKeys()) << c.what;

        // A reader that skips what does not fit reads the rest.
        TTextFormReadOptions lenient;
        QStringList reported;
        lenient.OnError = [&](const QString& message, bool& handled) {
            reported << message;
            // Marking the error as handled lets the reader go on; without a handler the same text
            // throws, as checked above.
            handled = true;
        };
        TSyntKeyMapping skipped;
        ReadTextFormWithKeyInfo(&skipped, ParseTextForm(text), lenient);
        EXPECT_TRUE(skipped.UseFirstControlKeys()) << c.what;
        // A skipped key list does not bring in the default table either, so the map stays empty
        // while the flag is still read.
        EXPECT_EQ(skipped.Items()->Count(), 0) << c.what;
        ASSERT_EQ(reported.size(), 1) << c.what;
        EXPECT_TRUE(reported[0].startsWith(QStringLiteral("Error reading M.KeyInfo (line 3)"))) << c.what;
    }

    // A key list that an item list after it replaces anyway leaves just that item list.
    TSyntKeyMapping source;
    source.Add(5, QStringLiteral("C"), {}, QStringLiteral("Five"), 0x41);
    QByteArray written = WriteTextForm(&source, &source);
    // The old list is put directly in front of the item list, so both are present and the items
    // are read last.
    written.replace("  Items = <", "  KeyInfo = (\r\n 1\r\n 37\r\n 0)\r\n  Items = <");
    TSyntKeyMapping map;
    ReadTextFormWithKeyInfo(&map, ParseTextForm(written), {});
    // One item, not 200: neither the table nor the stroke for command 1 remains.
    EXPECT_EQ(map.Items()->Count(), 1);
    EXPECT_EQ(map.CommandByID(5)->GetDisplayName(), QStringLiteral("Five"));
}
