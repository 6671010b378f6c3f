// The adapter's rules: registration and its freeze, how a call finds its entry, argument
// conversion by type words, published properties, and who may free what.

#include "ScriptTestSupport.h"

#include "platform/Reflection.h"
#include "scripting/adapters/ProgramUnits.h"
#include "scripting/pascal/PascalErrors.h"

#include <QFile>
#include <QLocale>
#include <QPointer>
#include <gtest/gtest.h>
#include <thread>

namespace T = ScriptType;

// Runs once, from the static initialiser in FakeAdapter, so the tests using that adapter share
// these entries. The lambdas keep no state: what a call did shows in its result, in the receiver,
// or in FakeLog.
void RegisterFakeUnit(TScriptAdapter& a)
{
    const QString u = QStringLiteral("Fakes");
    const QString base = QStringLiteral("TFakeBase");
    a.AddUnit(u);
    a.AddClass(u, &TFakeBase::staticMetaObject, base);
    // The one argument is the owner, and the scripts may pass nil for it. Owner::Script is what
    // lets a script call Free on the result; objects wrapped as Owner::Program refuse it.
    a.AddGet(base, QStringLiteral("Create"),
             [](PascalValue& r, TScriptArgs& a) {
                 r = a.Adapter.WrapObject(new TFakeBase(a.ObjectArg<QObject>(0)), PascalObject::Owner::Script);
             },
             1, {T::Object}, T::Object);
    a.AddGet(base, QStringLiteral("Touch"),
             [](PascalValue&, TScriptArgs& a) { a.Self<TFakeBase>()->Calls << QStringLiteral("Touch"); }, 0, {}, T::Any);
    // Three entries share this name and differ in count. The catch-all -1 is added between the
    // exact counts, so Pick(1, 2) answering "two" shows that an exact count wins even over a -1
    // entry registered before it.
    a.AddGet(base, QStringLiteral("Pick"), [](PascalValue& r, TScriptArgs&) { r = PascalValue::String("one"); }, 1,
             {T::Variant}, T::String);
    a.AddGet(base, QStringLiteral("Pick"), [](PascalValue& r, TScriptArgs&) { r = PascalValue::String("many"); }, -1, {},
             T::String);
    a.AddGet(base, QStringLiteral("Pick"), [](PascalValue& r, TScriptArgs&) { r = PascalValue::String("two"); }, 2,
             {T::Variant, T::Variant}, T::String);
    // Changes two properties in turn, so a body that ran despite a wrong argument count would show
    // as a changed Count.
    a.AddGet(base, QStringLiteral("SetBoth"),
             [](PascalValue&, TScriptArgs& a) {
                 auto* self = a.Self<TFakeBase>();
                 self->SetCount(static_cast<int>(a.Int(0)));
                 self->SetCaption(a.Str(1));
             },
             2, {T::Integer, T::String}, T::Any);
    // T::Var marks the argument as by reference. The body leaves the result alone and overwrites
    // Values[0], which the adapter copies back to the caller's variable: 21 becomes 42.
    a.AddGet(base, QStringLiteral("Twice"),
             [](PascalValue&, TScriptArgs& a) { a.Values[0] = PascalValue::Integer(a.Int(0) * 2); }, 1,
             {T::Var(T::Integer)}, T::Any);
    a.AddGet(base, QStringLiteral("Echo"), [](PascalValue& r, TScriptArgs& a) { r = a.Values[0]; }, 2,
             {T::Any, T::Any}, T::Variant);
    a.AddIGet(base, QStringLiteral("Cell"),
              [](PascalValue& r, TScriptArgs& a) { r = PascalValue::String(QStringLiteral("cell %1").arg(a.Int(0))); }, 1,
              {T::Integer}, T::String);
    // Takes no member name, since this entry answers an index put straight on the object: Base[4]
    // gives "item 4", while Cell above needs its name.
    a.AddIDGet(base, [](PascalValue& r, TScriptArgs& a) { r = PascalValue::String(QStringLiteral("item %1").arg(a.Int(0))); },
               1, {T::Integer}, T::String);
    // Wraps the receiver a second time, still as the program's, so that a script can try to free
    // the object through a wrapper it got from a call.
    a.AddGet(base, QStringLiteral("Dup"),
             [](PascalValue& r, TScriptArgs& a) { r = a.Adapter.WrapObject(a.Self<TFakeBase>(), PascalObject::Owner::Program); },
             0, {}, T::Object);
    a.AddGet(base, QStringLiteral("CaptionOf"),
             [](PascalValue& r, TScriptArgs& a) {
                 TFakeBase* other = a.ObjectArg<TFakeBase>(0);
                 // A nil argument arrives as a null pointer, so it has to be tested before Caption
                 // is read.
                 r = PascalValue::String(other ? other->Caption() : QStringLiteral("nil"));
             },
             1, {T::Object}, T::String);

    // One routine per type word, each logging that it ran and giving back its argument.
    const auto word = [&](const char* name, int type) {
        // The same word serves as argument type and result type, so what a script prints is the
        // value after conversion.
        a.AddFunction(u, QLatin1String(name),
                      [](PascalValue& r, TScriptArgs& a) {
                          // The mark is made only once the body is entered. An empty log after a
                          // call therefore means the argument was refused before the routine ran.
                          FakeLog() << QStringLiteral("ran");
                          r = a.Values[0];
                          if (r.Kind() == PascalKind::Set)  // shown as its mask
                              r = PascalValue::Integer(r.RawSet());
                      },
                      1, {type}, type);
    };
    word("TakeSmall", T::Smallint);
    word("TakeInt", T::Integer);
    word("TakeDouble", T::Double);
    word("TakeBool", T::Boolean);
    word("TakeStr", T::String);
    word("TakeObject", T::Object);
    word("TakePointer", T::Pointer);
    word("TakeSet", T::Set);
    word("TakeRecord", T::Record);
    word("TakeArray", T::Array);
    // Reads the first field of the record, so Point(4, 5) gives 4. It logs like the routines
    // above, because the conversion test also checks whether it was reached.
    a.AddFunction(u, QStringLiteral("PointX"),
                  [](PascalValue& r, TScriptArgs& a) {
                      FakeLog() << QStringLiteral("ran");
                      r = a.RecordArg(0).Fields[0];
                  },
                  1, {T::Record}, T::Integer);
    // A non-zero pointer value for scripts to hand to TakePointer. The tests only pass it on and
    // ask Assigned about it; nothing reads through it.
    a.AddFunction(u, QStringLiteral("Handle"), [](PascalValue& r, TScriptArgs&) { r = PascalValue::Pointer(7); }, 0, {},
                  T::Pointer);

    a.AddClass(u, &TFakeOther::staticMetaObject, QStringLiteral("TFakeOther"));
    a.AddGet(QStringLiteral("TFakeOther"), QStringLiteral("Create"),
             [](PascalValue& r, TScriptArgs& a) { r = a.Adapter.WrapObject(new TFakeOther, PascalObject::Owner::Script); },
             0, {}, T::Object);
}

namespace {

// Objects that belong to the test and are offered to scripts by name. The lambdas capture this,
// which holds because the QObject members keep the struct from being copied. The member run comes
// last, so it is destroyed before base and other, which its answers point to.
struct ProgramObjects {
    TFakeBase base;
    // On the heap, unlike the other two, because a script can have it deleted in mid-run. The
    // QPointer turns null when that happens.
    QPointer<TFakeDerived> derived = new TFakeDerived;
    TFakeOther other;
    ScriptRun run;

    ProgramObjects()
    {
        base.SetCaption(QStringLiteral("base"));
        derived->SetCaption(QStringLiteral("derived"));
        // Keys must be in lower case: ScriptRun folds the name a script uses before looking it up
        // here, so an upper-case key would never match.
        run.Names.insert(QStringLiteral("base"),
                         [this](PascalArgs&) { return FakeAdapter().WrapObject(&base, PascalObject::Owner::Program); });
        run.Names.insert(QStringLiteral("derived"), [this](PascalArgs&) {
            return FakeAdapter().WrapObject(derived.data(), PascalObject::Owner::Program);
        });
        run.Names.insert(QStringLiteral("other"),
                         [this](PascalArgs&) { return FakeAdapter().WrapObject(&other, PascalObject::Owner::Program); });
        // Deletes the object while the script may still hold a reference to it, which is how the
        // ownership test gets a dead object.
        run.Names.insert(QStringLiteral("killderived"), [this](PascalArgs&) {
            delete derived.data();
            return PascalValue();
        });
    }
    // After KillDerived the pointer is already null and the delete does nothing, so the object is
    // not deleted twice.
    ~ProgramObjects() { delete derived.data(); }
};

}  // namespace

// Compares the whole registration list, as text, with a stored file, so an entry added, dropped or
// changed in a way Describe shows fails here until the file is brought up to date.
TEST(ScriptAdapter, GoldenListMatchesLiveRegistrations)
{
    // The list start-up fills: the standard units and the program's own.
    InitProgramScriptAdapter();
    const QString path = QStringLiteral(TALDRIX_SCRIPTING_TEST_DATA "/adapter-golden.txt");
    const QString live = GlobalScriptAdapter().Describe().join(u'\n') + u'\n';
    // With this variable set, the live list replaces the stored one and is then read back below.
    // Use it after an intended change to the registrations, and look through the difference in the
    // file yourself.
    if (qEnvironmentVariableIsSet("TALDRIX_UPDATE_GOLDEN")) {
        // The inner block matters: leaving it destroys the QFile, which flushes and closes it
        // before the same path is opened for reading.
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(live.toUtf8());
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString golden = QString::fromUtf8(in.readAll());
    EXPECT_EQ(golden, live);
    // The units come in their fixed order.
    QStringList units;
    // Unit lines start with "unit ", five characters, so "unit System" yields "System". The order
    // is checked on its own because regenerating the file would accept a changed order without
    // complaint.
    for (const QString& line : GlobalScriptAdapter().Describe())
        if (line.startsWith(u"unit "))
            units << line.mid(5);
    EXPECT_EQ(units.join(u','), QStringLiteral("System,SysUtils,Classes,Windows,Graphics,Controls,Buttons,StdCtrls,"
                                               "ComCtrls,ExtCtrls,Forms,Dialogs,Menus,Grids,LumConfig,ecSyntMemo,mOkno,Registry,DateUtils,"
                                               "ShellAPI,JvEditor,JvInterpreterFm"));
}

TEST(ScriptAdapter, RegistrationClosesAtFreezeAndChecksItsEntries)
{
    // A separate adapter, since the shared ones are already frozen and would refuse the entries
    // added here.
    TScriptAdapter a;
    a.AddUnit(QStringLiteral("U"));
    a.AddClass(QStringLiteral("U"), &TFakeBase::staticMetaObject, QStringLiteral("TFakeBase"));
    const auto noop = [](PascalValue&, TScriptArgs&) {};
    // 33 type words fit, 34 do not; the count must match the words given.
    a.AddFunction(QStringLiteral("U"), QStringLiteral("Wide"), noop, -1,
                  {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0);
    EXPECT_THROW(a.AddFunction(QStringLiteral("U"), QStringLiteral("Wider"), noop, -1,
                               {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                               0),
                 PascalException);
    // Two arguments are announced but only one type word is given. The -1 of "Wide" above names no
    // number, so its 33 words are accepted.
    EXPECT_THROW(a.AddFunction(QStringLiteral("U"), QStringLiteral("Odd"), noop, 2, {T::Integer}, 0), PascalException);
    // 99 is not a known type word, and it is refused at registration rather than at the first
    // call.
    EXPECT_THROW(a.AddFunction(QStringLiteral("U"), QStringLiteral("Odd"), noop, 1, {99}, 0), PascalException);
    // A member needs its class to be registered first, which fixes the order of AddClass and
    // AddGet in every unit.
    EXPECT_THROW(a.AddGet(QStringLiteral("TNobody"), QStringLiteral("X"), noop, 0, {}, 0), PascalException);
    // The same meta-object cannot be registered again under a second name.
    EXPECT_THROW(a.AddClass(QStringLiteral("U"), &TFakeBase::staticMetaObject, QStringLiteral("TAgain")), PascalException);
    EXPECT_THROW(a.HasUnit(u"u"), PascalException);  // nothing is read before the tables exist
    a.Freeze();
    // The unit was added as "U" and is found as "u". It also shows that the refused entries above
    // did not keep the adapter from freezing.
    EXPECT_TRUE(a.HasUnit(u"u"));
    EXPECT_THROW(a.AddFunction(QStringLiteral("U"), QStringLiteral("Late"), noop, 0, {}, 0), PascalException);
    EXPECT_THROW(a.AddUnit(QStringLiteral("Late")), PascalException);
    EXPECT_THROW(a.Freeze(), PascalException);
}

TEST(ScriptAdapter, CallsFindTheirEntryByClassCaseAndCount)
{
    ProgramObjects p;
    // A descendant nobody registered serves under its ancestor's entries; any letter case.
    EXPECT_EQ(p.run.Body("Derived.TOUCH; Base.touch; WriteLn(Derived.ClassName)"), "TFakeDerived\n");
    // Each object logged one call of its own, so the entry ran on the receiver named in the
    // script, and the inherited entry reached the derived object.
    EXPECT_EQ(p.derived->Calls, QStringList{"Touch"});
    EXPECT_EQ(p.base.Calls, QStringList{"Touch"});
    // One name, several counts: the count given picks, -1 takes the rest.
    EXPECT_EQ(p.run.Body("WriteLn(Base.Pick(1)); WriteLn(Base.Pick(1, 2)); WriteLn(Base.Pick(1, 2, 3)); "
                         "WriteLn(Base.Pick)"),
              "one\ntwo\nmany\nmany\n");
    // A wrong count fails before the member runs and leaves the object as it was.
    p.base.SetCount(5);
    // Had the body run, Count would now be 1. The check below that it is still 5 covers both the
    // surplus and the missing argument.
    EXPECT_TRUE(p.run.Body("Base.SetBoth(1, 'x', 3)").contains("Too many actual parameters"));
    EXPECT_TRUE(p.run.Body("Base.SetBoth(1)").contains("Not enough parameters"));
    EXPECT_EQ(p.base.Count(), 5);
    EXPECT_EQ(p.run.Body("Base.SetBoth(7, 'seven'); WriteLn(Base.Caption)"), "seven\n");
    // Indexed and default indexed reads.
    EXPECT_EQ(p.run.Body("WriteLn(Base.Cell[3]); WriteLn(Base[4])"), "cell 3\nitem 4\n");
    // An unrelated class has none of these entries.
    EXPECT_TRUE(p.run.Body("Other.Touch").contains("Undeclared identifier"));
}

TEST(ScriptAdapter, ClassReferencesReachOnlyTheirOwnClassEntries)
{
    ScriptRun run;
    EXPECT_EQ(run.Body("var B: TFakeBase; begin B := TFakeBase.Create(nil); B.Caption := 'made'; WriteLn(B.Caption); "
                       "B.Free; end"),
              "made\n");
    // TStringList descends from TPersistent, whose Assign it reaches as an object, but a
    // class reference gets no ancestor's constructor: it would make the wrong class.
    EXPECT_TRUE(run.Body("TFakeOther.Touch").contains("Undeclared identifier"));
    EXPECT_TRUE(run.Body("TStringList.Assign(nil)").contains("Undeclared identifier"));
    EXPECT_TRUE(run.Body("TJvInterpreterFm.Create").contains("not supported"));
}

TEST(ScriptAdapter, NamesFoldTheSameUnderATurkishLocale)
{
    // The default locale is global to the process, so it is put back at the end; otherwise later
    // tests would run under Turkish rules.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    ProgramObjects p;
    // The names hold a capital I, which Turkish rules lower to a dotless letter. Folding by locale
    // would miss the entries registered as IntToStr, Pick and Caption.
    EXPECT_EQ(p.run.Body("WriteLn(INTTOSTR(5)); WriteLn(Base.PICK(1)); WriteLn(Base.CAPTION)"), "5\none\nbase\n");
    QLocale::setDefault(saved);
}

TEST(ScriptAdapter, ArgumentsConvertByTypeWordBeforeTheCall)
{
    ScriptRun run;
    struct Case {
        const char* body;
        const char* expected;  // output, or the start of "!Class: message"
        bool runs;             // whether the routine was reached
    };
    // The limits sit at the edges: TakeSmall takes 65535 unchanged but neither 65536 nor -1, and
    // TakeInt refuses 4294967296, which is 2 to the 32nd. The set [0, 2, 5] prints as its mask, 1
    // + 4 + 32 = 37. TakeInt('12') + 1 giving 13 shows that the text really became a number.
    const Case cases[] = {
        {"WriteLn(TakeInt('12') + 1)", "13\n", true},
        {"WriteLn(TakeSmall(65535))", "65535\n", true},
        {"TakeSmall(65536)", "!ERangeError", false},
        {"TakeSmall(-1)", "!ERangeError", false},
        {"TakeInt(4294967296)", "!ERangeError", false},
        {"TakeInt('x')", "!EConvertError", false},
        {"try TakeInt('x') except on E: EConvertError do WriteLn('caught ', E.Message) end",
         "caught 'x' is not a valid integer value\n", false},
        {"WriteLn(TakeDouble('2.5') * 2)", "5\n", true},
        {"WriteLn(TakeBool(1))", "True\n", true},
        {"WriteLn(TakeStr(42) + '!')", "42!\n", true},
        {"WriteLn(TakeSet([0, 2, 5]))", "37\n", true},
        {"TakeSet([0, 2, 33])", "!ERangeError", false},
        {"TakeSet(3)", "!EInvalidCast", false},
        {"TakeObject(3)", "!EInvalidCast", false},
        {"TakeObject('x')", "!EInvalidCast", false},
        {"TakePointer(140737488355328)", "!EInvalidCast", false},
        {"WriteLn(Assigned(TakePointer(Handle)))", "True\n", true},
        {"TakeRecord(3)", "!EScriptError", false},
        {"PointX(1)", "!EScriptError", false},
        {"WriteLn(PointX(Point(4, 5)))", "4\n", true},
        {"TakeArray(1)", "!EInvalidCast", false},
    };
    for (const Case& c : cases) {
        // The log is shared by all cases, so a mark left by the previous one would make a refused
        // call look as if it had run.
        FakeLog().clear();
        const QString out = run.Body(QString::fromLatin1(c.body));
        // Only the start is compared, so an error case can name just the class and leave the
        // message open.
        EXPECT_TRUE(out.startsWith(QString::fromLatin1(c.expected))) << c.body << " gave " << out.toStdString();
        EXPECT_EQ(!FakeLog().isEmpty(), c.runs) << c.body;
    }
}

TEST(ScriptAdapter, ByReferenceArgumentsWriteBackOnlyToVariables)
{
    ProgramObjects p;
    // A variable gets the doubled value back. The literal 5 has nowhere to take it, yet the call
    // is still allowed and the script goes on to print "ok".
    EXPECT_EQ(p.run.Body("var N: Integer; begin N := 21; Base.Twice(N); WriteLn(N); Base.Twice(5); WriteLn('ok') end"),
              "42\nok\n");
}

TEST(ScriptAdapter, PublishedPropertiesAreReachedByNameWithTheirKinds)
{
    ProgramObjects p;
    p.base.SetCount(3);
    p.base.SetRatio(0.5);
    p.base.SetEnabled(true);
    // First and third are 0x1 and 0x4, which is the 5 that TakeInt(Base.Options) prints below.
    p.base.SetOptions(TFakeBase::TOptions(TFakeBase::foFirst) | TFakeBase::foThird);
    p.base.Font()->SetName(QStringLiteral("Courier New"));
    EXPECT_EQ(p.run.Body("WriteLn(Base.Caption, ' ', Base.Count, ' ', Base.Ratio, ' ', Base.Enabled, ' ', Base.Letter, ' ', "
                         "TakeInt(Base.Options), ' ', Base.Font.Name, ' ', Base.Tag)"),
              "base 3 0.5 True a 5 Courier New 0\n");
    // Most values need converting on the way in: '7' to an int, 2 to a double, 'xyz' to its first
    // character. The set [1] means bit 1, value 0x2, hence foSecond below.
    EXPECT_EQ(p.run.Body("Base.Caption := 'Zażółć'; Base.Count := '7'; Base.Ratio := 2; Base.Enabled := False; "
                         "Base.Letter := 'xyz'; Base.Options := [1]; Base.Buddy := Derived; Base.Font.Size := 12"),
              "");
    EXPECT_EQ(p.base.Caption(), QStringLiteral("Zażółć"));
    EXPECT_EQ(p.base.Count(), 7);
    EXPECT_EQ(p.base.Ratio(), 2.0);
    EXPECT_FALSE(p.base.Enabled());
    EXPECT_EQ(p.base.Letter(), u'x');
    EXPECT_EQ(p.base.Options(), TFakeBase::TOptions(TFakeBase::foSecond));
    EXPECT_EQ(p.base.Buddy(), p.derived.data());
    EXPECT_EQ(p.base.Font()->Size(), 12);
    // Buddy holds a TFakeDerived, which passes where a TFakeBase is asked for; nil reaches the
    // entry as a null pointer.
    EXPECT_EQ(p.run.Body("WriteLn(Base.CaptionOf(Base.Buddy)); WriteLn(Base.CaptionOf(nil))"), "derived\nnil\n");

    // Refused writes leave the property as it was.
    struct Refused {
        const char* body;
        const char* error;
    };
    // An empty string has no first character for Letter, and element 7 matches no option flag.
    // Other is a component but no TFakeBase, so it fails both as a property value and as an
    // argument.
    const Refused refused[] = {
        {"Base.Letter := ''", "EConvertError"},
        {"Base.Buddy := Other", "EInvalidCast"},
        {"Base.Buddy := 5", "EInvalidCast"},
        {"Base.Count := 'many'", "EConvertError"},
        {"Base.Options := [7]", "EPropertyError"},
        {"Base.CaptionOf(Other)", "EInvalidCast"},
    };
    for (const Refused& r : refused)
        EXPECT_TRUE(p.run.Body(QString::fromLatin1(r.body)).startsWith(u'!' + QString::fromLatin1(r.error))) << r.body;
    // These are the values from the successful writes above, so a refused write neither cleared
    // nor partly changed them.
    EXPECT_EQ(p.base.Letter(), u'x');
    EXPECT_EQ(p.base.Buddy(), p.derived.data());
    EXPECT_EQ(p.base.Count(), 7);
}

TEST(ScriptAdapter, OwnershipDecidesWhatAScriptMayFree)
{
    ProgramObjects p;
    // The program's objects stay the program's.
    EXPECT_TRUE(p.run.Body("Base.Free").startsWith("!EInvalidOperation"));
    // The second wrapper of the same object is bound by the same rule, so a script cannot get
    // round it by fetching the object through a call.
    EXPECT_TRUE(p.run.Body("Base.Dup.Free").startsWith("!EInvalidOperation"));
    EXPECT_EQ(p.run.Body("WriteLn(Base.Caption)"), "base\n");
    // A script's own object: Free empties the variable; a second Free through another
    // reference is harmless, any other use raises.
    EXPECT_EQ(p.run.Body("var B, C, D: TFakeBase; begin B := TFakeBase.Create(nil); C := B; D := B; B.Free; C.Free; "
                         "WriteLn('twice'); "
                         "try D.Touch except on E: EInvalidPointer do WriteLn('gone') end; "
                         "try WriteLn(D.Caption) except on E: EInvalidPointer do WriteLn('gone') end end"),
              "twice\ngone\ngone\n");
    // An object with an owner is the owner's once freed by the script's hand too.
    auto* owner = new TComponent;
    p.run.Names.insert(QStringLiteral("owner"),
                       [owner](PascalArgs&) { return FakeAdapter().WrapObject(owner, PascalObject::Owner::Program); });
    // The script ends without freeing B. Since the object was created with an owner, it must
    // outlive the run and the variable that held it.
    EXPECT_EQ(p.run.Body("var B: TFakeBase; begin B := TFakeBase.Create(Owner); B.Name := 'kid' end"), "");
    // ASSERT rather than EXPECT, because front() on an empty list would be undefined.
    ASSERT_EQ(owner->ComponentCount(), 1);
    EXPECT_EQ(owner->Components().front()->Name(), QStringLiteral("kid"));
    delete owner;
    // The program deletes an object a script still holds: the next use raises, nothing dangles.
    EXPECT_EQ(p.run.Body("var D: TFakeBase; begin D := Derived; KillDerived; "
                         "try D.Caption := 'x' except on E: EInvalidPointer do WriteLn('deleted') end; "
                         "try D.Touch except on E: EInvalidPointer do WriteLn('deleted') end end"),
              "deleted\ndeleted\n");
    // Confirms that KillDerived really deleted the object, so the two exceptions came from a dead
    // object and not from some other refusal.
    EXPECT_TRUE(p.derived.isNull());
}

TEST(ScriptAdapter, LookupsFromTwoThreadsShareOneAdapter)
{
    // Fetched before the threads start, so the adapter is built and frozen by then. After that the
    // threads only read it.
    TScriptAdapter& adapter = FakeAdapter();
    // Each thread has its own interpreter and output, leaving the adapter as the only thing
    // shared. Results go out through the pointer and are checked on the main thread.
    auto work = [&adapter](QString* out) {
        ScriptRun run(adapter);
        *out = run.Body("var I: Integer; L: TStringList; S: string; begin L := TStringList.Create; "
                        "for I := 1 to 200 do L.Add(Format('%d', [I])); S := L[199] + IntToStr(L.Count); L.Free; "
                        "WriteLn(S) end");
        // Repeats direct lookups of a unit, a class and a record type while the other thread may
        // be doing the same. One miss overwrites the script's output, so the comparison at the end
        // fails.
        for (int i = 0; i < 200; ++i)
            if (!adapter.HasUnit(u"sysutils") || !adapter.FindClass(u"tstringlist") || !adapter.FindRecordType(u"tpoint"))
                *out = QStringLiteral("lookup failed");
    };
    QString a, b;
    std::thread first(work, &a);
    std::thread second(work, &b);
    // Both joins must come before a and b are read, as the threads write to them until they
    // finish.
    first.join();
    second.join();
    // L[199] is the last of the 200 items, "200", and the count adds another "200".
    EXPECT_EQ(a, "200200\n");
    EXPECT_EQ(b, "200200\n");
}
