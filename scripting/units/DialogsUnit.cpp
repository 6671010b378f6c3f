// Dialogs: messages and text questions, asked through the program's user prompt so a script
// runs the same with a window, without one, and under test.

#include "platform/UserPrompt.h"
#include "scripting/ScriptAdapter.h"
#include "scripting/pascal/PascalErrors.h"
#include "scripting/units/StandardUnits.h"

namespace T = ScriptType;

namespace {

// Buttons as scripts write them: set elements by ordinal.
enum ScriptButton { sbYes, sbNo, sbOK, sbCancel, sbAbort, sbRetry, sbIgnore, sbAll, sbNoToAll, sbYesToAll, sbHelp };

// Reads the mask with bit n standing for the button of ordinal n. The constant mbYesNoCancel
// arrives as 1 + 2 + 8 = 11, so bits 0, 1 and 3 give mbYes, mbNo and mbCancel. An empty mask gives
// an empty set.
TMsgDlgButtons PromptButtons(quint32 mask)
{
    TMsgDlgButtons buttons;
    const auto has = [mask](ScriptButton b) { return (mask >> b) & 1u; };
    if (has(sbYes))
        buttons |= mbYes;
    if (has(sbNo))
        buttons |= mbNo;
    if (has(sbOK))
        buttons |= mbOK;
    if (has(sbCancel))
        buttons |= mbCancel;
    // Ordinals 7 and 9 fold into the one mbAll flag, so a script that names both still gets a
    // single button.
    if (has(sbAll) || has(sbYesToAll))
        buttons |= mbAll;
    // No help system to open: the help button is left out. The others have no answer the
    // program's prompt could give, so asking with them would lose the script's intent.
    for (ScriptButton b : {sbAbort, sbRetry, sbIgnore, sbNoToAll})
        if (has(b))
            PascalRaise(u"EScriptError", QStringLiteral("Message button %1 is not supported").arg(int(b)));
    return buttons;
}

}  // namespace

void RegisterDialogsUnit(TScriptAdapter& a)
{
    const QString u = QStringLiteral("Dialogs");
    a.AddUnit(u);
    // The position in this array becomes the number a script passes. MessageDlg casts that number
    // straight to TMsgDlgType, so the order has to match that enum.
    const char* const types[] = {"mtWarning", "mtError", "mtInformation", "mtConfirmation", "mtCustom"};
    for (int i = 0; i < 5; ++i)
        a.AddConst(u, QLatin1String(types[i]), PascalValue::Integer(i));
    // The order must follow ScriptButton, since the index is the ordinal PromptButtons tests as a
    // bit: mbCancel is index 3, hence bit value 8.
    const char* const buttons[] = {"mbYes",   "mbNo",  "mbOK",      "mbCancel",   "mbAbort", "mbRetry",
                                   "mbIgnore", "mbAll", "mbNoToAll", "mbYesToAll", "mbHelp"};
    for (int i = 0; i < 11; ++i)
        a.AddConst(u, QLatin1String(buttons[i]), PascalValue::Integer(i));
    // These two are ready-made masks, not ordinals like the constants above; mbOKCancel is 4 + 8 =
    // 12.
    a.AddConst(u, QStringLiteral("mbYesNoCancel"), PascalValue::Set(1u << sbYes | 1u << sbNo | 1u << sbCancel));
    a.AddConst(u, QStringLiteral("mbOKCancel"), PascalValue::Set(1u << sbOK | 1u << sbCancel));
    const struct {
        const char* name;
        int value;
    } results[] = {{"mrNone", 0}, {"mrOk", mrOk}, {"mrCancel", mrCancel}, {"mrYes", mrYes}, {"mrNo", mrNo}, {"mrAll", mrAll}};
    // MessageDlg's result is passed on unchanged, so these must carry the program's own values for
    // a script to compare against.
    for (const auto& r : results)
        a.AddConst(u, QLatin1String(r.name), PascalValue::Integer(r.value));

    a.AddFunction(u, QStringLiteral("ShowMessage"),
                  [](PascalValue&, TScriptArgs& a) { MessageDlg(a.Str(0), mtCustom, mbOK); }, 1, {T::String}, T::Any);
    a.AddFunction(u, QStringLiteral("MessageDlg"),
                  [](PascalValue& r, TScriptArgs& a) {
                      const qint64 type = a.Int(1);
                      // The check has to come before the cast, which would accept a number outside
                      // the enum. Both ends are allowed.
                      if (type < mtWarning || type > mtCustom)
                          PascalRaise(u"ERangeError", QStringLiteral("Message type %1 out of range").arg(type));
                      // PromptButtons runs while the arguments are built, so an unsupported button
                      // raises before the prompt appears.
                      r = PascalValue::Integer(MessageDlg(a.Str(0), static_cast<TMsgDlgType>(type), PromptButtons(a.SetMask(2))));
                  },
                  4, {T::String, T::Integer, T::Set, T::Integer}, T::Integer);
    a.AddFunction(u, QStringLiteral("InputBox"),
                  [](PascalValue& r, TScriptArgs& a) {
                      QString value = a.Str(2);
                      // On a declined prompt the default is read again, so the result does not
                      // depend on what the call left in value.
                      if (!InputQuery(a.Str(0), a.Str(1), value))
                          value = a.Str(2);
                      r = PascalValue::String(value);
                  },
                  3, {T::String, T::String, T::String}, T::String);
    a.AddFunction(u, QStringLiteral("InputQuery"),
                  [](PascalValue& r, TScriptArgs& a) {
                      QString value = a.Str(2);
                      const bool ok = InputQuery(a.Str(0), a.Str(1), value);
                      // The third argument is a var parameter. It is written back only after a
                      // confirmed prompt, so a cancel leaves the script's variable as it was.
                      if (ok)
                          a.Values[2] = PascalValue::String(value);
                      r = PascalValue::Boolean(ok);
                  },
                  3, {T::String, T::String, T::Var(T::String)}, T::Boolean);
}
