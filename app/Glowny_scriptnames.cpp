// The global names the main window answers for scripts: its objects, the shared text
// buffers, messages and the wait window, small text helpers, folders, opening files, the
// console, a file dialog, registry reads and published properties. A call with an argument
// count a name does not take is left to the interpreter, which reports the name as unknown.

#include "app/Glowny.h"
#include "app/GlownyUpdate.h"

#include "document/Okno.h"
#include "document/run/LumConsole.h"
#include "editor/ecSyntMemo.h"
#include "engine/ecStringList.h"
#include "platform/AppFolders.h"
#include "platform/ClipboardService.h"
#include "platform/DialogFilter.h"
#include "platform/Reflection.h"
#include "platform/Registry.h"
#include "scripting/ScriptAdapter.h"
#include "scripting/ScriptConvert.h"
#include "scripting/ScriptObject.h"
#include "scripting/ScriptUnits.h"
#include "scripting/host/ScriptRegistryReads.h"
#include "scripting/pascal/PascalErrors.h"
#include "storage/LumInlineUtils.h"
#include "remote/mBazaDanych.h"
#include "storage/database/LumConfig.h"
#include "storage/database/LumDatabase.h"

#include <QApplication>
#include <QFileDialog>
#include <QMimeData>

namespace {

using Count = TScriptArgCount;

// Ownership is Program in each use here, since the objects handed out belong to the main window
// and not to the script that receives them.
PascalValue Wrap(QObject* object) { return GlobalScriptAdapter().WrapObject(object, PascalObject::Owner::Program); }

// Reads an optional argument: an index at or past the count gives the fallback, so a handler can
// ask for an argument the script left out. ShowMessageError called with one argument asks for
// index 1, finds a count of 1 and gets its default title. The index must not be negative.
QString Str(const PascalArgs& args, int i, const QString& absent = {})
{
    return i < args.Count() ? args.Values[size_t(i)].ToString() : absent;
}

// The boolean twin of Str; the caller has to name the fallback.
bool Flag(const PascalArgs& args, int i, bool absent)
{
    return i < args.Count() ? args.Values[size_t(i)].ToBool() : absent;
}

// The program object a script value stands for; nil gives null. A freed object, or a value
// that is no object, raises: the script is told rather than reaching freed memory.
QObject* ObjectOf(const PascalValue& value)
{
    // A number or a string is turned away here by its kind, before anything below asks for the
    // object behind it.
    if (!value.IsObject())
        PascalRaise(u"EInvalidCast", QStringLiteral("Invalid class typecast: %1 is no object").arg(value.KindName()));
    // Nil has to leave before the cast, because the error further down calls ClassName through
    // RawObject.
    if (value.IsNil())
        return nullptr;
    auto* object = dynamic_cast<TScriptObject*>(value.RawObject().get());
    // Two cases end here: an object that is no TScriptObject, where the cast gives null, and an
    // adapted one with no QObject behind it.
    if (!object || !object->IsQObject())
        PascalRaise(u"EInvalidCast", QStringLiteral("Invalid class typecast: %1").arg(value.RawObject()->ClassName()));
    return object->QObj();
}

// For callers that go on to use the object, since ObjectOf lets nil through as null. The text in
// what opens the message, as in "The list is nil".
QObject* NotNil(const PascalValue& value, const char* what)
{
    QObject* object = ObjectOf(value);
    if (!object)
        PascalRaise(u"EAccessViolation", QStringLiteral("%1 is nil").arg(QLatin1String(what)));
    return object;
}

// Nil and a wrong class raise different errors: nil fails in NotNil as EAccessViolation, another
// object here as EInvalidCast. The reference is to the live list, so what a handler writes into it
// is seen by the script.
TStringList& ListOf(const PascalValue& value)
{
    auto* list = qobject_cast<TStringList*>(NotNil(value, "The list"));
    if (!list)
        PascalRaise(u"EInvalidCast", QStringLiteral("Invalid class typecast: a string list expected"));
    return *list;
}

// Turns an unknown property name into a script error, so callers can use the reference without a
// test. IsPublishedProp asks GetPropInfo itself, because there a missing property is an answer and
// not an error.
const TPropInfo& PropOf(QObject* object, const QString& name)
{
    const TPropInfo* prop = GetPropInfo(object, name);
    if (!prop)
        PascalRaise(u"EPropertyError", QStringLiteral("Property %1 does not exist").arg(name));
    return *prop;
}

}  // namespace

// Fills the table PASGetValue looks names up in; CreateScriptHost calls it last. The handlers run
// later, on each script call, and many hold this, so the table must not outlive the window. The
// declared count is also the bounds check: a handler indexes Values directly only where that
// count, or a test of its own, covers the index. When lowering a count, check those accesses too.
void TfGlowny::CreateScriptNames()
{
    TScriptHostNames& n = ScriptNames;

    // ---- the window and the active document
    n.Add(QStringLiteral("MainForm"), Count::Any(), [this](PascalArgs&, PascalValue& v) { v = Wrap(this); });
    n.Add(QStringLiteral("ActiveForm"), Count::Any(), [this](PascalArgs&, PascalValue& v) { v = Wrap(ActiveForm()); });
    // A script or notes editor stands for its document: scripts act on the document's text.
    n.Add(QStringLiteral("ActiveEditor"), Count::Any(), [this](PascalArgs&, PascalValue& v) {
        // With the focus in an embedded editor this finds the embedded window, and the step to
        // fParent then leads to the document it belongs to. One step is taken, not a chain.
        TfOkno* okno = ActiveWindowEditor();
        if (okno && okno->fParent)
            okno = okno->fParent;
        // Closing the document while the script runs now cancels the run first. Null is accepted,
        // and a window already marked gets no second filter.
        HoldScriptDocument(okno);
        v = Wrap(okno ? okno->Edytor : nullptr);
    });
    // Gives the window itself, without the step to fParent that ActiveEditor takes; the hold still
    // covers the parent as well.
    n.Add(QStringLiteral("ActiveWindowEditor"), Count::Any(), [this](PascalArgs&, PascalValue& v) {
        TfOkno* okno = ActiveWindowEditor();
        HoldScriptDocument(okno);
        v = Wrap(okno);
    });
    // Differs from ActiveEditor for an embedded editor: that one gives the parent document's text,
    // this one the text of the embedded window.
    n.Add(QStringLiteral("ActiveHomeEditor"), Count::Any(), [this](PascalArgs&, PascalValue& v) {
        TfOkno* okno = ActiveWindowEditor();
        HoldScriptDocument(okno);
        v = Wrap(okno ? okno->Edytor : nullptr);
    });

    // ---- the shared buffers
    n.Add(QStringLiteral("SetBuffer"), Count::AtLeast(1), [this](PascalArgs& a, PascalValue& v) {
        const QString text = Str(a, 0);
        // Without a second argument the text goes to buffer 0. The index stays 64 bits wide until
        // it is checked, so a huge value cannot wrap into the range; one outside it stores nothing
        // and the call still answers 0.
        const qint64 index = a.Count() > 1 ? a.Values[1].ToInt64() : 0;
        if (index >= 0 && index < BufTempCount)
            BufTemp[size_t(index)] = text;
        v = PascalValue::Integer(0);
    });
    n.Add(QStringLiteral("GetBuffer"), Count::Any(), [this](PascalArgs& a, PascalValue& v) {
        // The same default and range as SetBuffer. An index outside the range leaves v as it came
        // in.
        const qint64 index = a.Count() > 0 ? a.Values[0].ToInt64() : 0;
        if (index >= 0 && index < BufTempCount)
            v = PascalValue::String(BufTemp[size_t(index)]);
    });

    // ---- waiting
    n.Add(QStringLiteral("Sleep"), Count::Exactly(1), [this](PascalArgs& a, PascalValue& v) {
        // Clamped before the narrowing to int: 5000000000 becomes 2147483647, where a bare cast
        // would keep the low 32 bits, 705032704. A negative time becomes 0. The wait blocks the
        // thread and handles no events; ProcessMessages is the call that does both.
        ScriptWait(int(std::clamp<qint64>(a.Values[0].ToInt64(), 0, INT_MAX)));
        v = PascalValue::Integer(0);
    });
    n.Add(QStringLiteral("ProcessMessages"), Count::Exactly(1), [this](PascalArgs& a, PascalValue& v) {
        // The argument is in milliseconds, cut down to whole steps of 10: 95 gives 9 steps, 90 ms
        // of waiting plus the time the events take. Below 10 there are no steps, so no events are
        // handled either.
        const qint64 steps = a.Values[0].ToInt64() / 10;
        for (qint64 i = 0; i < steps; ++i) {
            ScriptWait(10);
            QCoreApplication::processEvents();
        }
        v = PascalValue::Integer(0);
    });

    // ---- messages and the wait window
    n.Add(QStringLiteral("MyMessageBox"), Count::AtLeast(3), [this](PascalArgs& a, PascalValue& v) {
        const QString text = Str(a, 0);
        const QString title = Str(a, 1);
        const int flags = int(a.Values[2].ToInt64());
        const QString heading = Str(a, 3);
        // The arguments are converted first, so a bad one raises with the wait window still as it
        // was. The window is not shown again after the answer; a script that wants it back calls
        // ShowWait.
        OknoCzekaj(false);
        v = PascalValue::Integer(MyMessageBox(text, title, flags, heading, true, false));
    });
    n.Add(QStringLiteral("ExplodeString"), Count::Exactly(4), [](PascalArgs& a, PascalValue&) {
        TStringList& list = ListOf(a.Values[0]);
        QStringList pieces;
        // The pieces are gathered apart and handed over in one go, so an argument that fails to
        // convert leaves the script's list untouched.
        SplitToStrings(pieces, Str(a, 1), Str(a, 2), Flag(a, 3, false));
        list.SetStrings(pieces);
    });
    n.Add(QStringLiteral("ExplodeStringParams"), Count::Exactly(5), [](PascalArgs& a, PascalValue&) {
        TStringList& names = ListOf(a.Values[0]);
        TStringList& values = ListOf(a.Values[1]);
        QStringList n, v;
        // Inside this handler n and v are the two local lists; they hide the name table and stand
        // where other handlers have their result. Both are complete before either script list
        // changes.
        SplitNameValuePairs(n, v, Str(a, 2), Str(a, 3), Flag(a, 4, false), false);
        names.SetStrings(n);
        values.SetStrings(v);
    });
    n.Add(QStringLiteral("GetStringParam"), Count::Exactly(4), [](PascalArgs& a, PascalValue& v) {
        const TStringList& names = ListOf(a.Values[0]);
        const TStringList& values = ListOf(a.Values[1]);
        v = PascalValue::String(LookupValueByName(names.Strings(), values.Strings(), Str(a, 2), Str(a, 3)));
    });
    n.Add(QStringLiteral("ShowWait"), Count::Any(), [this](PascalArgs&, PascalValue& v) {
        OknoCzekaj(true, {}, false);
        v = PascalValue::Nil();
    });
    n.Add(QStringLiteral("HideWait"), Count::Any(), [this](PascalArgs&, PascalValue& v) {
        OknoCzekaj(false);
        v = PascalValue::Nil();
    });
    n.Add(QStringLiteral("ShowMessageError"), Count::AtLeast(1), [this](PascalArgs& a, PascalValue& v) {
        ShowMessageError(Str(a, 0), Str(a, 1, QStringLiteral("Uwaga!")));
        v = PascalValue::Nil();
    });
    n.Add(QStringLiteral("ShowWaitInfo"), Count::Exactly(1), [this](PascalArgs& a, PascalValue& v) {
        OknoCzekajInfo(Str(a, 0));
        v = PascalValue::Nil();
    });

    // ---- text and time helpers
    n.Add(QStringLiteral("DateTimeToUnix"), Count::Exactly(1), [](PascalArgs& a, PascalValue& v) {
        // Unix seconds outgrow a 32-bit integer after 2147483647, hence the explicit Int64 type.
        v = PascalValue::Integer(DateTimeToUnixSeconds(a.Values[0].ToDouble()), PascalIntType::Int64);
    });
    n.Add(QStringLiteral("UnixToDateTime"), Count::Exactly(1), [](PascalArgs& a, PascalValue& v) {
        v = PascalValue::DateTime(UnixSecondsToDateTime(a.Values[0].ToInt64()));
    });
    // Case matters, and replaced text is not searched again: "a" to "aa" in "aba" gives "aabaa"
    // and ends.
    n.Add(QStringLiteral("ReplaceString"), Count::Exactly(3), [](PascalArgs& a, PascalValue& v) {
        QString text = Str(a, 0);
        const QString from = Str(a, 1);
        // An empty pattern occurs nowhere; it must not put the new text between every two characters.
        if (!from.isEmpty())
            text.replace(from, Str(a, 2), Qt::CaseSensitive);
        v = PascalValue::String(text);
    });
    n.Add(QStringLiteral("Clipboard"), Count::Any(), [](PascalArgs& a, PascalValue& v) {
        ClipboardService& clipboard = Clipboard();
        clipboard.Open();
        // With an argument the call writes and then reads back, so it answers with what the
        // clipboard holds afterwards; without one it only reads.
        if (a.Count() > 0)
            clipboard.WriteText(Str(a, 0));
        // The data belongs to the clipboard, so its text is copied out before Close. No data gives
        // an empty string.
        const QMimeData* data = clipboard.Data();
        const QString text = data ? data->text() : QString();
        clipboard.Close();
        v = PascalValue::String(text);
    });

    // ---- windows of parts that join later: they answer nil until then
    // A plug-in's page: an https address or one of its own local files.
    n.Add(QStringLiteral("ShowIEWindow"), Count::AtLeast(1), [this](PascalArgs& a, PascalValue& v) {
        QStringList fields;
        for (int i = 0; i < a.Count(); ++i)
            fields << Str(a, i);
        PokazKomunikat(*this, fields, true);
        v = PascalValue::Nil();
    });
    // The database window's open connection, watched: once the window disconnects, a script
    // still holding it gets an error instead of a freed connection.
    n.Add(QStringLiteral("LumDB"), Count::Any(), [this](PascalArgs&, PascalValue& v) {
        // This shared pointer keeps the connection alive only while the handler runs. The script's
        // object gets the bare pointer and a weak one, so holding it does not keep the connection
        // open.
        const std::shared_ptr<TLumDatabase> db = fBaza ? fBaza->LumDB() : nullptr;
        if (!db) {
            v = PascalValue::Nil();
            return;
        }
        v = PascalValue::Object(std::make_shared<TScriptObject>(GlobalScriptAdapter().Class(u"tobject"),
                                                                &typeid(TLumDatabase), db.get(), nullptr,
                                                                std::weak_ptr<void>(db), PascalObject::Owner::Program));
    });
    // The store is only watched: a script that outlives it gets an error, not freed memory.
    n.Add(QStringLiteral("Config"), Count::Any(), [this](PascalArgs&, PascalValue& v) {
        v = GlobalScriptAdapter().WrapPlain(SharedConfig(), QStringLiteral("TLumConfig"), PascalObject::Owner::Program);
    });

    // ---- folders
    n.Add(QStringLiteral("_SELFFILE"), Count::None(), [this](PascalArgs&, PascalValue& v) { v = PascalValue::String(SelfPasFile); });
    n.Add(QStringLiteral("_PATH"), Count::None(), [](PascalArgs&, PascalValue& v) { v = PascalValue::String(Folders().programFolder); });
    n.Add(QStringLiteral("_TEMP"), Count::None(), [](PascalArgs&, PascalValue& v) { v = PascalValue::String(Folders().tempFolder); });
    n.Add(QStringLiteral("_PATH_DB"), Count::None(), [](PascalArgs&, PascalValue& v) { v = PascalValue::String(Folders().dataFolder); });

    // ---- documents
    n.Add(QStringLiteral("OpenFile"), Count::AtLeast(1), [this](PascalArgs& a, PascalValue& v) {
        // Each argument is a file to open, but only the last one's window is held and returned:
        // with three names the script gets the third.
        TfOkno* last = nullptr;
        for (int i = 0; i < a.Count(); ++i)
            last = OtworzPlik(Str(a, i), -1, 0);
        HoldScriptDocument(last);
        v = Wrap(last);
    });
    n.Add(QStringLiteral("ActiveSyntaxLocal"), Count::None(), [this](PascalArgs&, PascalValue& v) {
        // No hold is needed here or in ActiveSyntax: the script receives a string and no window.
        const TfOkno* okno = ActiveWindowEditor();
        v = PascalValue::String(okno ? okno->fSyntaxLocal : QString());
    });
    n.Add(QStringLiteral("ActiveSyntax"), Count::None(), [this](PascalArgs&, PascalValue& v) {
        const TfOkno* okno = ActiveWindowEditor();
        v = PascalValue::String(okno ? okno->fSyntax : QString());
    });

    // ---- the console: the command runs as if typed, its output collected
    n.Add(QStringLiteral("ConsoleRun"), Count::AtLeast(1), [this](PascalArgs& a, PascalValue& v) {
        // Read before the command runs: a timeout that is no number stops the call with nothing run.
        const double timeout = a.Count() > 1 ? a.Values[1].ToDouble() : 0;
        // The script's order differs from this call's: 0 is the command, 1 the timeout, 2 and 3
        // are flags and 4 is a text that goes in between the two flags.
        KonsolaWykonajKomende(Str(a, 0), Flag(a, 2, false), Str(a, 4), Flag(a, 3, false), true);
        // The timeout is in seconds and waited in steps of 10 ms: 2.5 gives 250 steps. The cap
        // comes before the cast, as a double too large for qint64 has no defined conversion. Zero
        // or less skips the wait.
        if (timeout > 0) {
            // A calculation runs on its worker before a program starts: both count as running.
            const qint64 steps = qint64(std::min(timeout * 100, 1e12));
            // Konsola is tested anew on each pass, and before KonsolaZajeta, because the events
            // handled in the loop can change it.
            for (qint64 i = 0; i < steps && Konsola && KonsolaZajeta(); ++i) {
                ScriptWait(10);
                QCoreApplication::processEvents();
            }
        }
        // Whatever has been collected by now is returned; after a timeout, or with no wait, that
        // may be only part of the output. Running out of time does not stop the command here.
        v = PascalValue::String(globalResults.Text());
    });
    n.Add(QStringLiteral("SelectFile"), Count::AtLeast(2), [this](PascalArgs& a, PascalValue& v) {
        QFileDialog dialog(this, Str(a, 0));
        dialog.setObjectName(QStringLiteral("PASOpenDialog"));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters(DialogNameFilters(Str(a, 1)));
        if (a.Count() > 2)
            dialog.setDirectory(Str(a, 2));
        QString chosen;
        // Cancelling leaves the result an empty string, which is how a script tells that no file
        // was chosen. The emptiness test guards constFirst, which needs at least one entry.
        if (ExecDialog(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().constFirst();
        v = PascalValue::String(chosen);
    });

    // ---- registry reads
    n.Add(QStringLiteral("ReadValueFromRegistry"), Count::Any(), [](PascalArgs& a, PascalValue& v) {
        // Any count is accepted, so arguments left out arrive as empty strings.
        v = PascalValue::String(ScriptReadRegistryValue(Registry::User(), Str(a, 0), Str(a, 1), Str(a, 2)));
    });
    // Gives the sub-keys, as "ReadKeysFromRegistry" does: scripts written for it expect them.
    n.Add(QStringLiteral("ReadValuesFromRegistry"), Count::Any(), [](PascalArgs& a, PascalValue& v) {
        v = PascalValue::String(ScriptReadRegistryKeys(Registry::User(), Str(a, 0)));
    });
    n.Add(QStringLiteral("ReadKeysFromRegistry"), Count::Any(), [](PascalArgs& a, PascalValue& v) {
        v = PascalValue::String(ScriptReadRegistryKeys(Registry::User(), Str(a, 0)));
    });

    // ---- published properties; enumerations and sets cross as their names
    n.Add(QStringLiteral("GetPropValue"), Count::Exactly(2), [](PascalArgs& a, PascalValue& v) {
        QObject* object = NotNil(a.Values[0], "The object");
        // The tests below depend on their order. Enumerations and sets come first so they leave as
        // names even if IsScriptProperty would take them; then values the adapter can pass typed;
        // then simple kinds as text. What is left raises.
        const TPropInfo& prop = PropOf(object, Str(a, 1));
        if (prop.Kind() == TPropKind::Enumeration || prop.Kind() == TPropKind::Set)
            v = PascalValue::String(GetPropText(object, prop));
        else if (IsScriptProperty(prop))
            v = ReadScriptProperty(GlobalScriptAdapter(), object, prop);
        else if (prop.IsSimple())
            v = PascalValue::String(GetPropText(object, prop));
        else
            PascalRaise(u"EPropertyError", QStringLiteral("Property %1 cannot be read by a script").arg(prop.Name()));
    });
    // An unknown property answers False, but a nil object still raises.
    n.Add(QStringLiteral("IsPublishedProp"), Count::Exactly(2), [](PascalArgs& a, PascalValue& v) {
        v = PascalValue::Boolean(GetPropInfo(NotNil(a.Values[0], "The object"), Str(a, 1)) != nullptr);
    });
    n.Add(QStringLiteral("SetPropValue"), Count::Exactly(3), [](PascalArgs& a, PascalValue&) {
        QObject* object = NotNil(a.Values[0], "The object");
        const TPropInfo& prop = PropOf(object, Str(a, 1));
        // The value's kind helps choose the path: a string meant for an enumeration, a set or a
        // property the adapter does not handle is written as text, the counterpart of the text
        // GetPropValue gives. A number for an enumeration, or a string for a property the adapter
        // handles, goes through WriteScriptProperty.
        const PascalValue& value = a.Values[2];
        if (value.IsString() && (prop.Kind() == TPropKind::Enumeration || prop.Kind() == TPropKind::Set || !IsScriptProperty(prop)))
            SetPropText(object, prop, value.RawString());
        else
            WriteScriptProperty(object, prop, value);
    });
}
