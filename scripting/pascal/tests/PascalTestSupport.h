/*
 * Lets the scripting tests run scripts against data held wholly in memory. Names reach the adapter
 * in folded spelling, and its lookups return true when they answered and false when the name isn't
 * theirs. ScriptHost ties the adapter and two handlers to one interpreter: a test fills Names and
 * Units, calls Run, then reads Output, Asked and the adapter's Calls and ProgramList. Nothing here
 * clears those records, so they add up over several runs of one host.
 */
#pragma once
// Stand-ins for what the program gives scripts: a fake adapter with a few unit names, a list
// class (TStringList), a record type (TPoint) and some routines, and a host that answers
// WriteLn by collecting the text. Each records what it was asked.

#include "platform/Exception.h"
#include "scripting/pascal/PascalAdapter.h"
#include "scripting/pascal/PascalInterpreter.h"
#include "scripting/pascal/PascalType.h"

#include <QHash>
#include <QStringList>
#include <stdexcept>

class FakeClass : public PascalClass {
public:
    FakeClass(QString name, QStringList ancestors) : FName(std::move(name)), FAncestors(std::move(ancestors)) {}
    QString Name() const override { return FName; }
    // A class counts as its own ancestor. The argument must already be folded, and since there is
    // no link to a parent class, FAncestors has to list the whole chain.
    bool InheritsFrom(QStringView folded) const override
    {
        if (PascalFold(FName) == folded)
            return true;
        for (const QString& a : FAncestors)
            if (PascalFold(a) == folded)
                return true;
        return false;
    }

private:
    QString FName;
    QStringList FAncestors;
};

class FakeList : public PascalObject {
public:
    explicit FakeList(Owner owner) : PascalObject(owner) {}
    QString ClassName() const override { return QStringLiteral("TStringList"); }
    // The literals must stay in lower case to match folded names, and should agree with the
    // ancestors FakeAdapter gives TStringList.
    bool InheritsFrom(QStringView folded) const override
    {
        return folded == u"tstringlist" || folded == u"tstrings" || folded == u"tobject";
    }
    QStringList Items;
    // Set by a script's Free. The object itself stays alive, so later use can be answered with an
    // error and a test can still inspect it.
    bool Freed = false;
};

class FakeAdapter : public PascalAdapter {
public:
    FakeAdapter()
        : FListClass(std::make_shared<FakeClass>(QStringLiteral("TStringList"), QStringList{"TStrings", "TObject"})),
          FStringsClass(std::make_shared<FakeClass>(QStringLiteral("TStrings"), QStringList{"TObject"}))
    {
    }

    // Marked as the program's, so a script's Free on it is refused. Scripts get this same object
    // each time, and a test sees their changes in Items.
    std::shared_ptr<FakeList> ProgramList = std::make_shared<FakeList>(PascalObject::Owner::Program);
    QStringList Calls;  // names asked at run time, as written

    bool HasUnit(QStringView folded) const override
    {
        return folded == u"sysutils" || folded == u"classes" || folded == u"dialogs";
    }
    std::shared_ptr<const PascalClass> FindClass(QStringView folded) const override
    {
        return folded == u"tstringlist" ? FListClass : folded == u"tstrings" ? FStringsClass : nullptr;
    }
    std::shared_ptr<const PascalRecordType> FindRecordType(QStringView folded) const override
    {
        if (folded != u"tpoint")
            return nullptr;
        // The three lists run in parallel: the same index gives a field's name, folded name and
        // type. Each call builds a new record type.
        auto t = std::make_shared<PascalRecordType>();
        t->Name = QStringLiteral("TPoint");
        t->FieldNames = {"X", "Y"};
        t->FoldedNames = {"x", "y"};
        t->FieldTypes = {PascalType::Builtin(u"integer"), PascalType::Builtin(u"integer")};
        return t;
    }

    bool GetGlobal(QStringView name, QStringView folded, PascalArgs& args, PascalValue& result) override
    {
        // Expects one argument. For a variable holding 5 the argument becomes 10, and WriteBack
        // marks it to be stored in the caller's variable.
        if (folded == u"twice") {  // procedure Twice(var X)
            Calls << name.toString();
            args.Values[0] = PascalValue::Integer(args.Values[0].ToInt64() * 2);
            args.WriteBack[0] = true;
            return true;
        }
        if (folded == u"adapterecho") {
            Calls << name.toString();
            result = args.Count() ? args.Values[0] : PascalValue::String(QStringLiteral("adapter"));
            return true;
        }
        if (folded == u"programlist") {
            result = PascalValue::Object(ProgramList);
            return true;
        }
        // This and the next two names throw different exception types, the last a plain standard
        // one, so tests can see how each reaches a script.
        if (folded == u"throwconvert")
            throw EConvertError(QStringLiteral("'x' is not a valid integer value"));
        if (folded == u"throwopen")
            throw EFOpenError(QStringLiteral("Cannot open file"));
        if (folded == u"throwstd")
            throw std::runtime_error("library failure");
        return false;
    }

    bool GetMember(const PascalValue& target, QStringView, QStringView folded, PascalArgs& args, PascalValue& result) override
    {
        // On a class reference only Create without arguments is known. It makes a list the script
        // owns, whichever class was named.
        if (target.Kind() == PascalKind::Class) {
            if (folded == u"create" && args.Count() == 0) {
                result = PascalValue::Object(std::make_shared<FakeList>(PascalObject::Owner::Script));
                return true;
            }
            return false;
        }
        auto* list = dynamic_cast<FakeList*>(target.RawObject().get());
        if (!list)
            return false;
        // Checked before any member is looked at, so a second Free fails as well.
        if (list->Freed)
            throw Exception(QStringLiteral("Object already freed"));
        if (folded == u"add" && args.Count() == 1) {
            list->Items << args.Values[0].ToString();
            // Add gives the index of the new item, so the first one yields 0.
            result = PascalValue::Integer(list->Items.size() - 1);
            return true;
        }
        if (folded == u"count" && args.Count() == 0) {
            result = PascalValue::Integer(list->Items.size());
            return true;
        }
        if (folded == u"text" && args.Count() == 0) {
            result = PascalValue::String(list->Items.join(u','));
            return true;
        }
        if (folded == u"strings" && args.Count() == 1) {
            // An index outside the list gives an empty string here, as QList's value returns a
            // default.
            result = PascalValue::String(list->Items.value(args.Values[0].ToInt64()));
            return true;
        }
        if (folded == u"free" && args.Count() == 0) {
            if (list->Ownership() == PascalObject::Owner::Program)
                throw Exception(QStringLiteral("The program's objects cannot be freed"));
            list->Freed = true;
            return true;
        }
        return false;
    }

    bool SetMember(const PascalValue& target, QStringView, QStringView folded, PascalArgs& args,
                   const PascalValue& value) override
    {
        auto* list = target.Kind() == PascalKind::Object ? dynamic_cast<FakeList*>(target.RawObject().get()) : nullptr;
        if (!list)
            return false;
        if (folded == u"text" && args.Count() == 0) {
            // Reverses the comma join used for reading: "a,b" gives two items. An empty text gives
            // one empty item, not an empty list.
            list->Items = value.ToString().split(u',');
            return true;
        }
        if (folded == u"strings" && args.Count() == 1) {
            // Replaces an item and never grows the list, so the index must already exist.
            list->Items[args.Values[0].ToInt64()] = value.ToString();
            return true;
        }
        return false;
    }

    bool GetDefault(const PascalValue& target, PascalArgs& args, PascalValue& result) override
    {
        // Makes list[i] read the same item as list.Strings[i].
        auto* list = dynamic_cast<FakeList*>(target.RawObject().get());
        if (!list || args.Count() != 1)
            return false;
        result = PascalValue::String(list->Items.value(args.Values[0].ToInt64()));
        return true;
    }

    bool SetDefault(const PascalValue& target, PascalArgs& args, const PascalValue& value) override
    {
        auto* list = dynamic_cast<FakeList*>(target.RawObject().get());
        if (!list || args.Count() != 1)
            return false;
        list->Items[args.Values[0].ToInt64()] = value.ToString();
        return true;
    }

private:
    std::shared_ptr<const PascalClass> FListClass;
    std::shared_ptr<const PascalClass> FStringsClass;
};

// An interpreter whose host answers WriteLn (the text of its arguments, one line each) and
// whatever the test adds to Names.
struct ScriptHost {
    PascalInterpreter Interp;
    FakeAdapter Adapter;
    QString Output;
    QStringList Asked;  // names the host was asked, as written
    QHash<QString, std::function<PascalValue(PascalArgs&)>> Names;  // folded name -> answer
    QHash<QString, QString> Units;                                  // folded name -> source

    ScriptHost()
    {
        Interp.SetAdapter(&Adapter);
        // The name is recorded before it is looked up, so Asked also holds names that got no
        // answer. WriteLn is tested first and can't be replaced through Names. Its arguments are
        // joined without a separator: 'a' and 1 give "a1" and a line break. The handlers keep
        // this, so the host must stay at one address.
        Interp.OnGetValue = [this](const QString& name, PascalArgs& args, PascalValue& value, bool& done) {
            Asked << name;
            const QString folded = name.toLower();
            if (folded == u"writeln") {
                for (const PascalValue& v : args.Values)
                    Output += v.ToString();
                Output += u'\n';
                done = true;
            } else if (auto it = Names.constFind(folded); it != Names.constEnd()) {
                value = (*it)(args);
                done = true;
            }
        };
        Interp.OnGetUnitSource = [this](const QString& name, QString& source, bool& done) {
            if (auto it = Units.constFind(name.toLower()); it != Units.constEnd()) {
                source = *it;
                done = true;
            }
        };
    }

    // Runs a text; the error of a failed run, or an empty optional.
    std::optional<PascalRunError> Run(const QString& source)
    {
        // Only PascalRunError is returned; an exception of another type goes on to the test.
        Interp.SetSource(source);
        try {
            Interp.Run();
        } catch (const PascalRunError& e) {
            return e;
        }
        return std::nullopt;
    }
};
