/*
 * Turns the text of a colour attribute into a swatch colour and a label. ParseHintColor first
 * takes out the words that mean no colour, then sends text starting with "#" to the digit reader
 * and other text to the name lookup. Names are sought among fixed values first and then among
 * entries that point into the application's palette. Both readers return an empty optional for
 * text they can't read, which becomes a false result with the caller's Result left as it was.
 */
#include "document/hints/HintColor.h"

#include <QGuiApplication>
#include <QPalette>

#include <optional>

namespace {

// Rgb is 0xRRGGBB without alpha bits; QColor::fromRgb ignores alpha, so these colours still come
// out opaque.
struct NamedColor {
    const char* Name;
    QRgb Rgb;
};

// The library's fixed colour names.
constexpr NamedColor kNamed[] = {
    {"black", 0x000000},     {"maroon", 0x800000},     {"green", 0x008000},  {"olive", 0x808000},
    {"navy", 0x000080},      {"purple", 0x800080},     {"teal", 0x008080},   {"gray", 0x808080},
    {"silver", 0xc0c0c0},    {"medgray", 0xa0a0a4},    {"red", 0xff0000},    {"lime", 0x00ff00},
    {"yellow", 0xffff00},    {"blue", 0x0000ff},       {"fuchsia", 0xff00ff}, {"aqua", 0x00ffff},
    {"white", 0xffffff},     {"moneygreen", 0xc0dcc0}, {"skyblue", 0xa6caf0}, {"cream", 0xfffbf0},
};

// Holds a place in the palette instead of a colour, so the value is read at lookup time. Name must
// be lower case, because the text is lowered before the comparison.
struct SystemColor {
    const char* Name;
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

// The system colours follow the desktop's palette, so the swatch shows what the user's
// own windows show for that part.
constexpr SystemColor kSystem[] = {
    {"activeborder", QPalette::Active, QPalette::Window},
    {"activecaption", QPalette::Active, QPalette::Highlight},
    {"appworkspace", QPalette::Active, QPalette::Mid},
    {"background", QPalette::Active, QPalette::Window},
    {"btnface", QPalette::Active, QPalette::Button},
    {"btnhighlight", QPalette::Active, QPalette::Light},
    {"btnshadow", QPalette::Active, QPalette::Dark},
    {"btntext", QPalette::Active, QPalette::ButtonText},
    {"captiontext", QPalette::Active, QPalette::HighlightedText},
    {"gradientactivecaption", QPalette::Active, QPalette::Highlight},
    {"gradientinactivecaption", QPalette::Inactive, QPalette::Highlight},
    {"graytext", QPalette::Disabled, QPalette::Text},
    {"highlight", QPalette::Active, QPalette::Highlight},
    {"highlighttext", QPalette::Active, QPalette::HighlightedText},
    {"hotlight", QPalette::Active, QPalette::Link},
    {"inactiveborder", QPalette::Inactive, QPalette::Window},
    {"inactivecaption", QPalette::Inactive, QPalette::Highlight},
    {"inactivecaptiontext", QPalette::Inactive, QPalette::HighlightedText},
    {"infobk", QPalette::Active, QPalette::ToolTipBase},
    {"infotext", QPalette::Active, QPalette::ToolTipText},
    {"menu", QPalette::Active, QPalette::Window},
    {"menubar", QPalette::Active, QPalette::Window},
    {"menuhighlight", QPalette::Active, QPalette::Highlight},
    {"menutext", QPalette::Active, QPalette::WindowText},
    {"scrollbar", QPalette::Active, QPalette::Midlight},
    {"3ddkshadow", QPalette::Active, QPalette::Shadow},
    {"3dlight", QPalette::Active, QPalette::Midlight},
    {"window", QPalette::Active, QPalette::Base},
    {"windowframe", QPalette::Active, QPalette::Shadow},
    {"windowtext", QPalette::Active, QPalette::Text},
};

// Accepts ASCII hex digits in either case; -1 makes FromHex reject the whole text.
int HexDigit(QChar C)
{
    const char16_t c = C.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

std::optional<QColor> FromHex(QStringView Digits)
{
    // Digits per channel: two for "rrggbb", one for "rgb". Any other length gives 0 and is
    // refused, which also keeps the indexing below inside the text.
    const qsizetype step = Digits.size() == 6 ? 2 : Digits.size() == 3 ? 1 : 0;
    if (step == 0)
        return std::nullopt;
    int parts[3];
    for (int i = 0; i < 3; ++i) {
        int value = 0;
        for (qsizetype k = 0; k < step; ++k) {
            const int d = HexDigit(Digits[i * step + k]);
            if (d < 0)
                return std::nullopt;
            value = value * 16 + d;
        }
        // A single digit stands for itself doubled, and multiplying by 17 does that: "8" becomes
        // 136, which is 0x88, and "f" becomes 255.
        parts[i] = step == 1 ? value * 17 : value;
    }
    return QColor(parts[0], parts[1], parts[2]);
}

std::optional<QColor> FromName(const QString& Text)
{
    if (Text == u"orange")
        return QColor(255, 128, 0);
    const QString name = Text.toLower();
    for (const NamedColor& named : kNamed)
        if (name == QLatin1String(named.Name))
            return QColor::fromRgb(named.Rgb);
    // The palette is asked on each call, so a changed desktop theme shows at the next lookup.
    for (const SystemColor& system : kSystem)
        if (name == QLatin1String(system.Name))
            return QGuiApplication::palette().color(system.Group, system.Role);
    return std::nullopt;
}

}  // namespace

bool ParseHintColor(const QString& Text, HintColor& Result)
{
    if (Text.isEmpty())
        return false;
    // "none" and "default" are no colour at all: the swatch stays see-through and says so.
    const QString lower = Text.toLower();
    if (lower == u"none" || lower == u"default") {
        Result = {QColor(Qt::transparent), lower};
        return true;
    }
    // Text with "#" is never tried as a name, so bad digits fail at once.
    const std::optional<QColor> color = Text.startsWith(u'#') ? FromHex(QStringView(Text).mid(1)) : FromName(Text);
    if (!color)
        return false;
    // The label is built from the parsed colour, not the input: "#F80" is labelled "#ff8800", and
    // a colour name gets its hex value.
    Result = {*color, color->name(QColor::HexRgb).toLower()};
    return true;
}
