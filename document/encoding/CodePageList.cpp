/*
 * Holds the fixed table of code pages offered for documents and derives both the menu items and
 * the lookup by caption from it. The lookup walks the same entries the menu is built from, so a
 * row added to the table appears in both. Rows of one family have to stand together, because a
 * separator goes wherever the family changes between neighbours. Captions act as keys, so of two
 * rows with equal descriptions only the first could be found.
 */
#include "document/encoding/CodePageList.h"

namespace {

// Central Europe first: the program's users write Polish.
constexpr CodePageInfo kCodePages[] = {
    {1250, 1250, "Europa Środkowa (Windows)"},
    {28592, 1250, "Europa Środkowa (ISO)"},
    {852, 1250, "Europa Środkowa (DOS)"},
    {10029, 1250, "Europa Środkowa (Mac)"},

    {1251, 1251, "Cyrylica (Windows)"},
    {28595, 1251, "Cyrylica (ISO)"},
    {866, 1251, "Cyrylica (DOS)"},
    {855, 1251, "Cyrylica (OEM)"},
    {20866, 1251, "Cyrylica (KOI8-R)"},
    {21866, 1251, "Cyrylica (KOI8-U)"},
    {10007, 1251, "Cyrylica (Mac)"},

    {1252, 1252, "Europa Zachodnia (Windows)"},
    {28591, 1252, "Europa Zachodnia (ISO)"},
    {28605, 1252, "Łaciński 9 (ISO)"},
    {850, 1252, "Europa Zachodnia (DOS)"},
    {858, 1252, "Europa Zachodnia z euro (DOS)"},
    {437, 1252, "Stany Zjednoczone (DOS)"},
    {860, 1252, "Portugalski (DOS)"},
    {861, 1252, "Islandzki (DOS)"},
    {863, 1252, "Francuski kanadyjski (DOS)"},
    {865, 1252, "Nordycki (DOS)"},
    {10000, 1252, "Europa Zachodnia (Mac)"},
    {20127, 1252, "US-ASCII"},
    {37, 1252, "IBM EBCDIC (USA-Kanada)"},
    {500, 1252, "IBM EBCDIC (Międzynarodowy)"},
    {1047, 1252, "IBM EBCDIC (Łaciński 1)"},
    {1140, 1252, "IBM EBCDIC (USA-Kanada z euro)"},
    {1141, 1252, "IBM EBCDIC (Niemcy z euro)"},
    {1142, 1252, "IBM EBCDIC (Dania-Norwegia z euro)"},
    {1143, 1252, "IBM EBCDIC (Finlandia-Szwecja z euro)"},
    {1144, 1252, "IBM EBCDIC (Włochy z euro)"},
    {1145, 1252, "IBM EBCDIC (Hiszpania z euro)"},
    {1146, 1252, "IBM EBCDIC (Wielka Brytania z euro)"},
    {1147, 1252, "IBM EBCDIC (Francja z euro)"},
    {1148, 1252, "IBM EBCDIC (Międzynarodowy z euro)"},
    {1149, 1252, "IBM EBCDIC (Islandia z euro)"},

    {1253, 1253, "Grecki (Windows)"},
    {28597, 1253, "Grecki (ISO)"},
    {737, 1253, "Grecki (DOS)"},
    {869, 1253, "Grecki nowoczesny (DOS)"},
    {10006, 1253, "Grecki (Mac)"},
    {875, 1253, "IBM EBCDIC (Grecki nowoczesny)"},

    {1254, 1254, "Turecki (Windows)"},
    {28599, 1254, "Turecki (ISO)"},
    {857, 1254, "Turecki (DOS)"},
    {10081, 1254, "Turecki (Mac)"},
    {1026, 1254, "IBM EBCDIC (Turecki łaciński 5)"},
    {28593, 1254, "Łaciński 3 (ISO)"},

    {1255, 1255, "Hebrajski (Windows)"},
    {28598, 1255, "Hebrajski (ISO)"},
    {862, 1255, "Hebrajski (DOS)"},

    {1256, 1256, "Arabski (Windows)"},
    {28596, 1256, "Arabski (ISO)"},
    {720, 1256, "Arabski (DOS)"},
    {864, 1256, "Arabski (864)"},

    {1257, 1257, "Bałtycki (Windows)"},
    {28594, 1257, "Bałtycki (ISO)"},
    {28603, 1257, "Estoński (ISO)"},
    {775, 1257, "Bałtycki (DOS)"},

    {1258, 1258, "Wietnamski (Windows)"},

    {874, 874, "Tajski (Windows)"},

    {932, 932, "Japoński (Shift-JIS)"},
    {51932, 932, "Japoński (EUC)"},
    {50220, 932, "Japoński (JIS)"},

    {936, 936, "Chiński uproszczony (GB2312)"},
    {54936, 936, "Chiński uproszczony (GB18030)"},

    {949, 949, "Koreański"},
    {51949, 949, "Koreański (EUC)"},

    {950, 950, "Chiński tradycyjny (Big5)"},

    {65001, 1200, "Unicode (UTF-8)"},
};

}  // namespace

// The span views a static table, so callers may keep it for as long as the program runs.
std::span<const CodePageInfo> SystemCodePages() { return kCodePages; }

std::vector<CodePageMenuEntry> CodePageMenuEntries(std::span<const CodePageInfo> Pages)
{
    std::vector<CodePageMenuEntry> out;
    // No row of the table has family 0, so its list opens with a separator. Rows 10029, 1251 and
    // 28595 in sequence give an item, a separator and two items, as the family goes from 1250 to
    // 1251 once.
    int family = 0;
    for (const CodePageInfo& page : Pages) {
        if (page.FamilyCodePage != family)
            out.push_back({QStringLiteral("-"), -1});
        // The descriptions are UTF-8 bytes; read as Latin-1, letters such as the first of
        // "Środkowa" would break and the caption would no longer be found.
        out.push_back({QString::fromUtf8(page.Description), page.CodePage});
        family = page.FamilyCodePage;
    }
    return out;
}

QString DefaultCodePageCaption() { return QStringLiteral("Domyślnie"); }

std::optional<int> CodePageOfCaption(const QString& Caption)
{
    const QString wanted = Caption.toLower();
    // Only the menu's side loses its "&", so "cyrylica (dos)" finds 866 while a Caption that
    // itself holds "&" matches nothing.
    const auto matches = [&](const QString& caption) { return caption.toLower().remove(u'&') == wanted; };
    // Tested apart because this item is not among the entries. The 0 is a successful answer, so
    // callers must tell it from none.
    if (matches(DefaultCodePageCaption()))
        return 0;
    for (const CodePageMenuEntry& entry : CodePageMenuEntries())
        if (!entry.IsSeparator() && matches(entry.Caption))
            return entry.Tag;
    return std::nullopt;
}
