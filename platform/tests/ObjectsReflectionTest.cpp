/*
 * Checks property reflection on sample objects: which properties a class publishes, which of them
 * are stored, how values convert to and from text and plain variants, and how dotted paths are
 * followed. Most tests take a property description from TClassProps, directly or through Prop, and
 * pass it with an object to the get and set functions. The result is then compared with the
 * object's own fields and getters. Input that does not fit is mostly expected to end in
 * EPropertyError.
 */
#include "ObjectsFixtures.h"

#include "platform/Exception.h"
#include "platform/Reflection.h"

#include <gtest/gtest.h>

namespace {

// Walks the class's property table from front to back, so the expected lists in the tests follow
// declaration order and not the order in which values were set.
QStringList StoredNames(const QObject* o)
{
    QStringList names;
    for (const TPropInfo& p : TClassProps::Of(o).Properties())
        if (IsStoredProp(o, p))
            names << p.Name();
    return names;
}

// Throws instead of returning null, so a misspelt name fails the test with that name as the
// message rather than crashing on a null pointer.
const TPropInfo& Prop(const QObject* o, const char* name)
{
    const TPropInfo* p = GetPropInfo(o, QString::fromLatin1(name));
    if (!p)
        throw std::runtime_error(name);
    return *p;
}

}  // namespace

TEST(ObjectsReflection, PropertiesInDeclarationOrderWithTheirKinds)
{
    TSample s;
    const auto& props = TClassProps::Of(&s).Properties();
    const std::vector<std::pair<const char*, TPropKind>> expected = {
        {"Count", TPropKind::Integer},    {"Big", TPropKind::Int64},      {"Small", TPropKind::Integer},
        {"Ratio", TPropKind::Float},      {"Active", TPropKind::Boolean}, {"BlockType", TPropKind::Enumeration},
        {"FontStyle", TPropKind::Set},    {"Caption", TPropKind::String}, {"BgColor", TPropKind::Color},
        {"Charset", TPropKind::Charset},  {"Lines", TPropKind::Lines},    {"Data", TPropKind::Binary},
        {"Font", TPropKind::Object},      {"Pen", TPropKind::Object},     {"Items", TPropKind::Collection},
        {"Link", TPropKind::Component},   {"Hidden", TPropKind::Integer}, {"Secret", TPropKind::Integer},
        {"ReadOnly", TPropKind::Integer}, {"Point", TPropKind::Other},
    };
    // This has to be an ASSERT: the loop below runs over props but also indexes expected, and
    // would read past its end if the class published more properties than listed.
    ASSERT_EQ(props.size(), expected.size());
    for (size_t i = 0; i < props.size(); ++i) {
        EXPECT_EQ(props[i].Name(), QString::fromLatin1(expected[i].first));
        EXPECT_EQ(props[i].Kind(), expected[i].second) << expected[i].first;
    }
    EXPECT_EQ(Prop(&s, "Font").ObjectClass(), &TFont::staticMetaObject);
    // Addresses are compared, not contents: a lookup in another case must lead to the very same
    // table entry.
    EXPECT_EQ(TClassProps::Of(&s).Find(u"bgcolor"), &Prop(&s, "BgColor"));

    // Inherited first; a redeclared default keeps the property's place.
    TSampleDerived d;
    const auto& dp = TClassProps::Of(&d).Properties();
    EXPECT_EQ(dp.front().Name(), u"Count"_qs);
    // The base class has 5 as the default of Count. The derived class changes it to 9 without
    // moving Count from the front of the list.
    EXPECT_EQ(dp.front().DefaultValue(), QVariant(9));
    EXPECT_EQ(dp.back().Name(), u"Extra"_qs);

    // Components publish their tag; the name lives in the stream's object header.
    TComponent c;
    EXPECT_EQ(TClassProps::Of(&c).Find(u"Name")->MetaProperty().isStored(), false);
    EXPECT_EQ(StoredNames(&c), QStringList());
    // An untouched tag counts as default and is left out; 3 differs from it and brings the
    // property into the list.
    c.SetTag(3);
    EXPECT_EQ(StoredNames(&c), QStringList{u"Tag"_qs});
}

TEST(ObjectsReflection, DefaultsAndStoredRulesDecideWhatIsWritten)
{
    TSample s;
    // Fresh: defaults left out, empty strings and lines left out, no-default values written,
    // objects and collections always, STORED false and "stored:false" never, read-only never.
    EXPECT_EQ(StoredNames(&s), (QStringList{u"Big"_qs, u"Small"_qs, u"Ratio"_qs, u"Font"_qs, u"Pen"_qs,
                                             u"Items"_qs, u"Point"_qs}));
    // Each assignment from here moves a property away from its default or from empty, for instance
    // Count from 5 to 6, so that its name joins the list. FPenStored works the other way and takes
    // Pen out. Hidden and Secret get the value 1 and must still be missing.
    s.SetCount(6);
    s.FActive = false;
    s.FBlockType = btTagDetect;
    s.FFontStyle = {};
    s.FCaption = u"x"_qs;
    s.FBgColor = clRed;
    s.FCharset = ANSI_CHARSET;
    s.FLines = {u"a"_qs};
    s.FData = "\x01";
    TTestComponent link;
    s.FLink = &link;
    s.FPenStored = false;
    s.FHidden = s.FSecret = 1;
    EXPECT_EQ(StoredNames(&s),
              (QStringList{u"Count"_qs, u"Big"_qs, u"Small"_qs, u"Ratio"_qs, u"Active"_qs, u"BlockType"_qs,
                           u"FontStyle"_qs, u"Caption"_qs, u"BgColor"_qs, u"Charset"_qs, u"Lines"_qs, u"Data"_qs,
                           u"Font"_qs, u"Items"_qs, u"Link"_qs, u"Point"_qs}));
    EXPECT_FALSE(IsDefaultPropValue(&s, Prop(&s, "Count")));
    s.SetCount(5);
    EXPECT_TRUE(IsDefaultPropValue(&s, Prop(&s, "Count")));
    EXPECT_FALSE(IsDefaultPropValue(&s, Prop(&s, "Big")));  // no default at all

    TSampleDerived d;
    // The derived default is 9, so a fresh object does not store Count. Setting 5, which the base
    // class would leave out, makes it stored: the default of the object's own class decides.
    EXPECT_FALSE(IsStoredProp(&d, Prop(&d, "Count")));
    d.SetCount(5);
    EXPECT_TRUE(IsStoredProp(&d, Prop(&d, "Count")));

    // Sub-objects decide for their own properties.
    TPen pen;
    EXPECT_EQ(StoredNames(&pen), QStringList());
    pen.SetWidth(2);
    EXPECT_EQ(StoredNames(&pen), QStringList{u"Width"_qs});
    TFont font;
    EXPECT_EQ(StoredNames(&font), (QStringList{u"Charset"_qs, u"Color"_qs, u"Height"_qs, u"Name"_qs, u"Style"_qs}));
}

TEST(ObjectsReflection, ARedeclarationInAnotherCaseShadowsTheInheritedProperty)
{
    TSampleShadow s;
    const TPropInfo* count = TClassProps::Of(&s).Find(u"Count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->Kind(), TPropKind::String);
    EXPECT_EQ(&TClassProps::Of(&s).Properties().front(), count);  // in the base's place
    // The inherited integer getter can still be called from C++. It shows that the write under the
    // shared name went to the text property and left the hidden integer alone.
    const int before = s.Count();
    SetPropValue(&s, u"COUNT", u"twelve"_qs);
    EXPECT_EQ(s.FCountText, u"twelve"_qs);
    EXPECT_EQ(s.Count(), before);
}

TEST(ObjectsReflection, SetWithBit31TravelsAsANegativeInt)
{
    TSampleShadow s;
    const TPropInfo& wide = *TClassProps::Of(&s).Find(u"Wide");
    SetPropText(&s, wide, u"[wsFirst, wsLast]");
    const QVariant plain = GetPropValue(&s, wide);
    // The two elements together occupy bits 0 and 31. As a 32-bit int 0x80000001 is -2147483647,
    // and the set has to accept that negative number back without loss.
    EXPECT_EQ(plain.toInt(), int(0x80000001u));
    TSampleShadow t;
    SetPropValue(&t, wide, plain);
    EXPECT_EQ(t.FWide, s.FWide);
    EXPECT_EQ(GetPropText(&t, wide), u"[wsFirst, wsLast]"_qs);
    // Bit 30 alone fits an int, so this is not a matter of range: the number is refused because it
    // is no valid value of this set.
    EXPECT_THROW(SetPropValue(&t, wide, QVariant(0x40000000)), EPropertyError);
}

TEST(ObjectsReflection, TextFormsOfSimpleValues)
{
    TSample s;
    // Each row is checked in both directions: text is set, read back as plain, and must come out
    // again as the identical text. The spelling in alsoReads is only parsed, so it need not be the
    // form that is written.
    struct Case {
        const char* prop;
        const char* text;       // as written
        QVariant plain;         // as read back
        const char* alsoReads;  // another spelling that reads the same, or null
    };
    // Colours are accepted as signed or unsigned 32-bit numbers: -16777208 is 0xFF000008 and
    // 4278190093 is 0xFF00000D. They are written by name where one exists and otherwise in
    // decimal, so $8080FF comes out as 8421631.
    const Case cases[] = {
        {"Count", "-12", -12, "-0012"},
        {"Big", "9000000000", qint64(9000000000), nullptr},
        {"Ratio", "0.25", 0.25, "2.5e-1"},
        {"Ratio", "3", 3.0, "3.000"},
        {"Active", "False", false, "false"},
        {"Active", "True", true, "TRUE"},
        {"BlockType", "btRangeStart", int(btRangeStart), "BTRANGESTART"},
        {"FontStyle", "[fsBold, fsItalic]", int(fsBold | fsItalic), "[ fsitalic ,fsBold ]"},
        {"FontStyle", "[]", 0, "[ ]"},
        {"Caption", "Key chars 'x'", u"Key chars 'x'"_qs, nullptr},
        {"BgColor", "clWindowText", clWindowText.Value(), "-16777208"},
        {"BgColor", "clHighlight", clHighlight.Value(), "4278190093"},
        {"BgColor", "8421631", 0x8080FF, "$8080FF"},
        {"BgColor", "clNone", clNone.Value(), "536870911"},
        {"Charset", "EASTEUROPE_CHARSET", 238, "238"},
        {"Charset", "7", 7, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prop) + " = " + c.text);
        const TPropInfo& p = Prop(&s, c.prop);
        const QString text = QString::fromUtf8(c.text);
        SetPropText(&s, p, text);
        EXPECT_EQ(GetPropValue(&s, p), c.plain);
        EXPECT_EQ(GetPropText(&s, p), text);
        if (c.alsoReads) {
            EXPECT_EQ(TextToValue(p, QString::fromUtf8(c.alsoReads)), c.plain);
        }
    }

    // Among the refusals, 3000000000 exceeds a signed 32-bit integer, 40000 exceeds 32767, and
    // $123456789 needs more than 32 bits. An enumeration does not take its number as text, and a
    // set needs its brackets even for a single element.
    const std::pair<const char*, const char*> bad[] = {
        {"Count", "12x"},           {"Count", "3000000000"},  {"Count", "+-12"},    {"Count", ""},
        {"Small", "40000"},         {"Ratio", "1,5"},         {"Active", "yes"},     {"BlockType", "btNope"},
        {"BlockType", "2"},         {"FontStyle", "fsBold"},  {"FontStyle", "[fsBold, fsNope]"},
        {"BgColor", "clNothing"},   {"BgColor", "$123456789"}, {"Charset", "256"},  {"Charset", "NO_CHARSET"},
    };
    // TextToValue only converts and is given no object, so these attempts cannot change the
    // sample.
    for (const auto& [prop, text] : bad)
        EXPECT_THROW(TextToValue(Prop(&s, prop), QString::fromUtf8(text)), EPropertyError) << prop << " " << text;
    // An object property has no text form, so asking for one is an error and does not give an
    // empty string.
    EXPECT_THROW(GetPropText(&s, Prop(&s, "Font")), EPropertyError);
}

TEST(ObjectsReflection, EnumerationAndSetNames)
{
    const QMetaEnum styles = QMetaEnum::fromType<TFontStyles>();
    EXPECT_EQ(SetToString(styles, fsBold | fsStrikeOut), u"[fsBold, fsStrikeOut]"_qs);
    EXPECT_EQ(SetToString(styles, 0), u"[]"_qs);
    EXPECT_THROW(SetToString(styles, 0x40), EPropertyError);  // no element for that bit
    EXPECT_EQ(StringToSet(styles, u"[fsUnderline]"), int(fsUnderline));
    // Missing brackets give nullopt here, while TextToValue throws for the same mistake.
    EXPECT_EQ(StringToSet(styles, u"fsUnderline"), std::nullopt);

    const QMetaEnum blocks = QMetaEnum::fromType<TBlockType>();
    EXPECT_EQ(GetEnumName(blocks, btRangeEnd), u"btRangeEnd"_qs);
    // A number without a name gives an empty string, unlike an unknown bit in a set, which throws.
    EXPECT_EQ(GetEnumName(blocks, 17), QString());
    EXPECT_EQ(GetEnumValue(blocks, u"btlinebreak"), int(btLineBreak));
}

TEST(ObjectsReflection, SetValueRefusesWhatDoesNotFit)
{
    TSample s;
    // A colour can be passed as its plain number or as a colour variant, and both must end in the
    // same field value.
    SetPropValue(&s, u"BgColor", clYellow.Value());
    EXPECT_EQ(s.FBgColor, clYellow);
    SetPropValue(&s, u"BgColor", QVariant::fromValue(clAqua));
    EXPECT_EQ(s.FBgColor, clAqua);
    SetPropValue(&s, u"FontStyle", int(fsItalic));
    EXPECT_EQ(s.FFontStyle, TFontStyles(fsItalic));
    SetPropValue(&s, u"BlockType", int(btLineBreak));
    EXPECT_EQ(s.FBlockType, btLineBreak);
    SetPropValue(&s, u"Small", 300);
    EXPECT_EQ(s.FSmall, 300);
    SetPropValue(&s, u"Ratio", 2);
    EXPECT_EQ(s.FRatio, 2.0);

    TTestComponent link;
    SetPropValue(&s, u"Link", QVariant::fromValue<QObject*>(&link));
    EXPECT_EQ(s.FLink, &link);
    EXPECT_EQ(GetObjectProp(&s, Prop(&s, "Link")), &link);
    SetPropValue(&s, u"Link", QVariant::fromValue<QObject*>(nullptr));
    EXPECT_EQ(s.FLink, nullptr);

    TPen other;
    other.SetWidth(4);
    SetPropValue(&s, u"Pen", QVariant::fromValue<QObject*>(&other));  // an object property copies
    EXPECT_EQ(s.Pen()->Width(), 4);
    EXPECT_NE(s.Pen(), &other);

    // Values must be refused, not cut down to size: 1 shifted left by 40 would become 0 in 32 bits
    // and look valid. Nor are types converted freely, so the text 12 is no integer and the number
    // 1 is no boolean.
    const std::pair<const char*, QVariant> bad[] = {
        {"Count", u"12"_qs},
        {"Count", qint64(1) << 40},
        {"Small", 70000},
        {"Active", 1},
        {"BlockType", 9},
        {"FontStyle", 0x100},
        {"Caption", 5},
        {"Charset", 300},
        {"BgColor", qint64(1) << 33},
        {"Link", QVariant::fromValue<QObject*>(&other)},  // a pen is no TTestComponent
        {"Lines", u"a"_qs},
        {"ReadOnly", 7},
        {"NoSuchProperty", 1},
    };
    for (const auto& [name, value] : bad)
        EXPECT_THROW(SetPropValue(&s, QString::fromLatin1(name), value), EPropertyError) << name;
    // Both attempts on Count have failed by now, so it must still hold its default of 5; likewise
    // the refused pen must not have replaced the null link.
    EXPECT_EQ(s.Count(), 5);
    EXPECT_EQ(s.FLink, nullptr);
}

TEST(ObjectsReflection, PathsReachSubObjectsAndCollectionItems)
{
    TSample s;
    // The result pairs the last property with the object that owns it. Both are needed afterwards,
    // because the property belongs to the font and not to the sample.
    TPropTarget t = FindPropPath(&s, u"Font.Color");
    ASSERT_TRUE(t.prop);
    EXPECT_EQ(t.object, s.Font());
    SetPropText(t.object, *t.prop, u"clRed");
    EXPECT_EQ(s.Font()->Color(), clRed);
    const TPropTarget style = FindPropPath(&s, u"Font.Style");
    SetPropText(style.object, *style.prop, u"[fsBold, fsItalic]");
    EXPECT_EQ(s.Font()->Style(), fsBold | fsItalic);
    // A property used on an object of another class is refused, not written into it.
    EXPECT_THROW(SetPropText(&s, *style.prop, u"[]"), EPropertyError);
    EXPECT_THROW(GetPropValue(&s, *style.prop), EPropertyError);
    EXPECT_EQ(FindPropPath(&s, u"Pen.Width").object, s.Pen());
    EXPECT_EQ(FindPropPath(&s, u"Font.Nope").prop, nullptr);
    // Count is an integer, so there is no object to descend into and the path yields no property.
    EXPECT_EQ(FindPropPath(&s, u"Count.Color").prop, nullptr);
    EXPECT_EQ(FindPropPath(&s, u"Link.Name").prop, nullptr);  // an empty reference leads nowhere

    // Items of a collection reflect like any other object.
    auto* items = qobject_cast<TCollection*>(GetObjectProp(&s, Prop(&s, "Items")));
    ASSERT_EQ(items, s.Items());
    TCollectionItem* item = items->Add();
    SetPropText(item, Prop(item, "Value"), u"42");
    // Read through the sample's own collection, to show that the value reached the item stored
    // there.
    EXPECT_EQ(s.Items()->Item(0)->Value(), 42);
    EXPECT_EQ(GetPropText(item, Prop(item, "DisplayName")), u"Item 1"_qs);
    EXPECT_EQ(StoredNames(item), (QStringList{u"DisplayName"_qs, u"Value"_qs}));
}

TEST(ObjectsReflection, ADefaultThatDoesNotFitIsReported)
{
    TBadDefault bad;
    // The error comes from asking for the class's table, before any single property is looked up.
    EXPECT_THROW(TClassProps::Of(&bad), EPropertyError);
}
