// Unit mOkno: the document window's operations for scripts. Windows belong to the program:
// the adapter creates and frees none, and a window closed while a script holds it raises on
// its next use (the script's value watches it). Handler senders pass as they come, without a
// class check; the handlers read a command from menu items and tool buttons only.

#include "document/Okno.h"
#include "platform/Exception.h"
#include "scripting/ScriptAdapter.h"
#include "scripting/ScriptObject.h"
#include "scripting/adapters/ProgramUnits.h"
#include "scripting/pascal/PascalErrors.h"

#include <QAction>

namespace {

namespace T = ScriptType;

TfOkno& Win(TScriptArgs& a)
{
    TfOkno* okno = a.Self<TfOkno>();
    if (!okno)
        PascalRaise(u"EAccessViolation", QStringLiteral("The document window is nil"));
    return *okno;
}

// A sender of any class; a plain (non-window) object or nil passes as no sender.
QObject* Sender(TScriptArgs& a, int i)
{
    TScriptObject* o = a.ScriptObjectArg(i);
    return o && o->IsQObject() ? o->QObj() : nullptr;
}

// The coding a script names: 0 ANSI, 1 UTF-16 LE, 2 UTF-16 BE, 3 UTF-8, after the cut to 8
// bits. Another number would leave the document with a coding no save can write.
TTextCoding Coding(qint64 value)
{
    const int cut = int(value & 0xFF);
    if (cut > tcUTF8)
        throw EConvertError(QStringLiteral("%1 is no text coding (0 to 3)").arg(value));
    return TTextCoding(cut);
}

TTextFormat Format(qint64 value)
{
    switch (value & 0xFF) {
    case 2:
        return tfCR;
    case 3:
        return tfNL;
    default:
        return tfCR_NL;
    }
}

void Handler(TScriptAdapter& a, const QString& c, const QString& name, TScriptGetter fn)
{
    a.AddGet(c, name, fn, 1, {T::Object}, T::Any);
}

}  // namespace

void RegisterOknoUnit(TScriptAdapter& a)
{
    const QString u = QStringLiteral("mOkno");
    const QString c = QStringLiteral("TfOkno");
    a.AddUnit(u);
    a.AddClass(u, &TfOkno::staticMetaObject, c);

    Handler(a, c, QStringLiteral("FormActivate"), [](PascalValue&, TScriptArgs& a) { Win(a).FormActivate(Sender(a, 0)); });
    Handler(a, c, QStringLiteral("OknoRun"), [](PascalValue&, TScriptArgs& a) { Win(a).OknoRun(Sender(a, 0)); });
    Handler(a, c, QStringLiteral("RunSkryptOptions"),
            [](PascalValue&, TScriptArgs& a) { Win(a).RunSkryptOptions(Sender(a, 0)); });
    Handler(a, c, QStringLiteral("mnPanelNarzedziowyClick"),
            [](PascalValue&, TScriptArgs& a) { Win(a).mnPanelNarzedziowyClick(Sender(a, 0)); });
    // Only a menu item chooses a backup command: no other sender may restore or delete a copy.
    Handler(a, c, QStringLiteral("SystemKopie"), [](PascalValue&, TScriptArgs& a) {
        TfOkno& okno = Win(a);
        if (auto* item = qobject_cast<QAction*>(Sender(a, 0)))
            okno.SystemKopie(item->data().toInt());
    });
    Handler(a, c, QStringLiteral("RunNotatkiOptions"),
            [](PascalValue&, TScriptArgs& a) { Win(a).RunNotatkiOptions(Sender(a, 0)); });
    Handler(a, c, QStringLiteral("OpcjeEdytora"),
            [](PascalValue&, TScriptArgs& a) { Win(a).OpcjeEdytora(qobject_cast<QAction*>(Sender(a, 0))); });

    a.AddGet(c, QStringLiteral("OpenFile"),
             [](PascalValue&, TScriptArgs& a) { Win(a).OpenFile(a.Str(0), a.Str(1), a.Bool(2)); }, 3,
             {T::String, T::String, T::Boolean}, T::Any);
    a.AddGet(c, QStringLiteral("SetSettings"),
             [](PascalValue&, TScriptArgs& a) { Win(a).SetSettings(int(a.Int(0)), int(a.Int(1))); }, 2,
             {T::Integer, T::Integer}, T::Any);
    a.AddGet(c, QStringLiteral("SaveAsFile"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Win(a).SaveAsFile(a.Bool(0))); }, 1,
             {T::Boolean}, T::Boolean);
    a.AddGet(c, QStringLiteral("SaveFile"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Win(a).SaveFile(a.Str(0))); }, 1,
             {T::String}, T::Boolean);
    a.AddGet(c, QStringLiteral("ReloadFile"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Win(a).ReloadFile(a.Str(0))); }, 1,
             {T::String}, T::Boolean);
    a.AddGet(c, QStringLiteral("SaveAsTemp"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::String(Win(a).SaveAsTemp(QStringLiteral(".txt"))); },
             0, {}, T::String);
    a.AddGet(c, QStringLiteral("FileName"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::String(Win(a).FileName()); }, 0, {}, T::String);
    // The file's name as FileName: a remote document's shown address may carry its password.
    a.AddGet(c, QStringLiteral("ShowName"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::String(Win(a).FileName()); }, 0, {}, T::String);
    a.AddGet(c, QStringLiteral("SaveAddons"),
             [](PascalValue&, TScriptArgs& a) { Win(a).SaveAddons(a.Str(0), a.Bool(1)); }, 2, {T::String, T::Boolean},
             T::Any);
    a.AddGet(c, QStringLiteral("SavePhysicsFile"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Boolean(Win(a).SavePhysicsFile(a.Str(0))); }, 1,
             {T::String}, T::Boolean);
    a.AddGet(c, QStringLiteral("ClearNameFile"), [](PascalValue&, TScriptArgs& a) { Win(a).ClearNameFile(); }, 0, {},
             T::Any);
    a.AddGet(c, QStringLiteral("WprowadzUstawieniaEdytora"),
             [](PascalValue&, TScriptArgs& a) { Win(a).WprowadzUstawieniaEdytora(); }, 0, {}, T::Any);
    a.AddGet(c, QStringLiteral("ClearMemSearchSel"), [](PascalValue&, TScriptArgs& a) { Win(a).ClearMemSearchSel(); },
             0, {}, T::Any);
    a.AddGet(c, QStringLiteral("Select"), [](PascalValue&, TScriptArgs& a) { Win(a).Select(int(a.Int(0))); }, 1,
             {T::Integer}, T::Any);
    a.AddGet(c, QStringLiteral("GetSyntaxName"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::String(Win(a).GetSyntaxName(int(a.Int(0)))); }, 1,
             {T::Integer}, T::String);
    a.AddGet(c, QStringLiteral("FormatowanieKodu"), [](PascalValue&, TScriptArgs& a) { Win(a).FormatowanieKodu(); },
             0, {}, T::Any);
    a.AddGet(c, QStringLiteral("OdswiezBackupy"), [](PascalValue&, TScriptArgs& a) { Win(a).OdswiezBackupy(); }, 0,
             {}, T::Any);
    a.AddGet(c, QStringLiteral("SetCodePage"),
             [](PascalValue&, TScriptArgs& a) { Win(a).SetCodePage(int(a.Int(0)), a.Str(1)); }, 2,
             {T::Integer, T::String}, T::Any);
    a.AddGet(c, QStringLiteral("SetCharset"), [](PascalValue&, TScriptArgs& a) { Win(a).SetCharset(int(a.Int(0))); },
             1, {T::Integer}, T::Any);
    a.AddGet(c, QStringLiteral("SetEncoding"),
             [](PascalValue&, TScriptArgs& a) {
                 TfOkno& okno = Win(a);
                 const TTextCoding coding = Coding(a.Int(0));
                 okno.SetEncoding(coding, a.Bool(1));
             },
             2, {T::Any, T::Boolean}, T::Any);
    a.AddGet(c, QStringLiteral("SetEncodingI"),
             [](PascalValue&, TScriptArgs& a) { Win(a).SetEncodingByNumber(int(a.Int(0))); }, 1, {T::Integer}, T::Any);
    a.AddGet(c, QStringLiteral("SetFormat"), [](PascalValue&, TScriptArgs& a) { Win(a).SetFormat(Format(a.Int(0))); },
             1, {T::Integer}, T::Any);
    a.AddGet(c, QStringLiteral("SetSyntax"), [](PascalValue&, TScriptArgs& a) { Win(a).SetSyntax(a.Str(0)); }, 1,
             {T::String}, T::Any);
}
