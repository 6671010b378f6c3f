#pragma once
// The registered units scripts see: classes, their members, unit routines, constants and
// record types, each an entry with a callback into the program. Units register in order at
// start-up; Freeze() then builds the lookup tables and closes registration, and from then on
// the adapter is only read, so interpreters on several threads may share it.
//
// A call reaches an entry in these steps: names compare case-folded in ASCII (no locale can
// change the entry reached); a member without index on an object reads or writes the
// object's published property of that name first; otherwise the first entry of that name
// registered for the object's class or an ancestor serves; on a class reference only an
// entry of exactly that class; one name registered with several counts binds by the count
// given; a count of -1 takes any number. Arguments are converted by the entry's type words
// before the callback runs, so a value that does not convert never reaches the member.

#include "scripting/ScriptObject.h"
#include "scripting/pascal/PascalAdapter.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <deque>
#include <initializer_list>
#include <memory>
#include <shared_mutex>
#include <unordered_map>
#include <typeinfo>
#include <vector>

struct QMetaObject;

// Type words: what each argument is converted to before a callback runs.
namespace ScriptType {
constexpr int Any = 0;        // unconverted; the callback reads it
constexpr int Smallint = 2;   // 0..65535
constexpr int Integer = 3;    // 32-bit signed; an enumeration passes as its ordinal
constexpr int Double = 5;
constexpr int Currency = 6;
constexpr int Date = 7;
constexpr int Boolean = 11;
constexpr int Variant = 12;   // passed unchanged
// Result words only (what an entry gives back): unsigned 16 and 32 bits, signed 64 bits.
constexpr int Word = 18;
constexpr int LongWord = 19;
constexpr int Int64 = 20;
constexpr int String = 256;
constexpr int String2 = 258;
constexpr int Object = 0x1001;   // an object value or nil, nothing else
constexpr int Class = 0x1002;
constexpr int Pointer = 0x1003;  // an opaque handle the program gave out
constexpr int Set = 0x1004;      // a bit mask, or an array of ordinals 0..31
constexpr int Record = 0x1005;
constexpr int Array = 0x1006;
constexpr int VarFlag = 0x4000;  // by-reference: the callback's output goes back to the variable
constexpr int Var(int word) { return word | VarFlag; }
constexpr int MaxTypes = 33;
QString WordName(int word);  // "integer", "var string", …
}  // namespace ScriptType

class TScriptAdapter;
class TScriptArgs;

enum class TScriptEntryKind : quint8 {
    Read,           // property read, method or constructor call
    Write,          // property write
    IndexedRead,
    IndexedWrite,
    DefaultRead,    // obj[i]
    DefaultWrite,
    Function,       // a routine of a unit
    Constant,
};

using TScriptGetter = void (*)(PascalValue& result, TScriptArgs& args);
using TScriptSetter = void (*)(const PascalValue& value, TScriptArgs& args);

struct TScriptEntry {
    TScriptEntryKind Kind;
    QString Unit;                        // the unit of routines and constants; the class's unit else
    const class TScriptClass* Class = nullptr;  // null for routines and constants
    QString Name;
    QString Folded;
    TScriptGetter Getter = nullptr;
    TScriptSetter Setter = nullptr;
    int Count = 0;                       // -1: any number
    std::vector<int> Types;
    int Result = ScriptType::Any;        // kept for listings; a call gives what the callback gives
    PascalValue Value;                   // Constant
};

// A registered class: a QObject class (its QMetaObject) or a plain C++ class with an
// explicit ancestor, whose objects the script holds through a root type (streams: TStream).
class TScriptClass : public PascalClass {
public:
    QString Name() const override { return FName; }
    bool InheritsFrom(QStringView folded) const override;
    bool InheritsFrom(const TScriptClass* other) const;
    const QString& Folded() const { return FFolded; }
    const QString& Unit() const { return FUnit; }
    const QMetaObject* Meta() const { return FMeta; }
    const TScriptClass* Parent() const { return FParent; }
    const std::type_info* PlainRoot() const { return FPlainRoot; }
    // Every member use raises "not supported" (registered names of parts not built).
    bool Unsupported() const { return FUnsupported; }

private:
    friend class TScriptAdapter;
    QString FName;
    QString FFolded;
    QString FUnit;
    const QMetaObject* FMeta = nullptr;
    const std::type_info* FPlainRoot = nullptr;
    QString FParentName;  // plain classes: the ancestor as registered
    const TScriptClass* FParent = nullptr;
    std::vector<const TScriptClass*> FLineage;  // this class first, then each ancestor; set by Freeze
    bool FUnsupported = false;
};

// What a callback gets: the converted arguments, the object or class it was called on, and
// the adapter to hand objects back through.
class TScriptArgs {
public:
    enum TObjTyp { None, ObjectTarget, ClassTarget };

    std::vector<PascalValue>& Values;
    TObjTyp ObjTyp = None;
    TScriptObject* Obj = nullptr;         // ObjectTarget
    const TScriptClass* Cls = nullptr;    // the class called on (ClassTarget) or the object's class
    const std::vector<int>* Types = nullptr;
    TScriptAdapter& Adapter;

    TScriptArgs(std::vector<PascalValue>& values, TScriptAdapter& adapter) : Values(values), Adapter(adapter) {}
    int Count() const { return static_cast<int>(Values.size()); }

    // The object called on, checked: EInvalidCast when it is of another class.
    template <class T>
    T* Self() const
    {
        return CheckedCast<T>(SelfObject(), "Self");
    }
    // A plain object called on, as its registered root type.
    template <class Root>
    Root* PlainSelf() const
    {
        return static_cast<Root*>(Obj ? Obj->PlainPtr(typeid(Root)) : NoSelf());
    }

    // Arguments after conversion by their type words.
    qint64 Int(int i) const { return Values[static_cast<size_t>(i)].ToInt64(); }
    double Dbl(int i) const { return Values[static_cast<size_t>(i)].ToDouble(); }
    bool Bool(int i) const { return Values[static_cast<size_t>(i)].ToBool(); }
    QString Str(int i) const { return Values[static_cast<size_t>(i)].ToString(); }
    quint32 SetMask(int i) const;
    // An object argument of class T or nil; EInvalidCast for another class.
    template <class T>
    T* ObjectArg(int i) const
    {
        return CheckedCast<T>(QObjectArg(i), "argument");
    }
    QObject* QObjectArg(int i) const;
    template <class Root>
    Root* PlainArg(int i) const
    {
        TScriptObject* o = ScriptObjectArg(i);
        return o ? static_cast<Root*>(o->PlainPtr(typeid(Root))) : nullptr;
    }
    TScriptObject* ScriptObjectArg(int i) const;
    const PascalRecordData& RecordArg(int i) const;
    // A by-reference argument as the script's variable held it, before its type word
    // converted it: a member that exchanges raw bytes with the variable keeps its kind.
    const PascalValue& Given(int i) const
    {
        return (Before.empty() ? Values : Before)[static_cast<size_t>(i)];
    }
    std::vector<PascalValue> Before;  // filled only for entries with by-reference arguments

private:
    QObject* SelfObject() const;
    [[noreturn]] static void* NoSelf();
    template <class T>
    static T* CheckedCast(QObject* o, const char* what)
    {
        if (!o)
            return nullptr;
        T* t = qobject_cast<T*>(o);
        if (!t)
            InvalidCast(o, T::staticMetaObject.className(), what);
        return t;
    }
    [[noreturn]] static void InvalidCast(QObject* o, const char* className, const char* what);
};

class TScriptAdapter : public PascalAdapter {
public:
    TScriptAdapter();
    ~TScriptAdapter() override;
    TScriptAdapter(const TScriptAdapter&) = delete;
    TScriptAdapter& operator=(const TScriptAdapter&) = delete;

    // ---- registration (before Freeze; afterwards each raises EScriptError)
    void AddUnit(const QString& unitName);
    // A QObject class: its ancestors are the nearest registered classes up its QMetaObject chain.
    const TScriptClass* AddClass(const QString& unitName, const QMetaObject* meta, const QString& className);
    // A plain class, held by scripts as `Root*`; `ancestor` is a class registered before.
    template <class Root>
    const TScriptClass* AddPlainClass(const QString& unitName, const QString& className, const QString& ancestor)
    {
        return AddPlain(unitName, className, ancestor, &typeid(Root));
    }
    // Names only: any use of a member raises "not supported".
    const TScriptClass* AddUnsupportedClass(const QString& unitName, const QString& className);
    void AddGet(const QString& cls, const QString& name, TScriptGetter fn, int count, std::initializer_list<int> types, int result);
    void AddSet(const QString& cls, const QString& name, TScriptSetter fn, int count, std::initializer_list<int> types, int result);
    void AddIGet(const QString& cls, const QString& name, TScriptGetter fn, int count, std::initializer_list<int> types, int result);
    void AddISet(const QString& cls, const QString& name, TScriptSetter fn, int count, std::initializer_list<int> types, int result);
    void AddIDGet(const QString& cls, TScriptGetter fn, int count, std::initializer_list<int> types, int result);
    void AddIDSet(const QString& cls, TScriptSetter fn, int count, std::initializer_list<int> types, int result);
    void AddFunction(const QString& unitName, const QString& name, TScriptGetter fn, int count,
                     std::initializer_list<int> types, int result);
    void AddConst(const QString& unitName, const QString& name, PascalValue value);
    // A record type with 32-bit integer fields (TPoint, TRect).
    void AddRec(const QString& unitName, const QString& name, const std::vector<QString>& fields);

    // Builds the lookup tables and the inheritance lineages; registration ends here.
    void Freeze();
    bool IsFrozen() const { return FFrozen; }

    // ---- reading (after Freeze; any thread)
    const TScriptClass* Class(QStringView folded) const;
    // The nearest registered class of a QObject class (the root class when none is).
    const TScriptClass* ClassOf(const QMetaObject* meta) const;
    // Every unit, class and entry in registration order, one per line, for listings.
    QStringList Describe() const;

    // Values for script use: the object under its nearest registered class. Program-owned
    // objects are held weakly: once the program deletes one, the script's use of it raises.
    PascalValue WrapObject(QObject* object, PascalObject::Owner owner) const;
    // A plain object as its root type: a script object is kept alive by the script, a
    // program object only watched.
    template <class Root>
    PascalValue WrapPlain(std::shared_ptr<Root> object, const QString& className, PascalObject::Owner owner) const
    {
        Root* raw = object.get();
        return WrapPlainImpl(std::static_pointer_cast<void>(std::move(object)), raw, &typeid(Root), className, owner);
    }
    PascalValue MakeRecord(const QString& typeName, std::initializer_list<qint64> fields) const;

    // PascalAdapter
    bool HasUnit(QStringView folded) const override;
    std::shared_ptr<const PascalClass> FindClass(QStringView folded) const override;
    std::shared_ptr<const PascalRecordType> FindRecordType(QStringView folded) const override;
    bool GetGlobal(QStringView name, QStringView folded, PascalArgs& args, PascalValue& result) override;
    bool GetMember(const PascalValue& target, QStringView name, QStringView folded, PascalArgs& args,
                   PascalValue& result) override;
    bool SetMember(const PascalValue& target, QStringView name, QStringView folded, PascalArgs& args,
                   const PascalValue& value) override;
    bool GetDefault(const PascalValue& target, PascalArgs& args, PascalValue& result) override;
    bool SetDefault(const PascalValue& target, PascalArgs& args, const PascalValue& value) override;

private:
    const TScriptClass* AddPlain(const QString& unitName, const QString& className, const QString& ancestor,
                                 const std::type_info* root);
    TScriptClass* NewClass(const QString& unitName, const QString& className);
    void AddEntry(TScriptEntry entry, const QString& cls, std::initializer_list<int> types);
    void CheckOpen() const;
    void CheckFrozen() const;
    PascalValue WrapPlainImpl(std::shared_ptr<void> object, void* raw, const std::type_info* root,
                              const QString& className, PascalObject::Owner owner) const;

    const TScriptEntry* Choose(const std::vector<const TScriptEntry*>* list, TScriptEntryKind kind,
                               const TScriptClass* cls, bool exactClass, int count) const;
    void Call(const TScriptEntry& e, PascalArgs& args, TScriptArgs& sargs, PascalValue* result, const PascalValue* value);
    bool CallDefault(const PascalValue& target, PascalArgs& args, TScriptEntryKind kind, PascalValue* result,
                     const PascalValue* value);
    TScriptObject* TargetObject(const PascalValue& target) const;

    bool FFrozen = false;
    std::vector<QString> FUnits;  // display names, in order
    std::deque<std::shared_ptr<TScriptClass>> FClasses;
    std::deque<TScriptEntry> FEntries;
    std::vector<std::shared_ptr<PascalRecordType>> FRecords;
    std::vector<QString> FOrder;  // "unit X" / "class X" / "entry N" in registration order, for Describe

    // Built by Freeze.
    QHash<QString, std::shared_ptr<TScriptClass>> FClassByName;
    QHash<const QMetaObject*, const TScriptClass*> FClassByMeta;
    // Members and unit names; looked up by the caller's folded view, without a copy.
    struct ViewHash {
        using is_transparent = void;
        // Names are short identifiers: a plain FNV-1a beats a general string hash here.
        size_t operator()(QStringView s) const
        {
            size_t h = 14695981039346656037ull;
            for (QChar c : s)
                h = (h ^ c.unicode()) * 1099511628211ull;
            return h;
        }
    };
    std::unordered_map<QString, std::vector<const TScriptEntry*>, ViewHash, std::equal_to<>> FEntriesByName;
    std::vector<const TScriptEntry*> FDefaults;
    QHash<QString, std::shared_ptr<PascalRecordType>> FRecordByName;
    QHash<QString, int> FUnitIndex;
    const TScriptClass* FRoot = nullptr;

    // Published properties scripts reach, per QObject class (registered or not), built on
    // first use by whichever thread meets the class first.
    using PropIndex = std::unordered_map<QString, const class TPropInfo*, ViewHash, std::equal_to<>>;
    const class TPropInfo* ScriptProperty(const QMetaObject* meta, QStringView folded) const;
    mutable std::shared_mutex FPropMutex;
    mutable std::unordered_map<const QMetaObject*, std::unique_ptr<PropIndex>> FProps;
};
