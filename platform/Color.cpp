#include "platform/Color.h"

#include <QColor>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>
#include <iterator>
#include <limits>

namespace {

#define NAMED(c) {c, #c}
const TColorName kNames[] = {
    NAMED(clBlack), NAMED(clMaroon), NAMED(clGreen), NAMED(clOlive), NAMED(clNavy), NAMED(clPurple),
    NAMED(clTeal), NAMED(clGray), NAMED(clSilver), NAMED(clRed), NAMED(clLime), NAMED(clYellow),
    NAMED(clBlue), NAMED(clFuchsia), NAMED(clAqua), NAMED(clWhite),
    NAMED(clMoneyGreen), NAMED(clSkyBlue), NAMED(clCream), NAMED(clMedGray),
    NAMED(clActiveBorder), NAMED(clActiveCaption), NAMED(clAppWorkSpace), NAMED(clBackground),
    NAMED(clBtnFace), NAMED(clBtnHighlight), NAMED(clBtnShadow), NAMED(clBtnText), NAMED(clCaptionText),
    NAMED(clDefault), NAMED(clGradientActiveCaption), NAMED(clGradientInactiveCaption), NAMED(clGrayText),
    NAMED(clHighlight), NAMED(clHighlightText), NAMED(clHotLight), NAMED(clInactiveBorder),
    NAMED(clInactiveCaption), NAMED(clInactiveCaptionText), NAMED(clInfoBk), NAMED(clInfoText), NAMED(clMenu),
    NAMED(clMenuBar), NAMED(clMenuHighlight), NAMED(clMenuText), NAMED(clNone), NAMED(clScrollBar),
    NAMED(cl3DDkShadow), NAMED(cl3DLight), NAMED(clWindow), NAMED(clWindowFrame), NAMED(clWindowText),
};
#undef NAMED

struct SystemEntry {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    QRgb classic;  // the classic desktop scheme, used without a GUI application
};

// Index = system colour number. Roles chosen for what the desktop colour is used for.
const SystemEntry kSystem[] = {
    {QPalette::Active, QPalette::Button, qRgb(212, 208, 200)},            // 0 scroll bar
    {QPalette::Active, QPalette::Window, qRgb(58, 110, 165)},             // 1 desktop
    {QPalette::Active, QPalette::Highlight, qRgb(10, 36, 106)},           // 2 active caption
    {QPalette::Inactive, QPalette::Highlight, qRgb(128, 128, 128)},       // 3 inactive caption
    {QPalette::Active, QPalette::Window, qRgb(212, 208, 200)},            // 4 menu
    {QPalette::Active, QPalette::Base, qRgb(255, 255, 255)},              // 5 window
    {QPalette::Active, QPalette::Shadow, qRgb(0, 0, 0)},                  // 6 window frame
    {QPalette::Active, QPalette::WindowText, qRgb(0, 0, 0)},              // 7 menu text
    {QPalette::Active, QPalette::Text, qRgb(0, 0, 0)},                    // 8 window text
    {QPalette::Active, QPalette::HighlightedText, qRgb(255, 255, 255)},   // 9 caption text
    {QPalette::Active, QPalette::Window, qRgb(212, 208, 200)},            // 10 active border
    {QPalette::Active, QPalette::Window, qRgb(212, 208, 200)},            // 11 inactive border
    {QPalette::Active, QPalette::Dark, qRgb(128, 128, 128)},              // 12 application workspace
    {QPalette::Active, QPalette::Highlight, qRgb(10, 36, 106)},           // 13 highlight
    {QPalette::Active, QPalette::HighlightedText, qRgb(255, 255, 255)},   // 14 highlighted text
    {QPalette::Active, QPalette::Button, qRgb(212, 208, 200)},            // 15 button face
    {QPalette::Active, QPalette::Dark, qRgb(128, 128, 128)},              // 16 button shadow
    {QPalette::Disabled, QPalette::Text, qRgb(128, 128, 128)},            // 17 grey text
    {QPalette::Active, QPalette::ButtonText, qRgb(0, 0, 0)},              // 18 button text
    {QPalette::Inactive, QPalette::HighlightedText, qRgb(212, 208, 200)}, // 19 inactive caption text
    {QPalette::Active, QPalette::Light, qRgb(255, 255, 255)},             // 20 button highlight
    {QPalette::Active, QPalette::Shadow, qRgb(64, 64, 64)},               // 21 3D dark shadow
    {QPalette::Active, QPalette::Midlight, qRgb(212, 208, 200)},          // 22 3D light
    {QPalette::Active, QPalette::ToolTipText, qRgb(0, 0, 0)},             // 23 info text
    {QPalette::Active, QPalette::ToolTipBase, qRgb(255, 255, 225)},       // 24 info background
    {QPalette::NColorGroups, QPalette::NoRole, qRgb(181, 181, 181)},      // 25 (no role)
    {QPalette::Active, QPalette::Link, qRgb(0, 0, 128)},                  // 26 hot light
    {QPalette::Active, QPalette::Highlight, qRgb(166, 202, 240)},         // 27 gradient active caption
    {QPalette::Inactive, QPalette::Highlight, qRgb(192, 192, 192)},       // 28 gradient inactive caption
    {QPalette::Active, QPalette::Highlight, qRgb(49, 106, 197)},          // 29 menu highlight
    {QPalette::Active, QPalette::Window, qRgb(236, 233, 216)},            // 30 menu bar
};

QColor SystemQColor(int index, const QPalette* palette)
{
    if (index < 0 || index >= int(std::size(kSystem)))
        return QColor(Qt::black);  // an unknown system colour reads as black, as on the desktop
    const SystemEntry& e = kSystem[index];
    if (!palette || e.role == QPalette::NoRole)
        return QColor(e.classic);
    return palette->color(e.group, e.role);
}

std::optional<QPalette> ApplicationPalette()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return std::nullopt;
    return QGuiApplication::palette();
}

TColor FromQColor(const QColor& c) { return RGBColor(c.red(), c.green(), c.blue()); }

}  // namespace

const TColorName* ColorNames(int* count)
{
    if (count)
        *count = int(std::size(kNames));
    return kNames;
}

std::optional<QString> ColorToIdent(TColor color)
{
    for (const TColorName& n : kNames)
        if (n.color == color)
            return QString::fromLatin1(n.name);
    return std::nullopt;
}

std::optional<TColor> IdentToColor(QStringView ident)
{
    for (const TColorName& n : kNames)
        if (ident.compare(QLatin1StringView(n.name), Qt::CaseInsensitive) == 0)
            return n.color;
    return std::nullopt;
}

QString ColorToString(TColor color)
{
    if (auto name = ColorToIdent(color))
        return *name;
    return QString::number(color.Value());
}

std::optional<TColor> StringToColor(QStringView text)
{
    text = text.trimmed();
    if (auto c = IdentToColor(text))
        return c;
    bool ok = false;
    qint64 v = 0;
    if (text.startsWith(u'$')) {
        const QStringView digits = text.mid(1);
        if (digits.isEmpty() || digits.size() > 8)
            return std::nullopt;
        v = qint64(digits.toULongLong(&ok, 16));
        if (ok)
            return TColor(qint32(quint32(v)));
        return std::nullopt;
    }
    v = text.toLongLong(&ok, 10);
    // Files may hold system colours as their unsigned value as well as the signed one.
    if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<quint32>::max())
        return std::nullopt;
    return TColor(qint32(quint32(v)));
}

TColor ResolveSystemColor(TColor color)
{
    if (!color.IsSystem())
        return color;
    const std::optional<QPalette> palette = ApplicationPalette();
    return FromQColor(SystemQColor(color.Value() & 0xFF, palette ? &*palette : nullptr));
}

namespace {

QColor ToQColor(TColor color, const QPalette* palette)
{
    if (color == clNone || color == clDefault)
        return QColor();
    if (color.IsSystem())
        return SystemQColor(color.Value() & 0xFF, palette);
    const qint32 v = color.Value();
    // Other values with a high byte carry flags that no longer mean anything; the RGB part stands.
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

}  // namespace

QColor ColorToQColor(TColor color)
{
    // Painting asks this for every run it fills or writes; only a system colour reads the
    // palette, and copying the application's palette for the others cost more than the rest.
    if (!color.IsSystem())
        return ToQColor(color, nullptr);
    const std::optional<QPalette> palette = ApplicationPalette();
    return ToQColor(color, palette ? &*palette : nullptr);
}

QColor ColorToQColor(TColor color, const QPalette& palette) { return ToQColor(color, &palette); }

TColor QColorToColor(const QColor& color)
{
    if (!color.isValid())
        return clNone;
    return FromQColor(color);
}
