// Graphics: the colour names and the drawing-attribute classes. Their state is reached
// through their published properties (Color, Name, Size, Style, Width, …).

#include "platform/Canvas.h"
#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/Pen.h"
#include "scripting/ScriptAdapter.h"
#include "scripting/units/GraphicsShells.h"
#include "scripting/units/StandardUnits.h"

namespace T = ScriptType;

void RegisterGraphicsUnit(TScriptAdapter& a)
{
    const QString u = QStringLiteral("Graphics");
    a.AddUnit(u);
    int count = 0;
    // ColorNames reports the length of its table through count, which bounds the loop below.
    const TColorName* names = ColorNames(&count);
    for (int i = 0; i < count; ++i)
        a.AddConst(u, QLatin1String(names[i].name), PascalValue::Integer(names[i].color.Value()));
    // The font styles are numbered here by hand, 0 to 3, while the pen styles take their numbers
    // from TPen, so a change to that enum reaches scripts without an edit here.
    const struct {
        const char* name;
        int value;
    } styles[] = {{"fsBold", 0}, {"fsItalic", 1}, {"fsUnderline", 2}, {"fsStrikeOut", 3},
                  {"psSolid", TPen::psSolid}, {"psDash", TPen::psDash}, {"psDot", TPen::psDot},
                  {"psDashDot", TPen::psDashDot}, {"psDashDotDot", TPen::psDashDotDot}, {"psClear", TPen::psClear},
                  {"psInsideFrame", TPen::psInsideFrame}};
    for (const auto& s : styles)
        a.AddConst(u, QLatin1String(s.name), PascalValue::Integer(s.value));

    a.AddClass(u, &TFont::staticMetaObject, QStringLiteral("TFont"));
    // The new object gets no parent and is wrapped as owned by the script, unlike a canvas, which
    // WrapCanvas marks as the program's because its bitmap holds it.
    a.AddGet(QStringLiteral("TFont"), QStringLiteral("Create"),
             [](PascalValue& r, TScriptArgs& a) { r = a.Adapter.WrapObject(new TFont, PascalObject::Owner::Script); }, 0, {},
             T::Object);
    a.AddClass(u, &TPen::staticMetaObject, QStringLiteral("TPen"));
    a.AddGet(QStringLiteral("TPen"), QStringLiteral("Create"),
             [](PascalValue& r, TScriptArgs& a) { r = a.Adapter.WrapObject(new TPen, PascalObject::Owner::Script); }, 0, {},
             T::Object);
    // Width and Height are Qt properties of TBitmap and come with its meta-object. Create and
    // Canvas are not properties, so they are registered by hand.
    a.AddClass(u, &TBitmap::staticMetaObject, QStringLiteral("TBitmap"));
    a.AddGet(QStringLiteral("TBitmap"), QStringLiteral("Create"),
             [](PascalValue& r, TScriptArgs& a) { r = a.Adapter.WrapObject(new TBitmap, PascalObject::Owner::Script); }, 0,
             {}, T::Object);
    // Each read asks the bitmap again: it gives the same canvas until the size changes and a new
    // one afterwards. A script must therefore read Canvas anew after setting Width or Height.
    a.AddGet(QStringLiteral("TBitmap"), QStringLiteral("Canvas"),
             [](PascalValue& r, TScriptArgs& a) { r = WrapCanvas(a.Adapter, a.Self<TBitmap>()->Canvas()); }, 0, {},
             T::Object);
    // Canvases are handed out by bitmaps and the controls that draw; a script cannot make one.
    a.AddPlainClass<TCanvas>(u, QStringLiteral("TCanvas"), QStringLiteral("TObject"));
}
