/*
 * Checks text styles from single attributes up to whole collections: naming, change notices,
 * copying, comparing, layering, caching, editing through a dialog, border geometry and applying a
 * style to a text value. Many of the tests are tables of small lambdas that shape a fresh style
 * through MakeStyle; a loop then runs the operation and compares the outcome with the expected
 * one. The Merge and Intersect tables judge their results by IsEqual, which has its own table, and
 * add direct checks for font attributes that IsEqual can pass over. StylesTest.moc has to be
 * included after the Q_OBJECT class declared here, since moc's output needs its full definition.
 */
#include "engine/ecSyntAnal.h"
#include "engine/testing/FakeEditingServices.h"

#include <gtest/gtest.h>

namespace {

using Edit = std::function<void(TSyntaxFormat&)>;

// A style outside any collection, shaped by `edit`.
std::unique_ptr<TSyntaxFormat> MakeStyle(const Edit& edit = {})
{
    auto s = std::make_unique<TSyntaxFormat>();
    // Calling an empty std::function throws std::bad_function_call, so this test is what lets the
    // tables write {} for "no edit".
    if (edit)
        edit(*s);
    return s;
}

// Derives straight from TCollectionItem and not from TSyntCollectionItem, which is the difference
// the TSyntCollection constructor has to notice.
class TOtherItem : public TCollectionItem {
    Q_OBJECT
};

}  // namespace

// ---- named items and collections ----

TEST(StylesCollection, NewItemsTakeTheFirstFreeGeneratedName)
{
    TStylesCollection styles;
    EXPECT_EQ(styles.Add()->DisplayName(), QStringLiteral("Style 1"));
    EXPECT_EQ(styles.Add()->DisplayName(), QStringLiteral("Style 2"));
    // Leaves only "Style 2", now at index 0. The next name must fill the gap and be "Style 1"; a
    // number taken from the count, 1 + 1, would clash with the item still there.
    styles.Delete(0);
    EXPECT_EQ(styles.Add()->DisplayName(), QStringLiteral("Style 1"));
    EXPECT_TRUE(styles.Items(0)->Enabled());
}

TEST(StylesCollection, RenamingToAnotherItemsNameIsRefusedSilently)
{
    TStylesCollection styles;
    TSyntaxFormat* a = styles.Add();
    TSyntaxFormat* b = styles.Add();
    // The setter neither throws nor reports the clash; the old name simply stays, so callers must
    // read the name back to learn the outcome.
    b->SetDisplayName(QStringLiteral("Style 1"));
    EXPECT_EQ(b->DisplayName(), QStringLiteral("Style 2"));
    a->SetDisplayName(QStringLiteral("Style 1"));
    EXPECT_EQ(a->DisplayName(), QStringLiteral("Style 1"));
    b->SetDisplayName(QStringLiteral("style 1"));  // names differ in case: accepted
    EXPECT_EQ(b->DisplayName(), QStringLiteral("style 1"));
}

TEST(StylesCollection, LookupsCompareNamesExactly)
{
    TStylesCollection styles;
    TSyntaxFormat* s = styles.Add();
    EXPECT_EQ(styles.ItemByName(QStringLiteral("Style 1")), s);
    EXPECT_EQ(styles.ItemByName(QStringLiteral("style 1")), nullptr);
    EXPECT_TRUE(styles.ValidItem(s));
    EXPECT_FALSE(styles.ValidItem(nullptr));
    // ValidItem asks about membership: a live style that was never added is refused just like
    // null.
    const auto loose = MakeStyle();
    EXPECT_FALSE(styles.ValidItem(loose.get()));

    TStylesCollection rules;
    // GetUniqueName answers the bare base while it is free, then appends 1, 2 and so on without a
    // space, unlike the generated "Style 1". It reserves nothing: the answer moves on only after
    // an item really bears the name.
    EXPECT_EQ(rules.GetUniqueName(QStringLiteral("Rule")), QStringLiteral("Rule"));
    rules.Add()->SetDisplayName(QStringLiteral("Rule"));
    EXPECT_EQ(rules.GetUniqueName(QStringLiteral("Rule")), QStringLiteral("Rule1"));
    rules.Add()->SetDisplayName(QStringLiteral("Rule1"));
    EXPECT_EQ(rules.GetUniqueName(QStringLiteral("Rule")), QStringLiteral("Rule2"));
}

TEST(StylesCollection, OnlyNamedItemClassesMakeACollection)
{
    // A try block is used in place of EXPECT_THROW so that the message can be compared too;
    // ADD_FAILURE is reached only if the constructor accepts the class.
    try {
        TSyntCollection bad(TCollectionItemClass::Of<TOtherItem>());
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Allow only TSyntCollectionItem Class"));
    }
}

TEST(StylesCollection, ChangeNoticesNameTheItemOrTheWholeCollection)
{
    TStylesCollection styles;
    // Collects the items as reported: null stands for a change to the collection as a whole.
    std::vector<TSyntCollectionItem*> seen;
    styles.OnChange = [&](TSyntCollection* sender, TSyntCollectionItem* item) {
        EXPECT_EQ(sender, &styles);
        seen.push_back(item);
    };
    TSyntaxFormat* s = styles.Add();
    s->SetEnabled(true);  // no change
    s->SetEnabled(false);
    s->SetDisplayName(QStringLiteral("X"));
    styles.Clear();
    // In order: null from Add, s from SetEnabled(false), s from the renaming, null from Clear.
    // Naming the new item inside Add sends no notice of its own. After Clear the pointer s is only
    // compared, not followed.
    EXPECT_EQ(seen, (std::vector<TSyntCollectionItem*>{nullptr, s, s, nullptr}));
}

// ---- TSyntaxFormat attributes ----

TEST(StylesFormat, NewStyleHasItsDefaults)
{
    const auto s = MakeStyle();
    EXPECT_EQ(s->Font()->Name(), QStringLiteral("Courier New"));
    EXPECT_EQ(s->Font()->Size(), 10);
    EXPECT_EQ(s->BgColor(), clNone);
    EXPECT_EQ(s->VertAlignment(), vaCenter);
    // This default matters to the tables below: under ftFontAttr the font's colour and style count
    // in a comparison, but its name does not.
    EXPECT_EQ(s->FormatType(), ftFontAttr);
    EXPECT_EQ(s->FormatFlags(), AllFormatFlags);
    // 1023 is 2^10 - 1, so the full set fills exactly the ten lowest bits. A new flag changes this
    // number.
    EXPECT_EQ(int(s->FormatFlags()), 1023);
    EXPECT_FALSE(s->HasBorder());
    EXPECT_EQ(s->GetItemBaseName(), QStringLiteral("Style"));
}

TEST(StylesFormat, WritersNotifyTheirOwners)
{
    TStylesCollection styles;
    TSyntaxFormat* s = styles.Add();
    int own = 0;
    int collection = 0;
    s->OnChange = [&](QObject* sender) {
        EXPECT_EQ(sender, s);
        ++own;
    };
    // Adds 1 only when the notice names this very style, so a notice for the whole collection
    // would leave the count at 0.
    styles.OnChange = [&](TSyntCollection*, TSyntCollectionItem* item) { collection += item == s; };

    // The first four entries write back the value just read, so their notices show that these
    // setters do not compare first, unlike SetEnabled. The last one changes the font object behind
    // the style's back, and that change must still travel from font to style to collection. One
    // write has to give exactly one notice at each level.
    const std::pair<const char*, std::function<void()>> noticeEveryTime[] = {
        {"BgColor", [&] { s->SetBgColor(s->BgColor()); }},
        {"Font", [&] { s->SetFont(s->Font()); }},
        {"VertAlignment", [&] { s->SetVertAlignment(s->VertAlignment()); }},
        {"FormatType", [&] { s->SetFormatType(s->FormatType()); }},
        {"Hidden", [&] { s->SetHidden(false); }},
        {"BorderType", [&] { s->SetBorderTypeTop(blNone); }},
        {"BorderColor", [&] { s->SetBorderColorRight(TColor(0)); }},
        {"MultiLineBorder", [&] { s->SetMultiLineBorder(false); }},
        {"ReadOnly", [&] { s->SetReadOnly(false); }},
        {"ChangeCase", [&] { s->SetChangeCase(ccNone); }},
        {"font inside", [&] { s->Font()->SetColor(clRed); }},
    };
    for (const auto& [what, write] : noticeEveryTime) {
        own = collection = 0;
        write();
        EXPECT_EQ(own, 1) << what;
        EXPECT_EQ(collection, 1) << what;
    }
    // Three writes that must stay silent: flags equal to the present ones, the NoChange setter,
    // which still stores the colour, and a border side outside 0 to 3.
    own = 0;
    s->SetFormatFlags(s->FormatFlags());
    s->SetBgColorNoChange(clBlue);
    s->SetBorderType(4, blSolid);
    EXPECT_EQ(own, 0);
    EXPECT_EQ(s->BgColor(), clBlue);
    // A real change of the flags does notify, so the silence above comes from comparing and not
    // from a setter that never reports.
    s->SetFormatFlags(ffBold);
    EXPECT_EQ(own, 1);
}

TEST(StylesFormat, HiddenReadsTrueOnlyWithItsFlag)
{
    const auto s = MakeStyle([](TSyntaxFormat& f) { f.SetFormatFlags(ffBold); });
    // The value is stored although ffHidden is missing; only reading is masked. That is why adding
    // the flag later makes Hidden true without a second write.
    s->SetHidden(true);
    EXPECT_FALSE(s->Hidden());
    s->SetFormatFlags(TFormatFlags(ffBold) | ffHidden);
    EXPECT_TRUE(s->Hidden());
}

TEST(StylesFormat, BorderSidesOutsideZeroToThreeAreIgnored)
{
    const auto s = MakeStyle();
    // The values lie just below, just above and far beyond the range. Writes must be dropped
    // without touching a real side, and reads answer blNone and colour 0.
    for (int side : {-1, 4, 100}) {
        s->SetBorderType(side, blSolid);
        s->SetBorderColor(side, clRed);
        EXPECT_EQ(s->GetBorderType(side), blNone);
        EXPECT_EQ(s->GetBorderColor(side), TColor(0));
    }
    EXPECT_FALSE(s->HasBorder());
    // Index 3 is the bottom side, so the indexed setters and the named getters must reach the same
    // slot.
    s->SetBorderType(3, blDot);
    s->SetBorderColor(3, clRed);
    EXPECT_TRUE(s->HasBorder());
    EXPECT_EQ(s->BorderTypeBottom(), blDot);
    EXPECT_EQ(s->BorderColorBottom(), clRed);
}

TEST(StylesFormat, AssignCopiesEveryAttribute)
{
    TStylesCollection styles;
    TSyntaxFormat* from = styles.Add();
    from->SetDisplayName(QStringLiteral("Source"));
    from->SetEnabled(false);
    from->SetIsBlock(true);
    from->SetBgColor(clRed);
    from->Font()->SetName(QStringLiteral("DejaVu Sans"));
    from->Font()->SetStyle(fsItalic);
    from->SetVertAlignment(vaBottom);
    from->SetFormatType(ftCustomFont);
    from->SetHidden(true);
    from->SetReadOnly(true);
    from->SetMultiLineBorder(true);
    from->SetChangeCase(ccLower);
    from->SetBorderTypeLeft(blDash);
    from->SetBorderColorTop(clLime);
    // Set last, leaving just two flags: ffHidden so that Hidden can read true on the copy, and
    // ffFontName so that the custom font's name takes part in IsEqual.
    from->SetFormatFlags(TFormatFlags(ffHidden) | ffFontName);
    // Gets the name "Style 1", because the first item gave that name up when it became "Source".
    TSyntaxFormat* to = styles.Add();
    to->Assign(from);
    EXPECT_EQ(to->DisplayName(), QStringLiteral("Style 1"));  // the name is taken: refused
    EXPECT_FALSE(to->Enabled());
    EXPECT_TRUE(to->IsBlock());
    EXPECT_TRUE(to->Hidden());
    EXPECT_TRUE(to->IsEqual(from));
    // Attributes are also read one by one, so that the copy does not rest on IsEqual alone.
    EXPECT_EQ(to->Font()->Name(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(to->BorderTypeLeft(), blDash);
    EXPECT_EQ(to->BorderColorTop(), clLime);
}

// ---- comparing and layering ----

TEST(StylesFormat, IsEqualComparesWhatTheFormatTypeSetsAndTheBorders)
{
    struct Case {
        const char* what;
        // Sets the ground on which `other` is judged, such as the format type or the flags.
        Edit both;   // applied to both styles first
        Edit other;  // then to the second only
        bool equal;
    };
    // The cases come in pairs that show when a difference counts. A hidden mark differs under all
    // flags, but without ffHidden both styles read false and are equal. A font colour counts under
    // ftFontAttr but not under ftBackGround, and a font style not under ftColor. The font name
    // counts only for a custom font, and then with its case: "courier new" differs from "Courier
    // New", whereas Intersect treats such names as the same.
    const Case cases[] = {
        {"identical", {}, {}, true},
        {"name and enabled", {}, [](TSyntaxFormat& s) { s.SetEnabled(false); }, true},
        {"background", {}, [](TSyntaxFormat& s) { s.SetBgColor(clRed); }, false},
        {"format type", {}, [](TSyntaxFormat& s) { s.SetFormatType(ftColor); }, false},
        {"flags", {}, [](TSyntaxFormat& s) { s.SetFormatFlags(ffBold); }, false},
        {"hidden", {}, [](TSyntaxFormat& s) { s.SetHidden(true); }, false},
        {"hidden without its flag", [](TSyntaxFormat& s) { s.SetFormatFlags(ffBold); },
         [](TSyntaxFormat& s) { s.SetHidden(true); }, true},
        {"read-only", {}, [](TSyntaxFormat& s) { s.SetReadOnly(true); }, false},
        {"change case", {}, [](TSyntaxFormat& s) { s.SetChangeCase(ccUpper); }, false},
        {"alignment", {}, [](TSyntaxFormat& s) { s.SetVertAlignment(vaTop); }, false},
        {"font colour", {}, [](TSyntaxFormat& s) { s.Font()->SetColor(clRed); }, false},
        {"font colour under background only", [](TSyntaxFormat& s) { s.SetFormatType(ftBackGround); },
         [](TSyntaxFormat& s) { s.Font()->SetColor(clRed); }, true},
        {"font style", {}, [](TSyntaxFormat& s) { s.Font()->SetStyle(fsBold); }, false},
        {"font style under colour only", [](TSyntaxFormat& s) { s.SetFormatType(ftColor); },
         [](TSyntaxFormat& s) { s.Font()->SetStyle(fsBold); }, true},
        {"font name under attributes", {}, [](TSyntaxFormat& s) { s.Font()->SetName(QStringLiteral("X")); }, true},
        {"font name of a custom font", [](TSyntaxFormat& s) { s.SetFormatType(ftCustomFont); },
         [](TSyntaxFormat& s) { s.Font()->SetName(QStringLiteral("courier new")); }, false},
        {"font name without its flag",
         [](TSyntaxFormat& s) {
             s.SetFormatType(ftCustomFont);
             // Takes one bit out of the full set, so the name is ignored although the format type
             // is a custom font.
             s.SetFormatFlags(AllFormatFlags & ~TFormatFlags(ffFontName));
         },
         [](TSyntaxFormat& s) { s.Font()->SetName(QStringLiteral("X")); }, true},
        {"size of a custom font", [](TSyntaxFormat& s) { s.SetFormatType(ftCustomFont); },
         [](TSyntaxFormat& s) { s.Font()->SetSize(12); }, false},
        {"charset of a custom font", [](TSyntaxFormat& s) { s.SetFormatType(ftCustomFont); },
         [](TSyntaxFormat& s) { s.Font()->SetCharset(SYMBOL_CHARSET); }, false},
        {"border type", {}, [](TSyntaxFormat& s) { s.SetBorderTypeBottom(blWavyLine); }, false},
        {"border colour", {}, [](TSyntaxFormat& s) { s.SetBorderColorLeft(clRed); }, false},
        {"multi-line border", {}, [](TSyntaxFormat& s) { s.SetMultiLineBorder(true); }, false},
    };
    for (const Case& c : cases) {
        const auto a = MakeStyle(c.both);
        // The shared edit must run before the differing one, or it could overwrite the difference
        // under test.
        const auto b = MakeStyle([&](TSyntaxFormat& s) {
            if (c.both)
                c.both(s);
            if (c.other)
                c.other(s);
        });
        EXPECT_EQ(a->IsEqual(b.get()), c.equal) << c.what;
        // Asked in both directions, because a comparison that consulted only one side's flags or
        // format type could answer differently when turned round.
        EXPECT_EQ(b->IsEqual(a.get()), c.equal) << c.what;
    }
}

TEST(StylesFormat, MergeTakesWhatTheUpperStyleSets)
{
    // The lower style: bold red Courier New on white, centred, editable, with a border.
    const Edit lower = [](TSyntaxFormat& s) {
        s.SetBgColor(clWhite);
        s.Font()->SetColor(clRed);
        s.Font()->SetStyle(fsBold);
        // Just one flag is set here, so any further flag in a merged result must come from the
        // upper style.
        s.SetFormatFlags(ffBold);
        s.SetBorderTypeLeft(blSolid);
    };
    struct Case {
        const char* what;
        Edit over;
        // Starts from the lower style, so an entry lists only what the merge has to change; {}
        // means the lower style comes out as it was.
        Edit expected;  // applied to a copy of the lower style
    };
    const Case cases[] = {
        {"background only: colour, case, alignment, hidden, read-only and flags",
         [](TSyntaxFormat& s) {
             // Background only: the blue and the italic set below must not reach the result, while
             // the attributes with their flags do. The changed case is taken although no flag in
             // the list belongs to it.
             s.SetFormatType(ftBackGround);
             s.SetBgColor(clYellow);
             s.SetChangeCase(ccUpper);
             s.SetVertAlignment(vaTop);
             s.SetHidden(true);
             s.SetReadOnly(true);
             s.Font()->SetColor(clBlue);
             s.Font()->SetStyle(fsItalic);
             s.SetFormatFlags(TFormatFlags(ffVertAlign) | ffHidden | ffReadOnly | ffItalic);
         },
         [](TSyntaxFormat& s) {
             s.SetBgColor(clYellow);
             s.SetChangeCase(ccUpper);
             s.SetVertAlignment(vaTop);
             s.SetHidden(true);
             s.SetReadOnly(true);
             // Flags are or-ed even where the attribute itself is not taken: ffItalic joins the
             // set though the font stays bold and not italic.
             s.SetFormatFlags(TFormatFlags(ffBold) | ffVertAlign | ffHidden | ffReadOnly | ffItalic);
         }},
        {"no colours and no flags change nothing",
         [](TSyntaxFormat& s) {
             // clNone means "sets no colour", so the lower red and white stay. Alignment and
             // read-only are given values too, but with an empty flag set they are ignored.
             s.Font()->SetColor(clNone);
             s.SetVertAlignment(vaBottom);
             s.SetReadOnly(true);
             s.SetFormatFlags({});
         },
         {}},
        {"colour only: the font colour, not its style",
         [](TSyntaxFormat& s) {
             s.SetFormatType(ftColor);
             s.Font()->SetColor(clBlue);
             s.Font()->SetStyle(fsItalic);
             s.SetFormatFlags(ffItalic);
         },
         [](TSyntaxFormat& s) {
             s.Font()->SetColor(clBlue);
             // The font keeps its bold style; only the flag of the upper italic is added.
             s.SetFormatFlags(TFormatFlags(ffBold) | ffItalic);
         }},
        {"attributes whose flags are set, not the font name",
         [](TSyntaxFormat& s) {
             s.Font()->SetColor(clBlue);
             s.Font()->SetStyle(fsItalic);
             s.Font()->SetName(QStringLiteral("DejaVu Sans"));
             // ffBold is set while the style lacks fsBold, which says "not bold": the merge
             // therefore switches the lower bold off. ffFontName joins the flags, but the name
             // stays because the format type is not a custom font.
             s.SetFormatFlags(TFormatFlags(ffBold) | ffItalic | ffFontName);
         },
         [](TSyntaxFormat& s) {
             s.Font()->SetColor(clBlue);
             s.Font()->SetStyle(fsItalic);
             s.SetFormatFlags(TFormatFlags(ffBold) | ffItalic | ffFontName);
         }},
        {"custom font: name, charset and size by their flags",
         [](TSyntaxFormat& s) {
             s.SetFormatType(ftCustomFont);
             s.Font()->SetName(QStringLiteral("DejaVu Sans"));
             s.Font()->SetCharset(EASTEUROPE_CHARSET);
             s.Font()->SetSize(14);
             // ffFontCharset is left out, so the charset set above must not be taken.
             s.SetFormatFlags(TFormatFlags(ffFontName) | ffFontSize);
         },
         [](TSyntaxFormat& s) {
             // The upper font colour was never set, but its default is clWindowText and not
             // clNone, so it counts as a colour and replaces the red.
             s.Font()->SetColor(clWindowText);
             s.Font()->SetName(QStringLiteral("DejaVu Sans"));
             s.Font()->SetSize(14);
             s.SetFormatFlags(TFormatFlags(ffBold) | ffFontName | ffFontSize);
         }},
    };
    for (const Case& c : cases) {
        const auto result = MakeStyle(lower);
        const auto over = MakeStyle(c.over);
        result->Merge(over.get());
        const auto expected = MakeStyle([&](TSyntaxFormat& s) {
            lower(s);
            if (c.expected)
                c.expected(s);
        });
        EXPECT_TRUE(result->IsEqual(expected.get())) << c.what;
        // Read directly, because IsEqual skips the font name when the format type is ftFontAttr.
        EXPECT_EQ(result->Font()->Name(), expected->Font()->Name()) << c.what;
        EXPECT_EQ(result->Font()->Charset(), expected->Font()->Charset()) << c.what;
        // The upper format type steers what is taken but is not itself taken over.
        EXPECT_EQ(result->FormatType(), ftFontAttr) << c.what;
        EXPECT_EQ(result->BorderTypeLeft(), blSolid) << c.what;
    }
}

TEST(StylesFormat, IntersectKeepsWhatBothStylesShare)
{
    struct Case {
        const char* what;
        Edit mine;
        Edit over;
        // Starts from a fresh style and not from `mine`, so the values that survive have to be
        // written out again.
        Edit expected;  // applied to a fresh style
    };
    const Case cases[] = {
        {"equal styles stay", {}, {}, {}},
        {"flags are and-ed; the lower format type wins",
         [](TSyntaxFormat& s) { s.SetFormatFlags(TFormatFlags(ffBold) | ffItalic); },
         [](TSyntaxFormat& s) {
             s.SetFormatType(ftCustomFont);
             s.SetFormatFlags(TFormatFlags(ffItalic) | ffHidden);
         },
         [](TSyntaxFormat& s) {
             // The type that comes first in the enumeration wins, here ftCustomFont over
             // ftFontAttr. The flags bold|italic and italic|hidden leave italic.
             s.SetFormatType(ftCustomFont);
             s.SetFormatFlags(ffItalic);
         }},
        {"different alignment, read-only, hidden, case and background are dropped",
         [](TSyntaxFormat& s) {
             s.SetVertAlignment(vaTop);
             s.SetReadOnly(true);
             s.SetHidden(true);
             s.SetChangeCase(ccUpper);
             s.SetBgColor(clRed);
         },
         [](TSyntaxFormat& s) { s.SetBgColor(clBlue); },
         [](TSyntaxFormat& s) {
             // For attributes with a flag, dropping means losing the flag while the stored value
             // stays. Case and background have none here, so they fall back to the values of a
             // fresh style.
             s.SetVertAlignment(vaTop);
             s.SetReadOnly(true);
             s.SetHidden(true);
             s.SetFormatFlags(AllFormatFlags & ~(TFormatFlags(ffVertAlign) | ffReadOnly | ffHidden));
         }},
        {"different font colour and attributes",
         [](TSyntaxFormat& s) {
             s.Font()->SetColor(clRed);
             s.Font()->SetStyle(TFontStyles(fsBold) | fsItalic);
         },
         [](TSyntaxFormat& s) { s.Font()->SetStyle(fsItalic); },
         [](TSyntaxFormat& s) {
             // A differing colour becomes clNone. Both styles are italic and differ in bold alone,
             // so only ffBold goes; the font style itself still holds both marks.
             s.Font()->SetColor(clNone);
             s.Font()->SetStyle(TFontStyles(fsBold) | fsItalic);
             s.SetFormatFlags(AllFormatFlags & ~TFormatFlags(ffBold));
         }},
        {"font names compare without case; sizes and charsets exactly",
         [](TSyntaxFormat& s) {
             s.SetFormatType(ftCustomFont);
             s.Font()->SetSize(12);
         },
         [](TSyntaxFormat& s) {
             s.SetFormatType(ftCustomFont);
             s.Font()->SetName(QStringLiteral("COURIER NEW"));
             s.Font()->SetCharset(SYMBOL_CHARSET);
         },
         [](TSyntaxFormat& s) {
             // Size 12 against 10 and the differing charset cost their two flags. The name keeps
             // its flag and its own spelling, "Courier New", since it differs from "COURIER NEW"
             // in case only.
             s.SetFormatType(ftCustomFont);
             s.Font()->SetSize(12);
             s.SetFormatFlags(AllFormatFlags & ~(TFormatFlags(ffFontSize) | ffFontCharset));
         }},
        {"background only compares no font",
         [](TSyntaxFormat& s) {
             s.SetFormatType(ftBackGround);
             s.Font()->SetColor(clRed);
         },
         [](TSyntaxFormat& s) {
             s.SetFormatType(ftBackGround);
             s.Font()->SetStyle(fsBold);
         },
         [](TSyntaxFormat& s) {
             s.SetFormatType(ftBackGround);
             // The red survives because fonts are not compared at all under ftBackGround.
             s.Font()->SetColor(clRed);
         }},
    };
    for (const Case& c : cases) {
        const auto result = MakeStyle(c.mine);
        const auto over = MakeStyle(c.over);
        result->Intersect(over.get());
        const auto expected = MakeStyle(c.expected);
        EXPECT_TRUE(result->IsEqual(expected.get())) << c.what;
        // Colour and style are read directly, since IsEqual passes over them for a background-only
        // style or a missing flag.
        EXPECT_EQ(result->Font()->Color(), expected->Font()->Color()) << c.what;
        EXPECT_EQ(result->Font()->Style(), expected->Font()->Style()) << c.what;
    }
}

// ---- cache, spans, synchronizing, the dialog ----

TEST(StylesCache, EqualStyleIsFreedAndTheCachedIndexAnswered)
{
    TStyleCache cache;
    // release() hands the style over: AddStyle either keeps the object or deletes it, so the
    // caller must use the returned index afterwards.
    EXPECT_EQ(cache.AddStyle(MakeStyle().release()), 0);
    // QPointer turns null when its object is destroyed, which makes the freeing visible. The twin
    // differs only in Enabled, which IsEqual ignores, so it counts as equal to style 0.
    QPointer<TSyntaxFormat> twin = MakeStyle([](TSyntaxFormat& s) { s.SetEnabled(false); }).release();
    EXPECT_EQ(cache.AddStyle(twin), 0);
    EXPECT_TRUE(twin.isNull());
    EXPECT_EQ(cache.Count(), 1);
    // A border makes a different style: the bordered one keeps its frame.
    EXPECT_EQ(cache.AddStyle(MakeStyle([](TSyntaxFormat& s) { s.SetBorderTypeBottom(blSolid); }).release()), 1);
    EXPECT_EQ(cache.Items(1)->BorderTypeBottom(), blSolid);
    // Adding a cached style again gives its index and keeps it alive.
    EXPECT_EQ(cache.AddStyle(cache.Items(1)), 1);
    // Equal to style 0, yet stored as a third entry: AddNoCheck skips the search for a twin.
    EXPECT_EQ(cache.AddNoCheck(MakeStyle().release()), 2);
    cache.Delete(0);
    EXPECT_EQ(cache.Count(), 2);
    // Two entries remain after the deletion, so index 2, valid a moment ago, is now out of range.
    EXPECT_THROW(cache.Items(2), EListError);
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0);
}

TEST(StylesEntries, EntriesKeepTheirSpanAndStyle)
{
    // Declared before the entries, so it is still alive while they refer to it.
    const auto style = MakeStyle();
    TStyleEntries entries;
    // The last argument sets IsDynoStyle and is false when left out, as the second entry shows.
    EXPECT_EQ(entries.Add(style.get(), 3, 8, true), 0);
    EXPECT_EQ(entries.Add(style.get(), 8, 9), 1);
    EXPECT_EQ(entries.Items(0)->StartPos(), 3);
    EXPECT_EQ(entries.Items(0)->EndPos(), 8);
    EXPECT_TRUE(entries.Items(0)->IsDynoStyle());
    EXPECT_FALSE(entries.Items(1)->IsDynoStyle());
    EXPECT_EQ(entries.Items(1)->Style(), style.get());
    EXPECT_THROW(entries.Items(2), EListError);
}

TEST(StylesCollection, SynchronizeTakesStylesOfTheSameName)
{
    TStylesCollection mine;
    mine.Add()->SetDisplayName(QStringLiteral("Keyword"));
    mine.Add()->SetDisplayName(QStringLiteral("Comment"));
    TStylesCollection user;
    TSyntaxFormat* kw = user.Add();
    kw->SetDisplayName(QStringLiteral("Keyword"));
    kw->SetBgColor(clAqua);
    // Differs from "Comment" in case only and so finds no partner, which is why just one style is
    // counted as taken.
    user.Add()->SetDisplayName(QStringLiteral("comment"));
    EXPECT_EQ(mine.Synchronize(&user), 1);
    EXPECT_EQ(mine.Items(0)->BgColor(), clAqua);
    EXPECT_EQ(mine.Items(0)->DisplayName(), QStringLiteral("Keyword"));
    EXPECT_EQ(mine.Items(1)->BgColor(), clNone);
}

TEST(StylesUser, CustomizeEditsACopyAndKeepsItOnlyWhenConfirmed)
{
    FakeEditingServices dialogs;
    // Runs on each call and edits what it is handed, whether or not the answer that follows
    // confirms it.
    dialogs.editStyles = [](TStylesCollection& copy) {
        copy.Items(0)->SetBgColor(clRed);
        copy.Add();
    };
    TSyntStyles styles;
    styles.Styles()->Add();
    // Taken in order: the first call is cancelled, the second confirmed.
    dialogs.answers = {false, true};
    EXPECT_FALSE(styles.Customize(false));
    EXPECT_EQ(styles.Styles()->Count(), 1);
    EXPECT_EQ(styles.Styles()->Items(0)->BgColor(), clNone);
    EXPECT_TRUE(styles.Customize(true));
    // Two and not three: the style added during the cancelled call went away with its copy, and
    // the second call started from the original again.
    EXPECT_EQ(styles.Styles()->Count(), 2);
    EXPECT_EQ(styles.Styles()->Items(0)->BgColor(), clRed);
    EXPECT_EQ(dialogs.calls, QStringList({QStringLiteral("ExecuteStylesColEdit(AllowListOper=0)"),
                                          QStringLiteral("ExecuteStylesColEdit(AllowListOper=1)")}));
}

TEST(StylesUser, WithoutRegisteredDialogsNothingChanges)
{
    TSyntStyles styles;
    styles.Styles()->Add();
    // No fake services exist in this test, so there is no dialog to ask and the answer is the same
    // as for a cancelled one.
    EXPECT_FALSE(styles.Customize(true));
    EXPECT_EQ(styles.Styles()->Count(), 1);
}

TEST(StylesUser, SettingStylesCopiesTheCollection)
{
    TStylesCollection other;
    other.Add()->SetDisplayName(QStringLiteral("A"));
    TSyntStyles styles;
    styles.SetStyles(&other);
    // Stops the test on an empty collection, before Items(0) is read below.
    ASSERT_EQ(styles.Styles()->Count(), 1);
    EXPECT_NE(styles.Styles(), &other);
    EXPECT_EQ(styles.Styles()->Items(0)->DisplayName(), QStringLiteral("A"));
}

// ---- border geometry ----

TEST(StylesBorder, LineWidthsPerType)
{
    // The width covers the whole pattern: a double line is two lines with a gap, so at y = 5 it
    // fills 4 to 6, three pixels.
    const std::pair<TBorderLineType, int> widths[] = {{blNone, 0},   {blSolid, 1},     {blDash, 1},
                                                      {blDot, 1},    {blDashDot, 1},   {blDashDotDot, 1},
                                                      {blSolid2, 2}, {blSolid3, 3},    {blWavyLine, 2},
                                                      {blDouble, 3}};
    for (const auto& [type, width] : widths)
        EXPECT_EQ(BorderLineWidth(type), width) << int(type);
}

TEST(StylesBorder, SegmentsOfWavyDoubleAndPlainLines)
{
    using Segs = std::vector<std::pair<QPoint, QPoint>>;
    // Gathers only the end points; the start of the first wavy segment is checked on its own.
    const auto points = [](const Segs& segs) {
        std::vector<QPoint> pts;
        for (const auto& s : segs)
            pts.push_back(s.second);
        return pts;
    };
    const Segs wavy = BorderLineSegments(blWavyLine, QPoint(10, 20), QPoint(20, 20));
    ASSERT_FALSE(wavy.empty());
    EXPECT_EQ(wavy.front().first, QPoint(10, 20));
    // The wave advances 2 pixels a segment and swings between y = 18 and y = 20, so 10 to 20 gives
    // five segments.
    EXPECT_EQ(points(wavy),
              (std::vector<QPoint>{{12, 18}, {14, 20}, {16, 18}, {18, 20}, {20, 18}}));
    // Upright, the wave swings one pixel to each side of x = 5. A third step would end at y = 6,
    // past the end at 5, so it stops at 4.
    EXPECT_EQ(points(BorderLineSegments(blWavyLine, QPoint(5, 0), QPoint(5, 5))),
              (std::vector<QPoint>{{6, 2}, {4, 4}}));
    // A slanting line has no wave and comes back as one straight segment.
    EXPECT_EQ(BorderLineSegments(blWavyLine, QPoint(0, 0), QPoint(4, 4)), (Segs{{QPoint(0, 0), QPoint(4, 4)}}));
    // The two lines lie one pixel to either side of the given one, shifted in y when it is level
    // and in x when it is upright.
    EXPECT_EQ(BorderLineSegments(blDouble, QPoint(0, 5), QPoint(9, 5)),
              (Segs{{QPoint(0, 4), QPoint(9, 4)}, {QPoint(0, 6), QPoint(9, 6)}}));
    EXPECT_EQ(BorderLineSegments(blDouble, QPoint(3, 0), QPoint(3, 9)),
              (Segs{{QPoint(2, 0), QPoint(2, 9)}, {QPoint(4, 0), QPoint(4, 9)}}));
    // Dashes and dots do not split the line; it stays one segment.
    EXPECT_EQ(BorderLineSegments(blDashDot, QPoint(1, 2), QPoint(3, 4)), (Segs{{QPoint(1, 2), QPoint(3, 4)}}));
    EXPECT_TRUE(BorderLineSegments(blNone, QPoint(1, 2), QPoint(3, 4)).empty());
}

#include "StylesTest.moc"

// Styles laid over a style value: "no colour" survives every layer, a custom font's size
// follows the zoom and the device, and without font changes only colours and attributes
// move.
TEST(StylesFormat, ApplyToAStyleValueKeepsNoColourAndScalesSizes)
{
    TTextStyle value;
    value.Font.setPixelSize(13);
    value.FontColor = clNone;
    auto colourOnly = MakeStyle([](TSyntaxFormat& s) {
        s.SetFormatType(ftColor);
        s.Font()->SetColor(clNone);
    });
    colourOnly->ApplyTo(value);
    EXPECT_EQ(value.BgColor, clNone);
    EXPECT_EQ(value.FontColor, clNone);

    auto custom = MakeStyle([](TSyntaxFormat& s) {
        s.SetFormatType(ftCustomFont);
        s.SetBgColor(clYellow);
        s.Font()->SetName(QStringLiteral("Liberation Mono"));
        // A negative height gives the character size in pixels, here 20 at 100% zoom and 96 pixels
        // per inch.
        s.Font()->SetHeight(-20);
        s.Font()->SetCharset(EASTEUROPE_CHARSET);
        s.Font()->SetStyle(fsBold);
        s.Font()->SetColor(clRed);
    });
    const struct {
        int zoom, ppi, pixels;
    } scales[] = {{100, 96, 20}, {150, 96, 30}, {100, 600, 125}, {25, 96, 5}, {1, 96, 1}};
    for (const auto& s : scales) {
        TTextStyle v;
        // Zoom and resolution must be in the value before ApplyTo, which works out the pixel size
        // from them.
        v.Zoom = s.zoom;
        v.PixelsPerInch = s.ppi;
        custom->ApplyTo(v);
        EXPECT_EQ(v.Font.pixelSize(), s.pixels) << s.zoom << "% at " << s.ppi;
        EXPECT_EQ(v.Font.family(), QStringLiteral("Liberation Mono"));
        EXPECT_EQ(v.Charset, EASTEUROPE_CHARSET);
        EXPECT_TRUE(v.Font.bold());
        EXPECT_EQ(v.BgColor, clYellow);
        EXPECT_EQ(v.FontColor, clRed);
    }
    TTextStyle fixed;
    fixed.Font.setPixelSize(13);
    // With false the size and charset of the value stay, while bold still comes through.
    custom->ApplyTo(fixed, false);
    EXPECT_EQ(fixed.Font.pixelSize(), 13);
    EXPECT_EQ(fixed.Charset, DEFAULT_CHARSET);
    EXPECT_TRUE(fixed.Font.bold());

    // A disabled style must leave the value exactly as it was.
    custom->SetEnabled(false);
    TTextStyle untouched;
    custom->ApplyTo(untouched);
    EXPECT_EQ(untouched, TTextStyle());
}
