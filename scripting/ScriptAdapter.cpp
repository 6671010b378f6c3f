/*
 * Lets scripts reach program objects, functions, constants and record types by name. Registration
 * comes first: the Add calls collect units, classes, entries and records, and Freeze then links
 * each class to its parent and builds the lookup tables. After that the script engine asks by
 * folded name; a request finds its target, Choose picks an entry by kind, class and argument
 * count, and Call converts the arguments and runs the getter or setter. QObject properties are
 * found through a separate cache, ahead of registered entries. A request nothing serves returns
 * false, while wrong counts, unsupported classes and failed casts raise script errors.
 */
#include "scripting/ScriptAdapter.h"

#include "platform/Reflection.h"
#include "scripting/ScriptConvert.h"
#include "scripting/pascal/PascalErrors.h"
#include "scripting/pascal/PascalType.h"

#include <QMetaObject>
#include <QStringList>
#include <mutex>

// The by-reference flag is masked off before the lookup and comes back as a "var " prefix, so
// String with VarFlag gives "var string". A word with no case prints as its number.
QString ScriptType::WordName(int word)
{
    QString name;
    switch (word & ~VarFlag) {
    case Any: name = QStringLiteral("any"); break;
    case Smallint: name = QStringLiteral("smallint"); break;
    case Integer: name = QStringLiteral("integer"); break;
    case Double: name = QStringLiteral("double"); break;
    case Currency: name = QStringLiteral("currency"); break;
    case Date: name = QStringLiteral("date"); break;
    case Boolean: name = QStringLiteral("boolean"); break;
    case Variant: name = QStringLiteral("variant"); break;
    case Word: name = QStringLiteral("word"); break;
    case LongWord: name = QStringLiteral("longword"); break;
    case Int64: name = QStringLiteral("int64"); break;
    case String:
    case String2: name = QStringLiteral("string"); break;
    case Object: name = QStringLiteral("object"); break;
    case Class: name = QStringLiteral("class"); break;
    case Pointer: name = QStringLiteral("pointer"); break;
    case Set: name = QStringLiteral("set"); break;
    case Record: name = QStringLiteral("record"); break;
    case Array: name = QStringLiteral("array"); break;
    default: name = QString::number(word & ~VarFlag);
    }
    return word & VarFlag ? QStringLiteral("var ") + name : name;
}

namespace {

// VarFlag is ignored, so a by-reference word is known when its base word is. The list is narrower
// than the one in WordName: Word, LongWord and Int64 can be printed but are refused by AddEntry.
bool IsKnownWord(int word)
{
    switch (word & ~ScriptType::VarFlag) {
    case ScriptType::Any:
    case ScriptType::Smallint:
    case ScriptType::Integer:
    case ScriptType::Double:
    case ScriptType::Currency:
    case ScriptType::Date:
    case ScriptType::Boolean:
    case ScriptType::Variant:
    case ScriptType::String:
    case ScriptType::String2:
    case ScriptType::Object:
    case ScriptType::Class:
    case ScriptType::Pointer:
    case ScriptType::Set:
    case ScriptType::Record:
    case ScriptType::Array: return true;
    default: return false;
    }
}

// Does not return, which lets callers use the class after this check without an else branch.
[[noreturn]] void Unsupported(const TScriptClass* cls, QStringView name)
{
    PascalRaise(u"EScriptError", QStringLiteral("'%1.%2' is not supported").arg(cls->Name(), name.toString()));
}

const char* KindWord(TScriptEntryKind kind)
{
    switch (kind) {
    case TScriptEntryKind::Read: return "read";
    case TScriptEntryKind::Write: return "write";
    case TScriptEntryKind::IndexedRead: return "indexed read";
    case TScriptEntryKind::IndexedWrite: return "indexed write";
    case TScriptEntryKind::DefaultRead: return "default indexed read";
    case TScriptEntryKind::DefaultWrite: return "default indexed write";
    case TScriptEntryKind::Function: return "function";
    case TScriptEntryKind::Constant: return "constant";
    }
    // Reached only by a kind that has no case above.
    return "";
}

QString ConstantText(const PascalValue& v)
{
    // Sets show their raw bits in hex, because the value alone does not carry the member names:
    // raw 10 prints as "set 0xa".
    if (v.Kind() == PascalKind::Set)
        return QStringLiteral("set 0x%1").arg(v.RawSet(), 0, 16);
    // The quotes keep the text '1' apart from the number 1 in a description. Quotes inside the
    // string are not doubled.
    return v.IsString() ? u'\'' + v.RawString() + u'\'' : v.ToString();
}

}  // namespace

// ---------------------------------------------------------------- TScriptClass

bool TScriptClass::InheritsFrom(QStringView folded) const
{
    // The lineage starts with the class itself, so a class inherits from itself. Freeze fills it;
    // before that this loop finds nothing.
    for (const TScriptClass* c : FLineage)
        if (c->FFolded == folded)
            return true;
    // Unregistered QObject ancestors still answer `is` by their own names.
    for (const QMetaObject* m = FMeta; m; m = m->superClass())
        if (PascalFold(QString::fromLatin1(m->className())) == folded)
            return true;
    return false;
}

// Compares identity, not names, and looks only at registered classes; Choose relies on this to
// match an entry's class against the target's.
bool TScriptClass::InheritsFrom(const TScriptClass* other) const
{
    for (const TScriptClass* c : FLineage)
        if (c == other)
            return true;
    return false;
}

// ---------------------------------------------------------------- TScriptArgs

quint32 TScriptArgs::SetMask(int i) const { return ScriptSetMask(Values[static_cast<size_t>(i)]); }

// Nil is a valid object argument and gives nullptr, so callers must allow for it. A value that is
// no object, or an object that is not a TScriptObject, raises instead of returning null.
TScriptObject* TScriptArgs::ScriptObjectArg(int i) const
{
    const PascalValue& v = Values[static_cast<size_t>(i)];
    if (v.Kind() != PascalKind::Object)
        PascalRaise(u"EInvalidCast", QStringLiteral("Invalid typecast: Object expected, found %1").arg(v.KindName()));
    if (v.IsNil())
        return nullptr;
    auto* o = dynamic_cast<TScriptObject*>(v.RawObject().get());
    if (!o)
        PascalRaise(u"EInvalidCast", QStringLiteral("Invalid class typecast: %1").arg(v.RawObject()->ClassName()));
    return o;
}

// Passes nil on as nullptr; the kind checks are those of ScriptObjectArg.
QObject* TScriptArgs::QObjectArg(int i) const
{
    TScriptObject* o = ScriptObjectArg(i);
    return o ? o->QObj() : nullptr;
}

// The reference points into the record the argument holds, so it must not be kept beyond the call.
const PascalRecordData& TScriptArgs::RecordArg(int i) const
{
    const PascalValue& v = Values[static_cast<size_t>(i)];
    if (v.Kind() != PascalKind::Record)
        PascalRaise(u"EScriptError", QStringLiteral("Record expected, found %1").arg(v.KindName()));
    return *v.RawRecordPtr();
}

// Obj is set only when the call came through an object. Global functions and class references such
// as constructors have none, and end in NoSelf.
QObject* TScriptArgs::SelfObject() const
{
    if (!Obj)
        NoSelf();
    return Obj->QObj();
}

void* TScriptArgs::NoSelf()
{
    PascalRaise(u"EScriptError", QStringLiteral("An object is needed for this member"));
}

// Names the object's runtime class, not the type it was declared with. The object must not be
// null, since its meta-object is read here.
void TScriptArgs::InvalidCast(QObject* o, const char* className, const char* what)
{
    PascalRaise(u"EInvalidCast", QStringLiteral("Invalid class typecast: %1 given as %2 where %3 is needed")
                                     .arg(QLatin1String(o->metaObject()->className()), QLatin1String(what),
                                          QLatin1String(className)));
}

// ---------------------------------------------------------------- registration

TScriptAdapter::TScriptAdapter()
{
    // Every class descends from TObject, so an object of no registered class still has one.
    AddUnit(QStringLiteral("System"));
    // The root has neither a meta-object nor a plain root type. Freeze skips it, so its parent
    // stays null and ends the walk that builds the lineages.
    FRoot = NewClass(QStringLiteral("System"), QStringLiteral("TObject"));
}

TScriptAdapter::~TScriptAdapter() = default;

// Freeze computes lineages and lookup tables once. A class or entry added later would be in the
// lists but in none of the tables, so it is refused.
void TScriptAdapter::CheckOpen() const
{
    if (FFrozen)
        PascalRaise(u"EScriptError", QStringLiteral("Script registrations are closed once scripts may run"));
}

// The lookup tables are empty until Freeze, and a lookup made too early would look like an unknown
// name. Raising tells the two apart.
void TScriptAdapter::CheckFrozen() const
{
    if (!FFrozen)
        PascalRaise(u"EScriptError", QStringLiteral("Script registrations are still open"));
}

// Adding a unit again is harmless: names are compared folded, and the first spelling and position
// stay. Classes differ here, as NewClass raises on a repeated name.
void TScriptAdapter::AddUnit(const QString& unitName)
{
    CheckOpen();
    for (const QString& u : FUnits)
        if (PascalFold(u) == PascalFold(unitName))
            return;
    FUnits.push_back(unitName);
    FOrder.push_back(QStringLiteral("unit ") + unitName);
}

// Class names must be unique across all units, because FClassByName is keyed by the folded name
// alone. FClasses owns the class; the returned pointer is for the callers to fill in the remaining
// fields.
TScriptClass* TScriptAdapter::NewClass(const QString& unitName, const QString& className)
{
    CheckOpen();
    for (const auto& c : FClasses)
        if (c->FFolded == PascalFold(className))
            PascalRaise(u"EScriptError", QStringLiteral("Class %1 is registered twice").arg(className));
    auto cls = std::make_shared<TScriptClass>();
    cls->FName = className;
    cls->FFolded = PascalFold(className);
    cls->FUnit = unitName;
    FClasses.push_back(cls);
    FOrder.push_back(QStringLiteral("class ") + className);
    return cls.get();
}

// One meta-object may serve only one class, since ClassOf maps it back to a single result. The
// check runs before NewClass so that a refused registration leaves nothing behind. The parent is
// not needed yet: Freeze finds it from the meta-object chain, whatever the registration order.
const TScriptClass* TScriptAdapter::AddClass(const QString& unitName, const QMetaObject* meta, const QString& className)
{
    CheckOpen();
    for (const auto& c : FClasses)
        if (c->FMeta == meta)
            PascalRaise(u"EScriptError", QStringLiteral("Class %1 is registered twice").arg(className));
    TScriptClass* cls = NewClass(unitName, className);
    cls->FMeta = meta;
    return cls;
}

// Plain classes have no meta-object to walk, so the ancestor is given by name and must already be
// registered. The search here only proves that it exists; Freeze makes the link from FParentName.
const TScriptClass* TScriptAdapter::AddPlain(const QString& unitName, const QString& className, const QString& ancestor,
                                             const std::type_info* root)
{
    CheckOpen();
    const QString folded = PascalFold(ancestor);
    const TScriptClass* parent = nullptr;
    for (const auto& c : FClasses)
        if (c->FFolded == folded)
            parent = c.get();
    if (!parent)
        PascalRaise(u"EScriptError", QStringLiteral("Ancestor %1 of %2 is not registered").arg(ancestor, className));
    TScriptClass* cls = NewClass(unitName, className);
    cls->FPlainRoot = root;
    cls->FParentName = ancestor;
    return cls;
}

// The class can be found by name, but using a member of it raises "not supported" rather than
// reporting an unknown name. With no meta-object or plain root it becomes a direct child of
// TObject.
const TScriptClass* TScriptAdapter::AddUnsupportedClass(const QString& unitName, const QString& className)
{
    TScriptClass* cls = NewClass(unitName, className);
    cls->FUnsupported = true;
    return cls;
}

// All the Add calls for members, functions and constants end here. Every check comes before the
// entry is stored, so a refused entry leaves neither an element in FEntries nor a line in FOrder.
void TScriptAdapter::AddEntry(TScriptEntry entry, const QString& cls, std::initializer_list<int> types)
{
    CheckOpen();
    if (types.size() > static_cast<size_t>(ScriptType::MaxTypes))
        PascalRaise(u"EScriptError", QStringLiteral("Too many type words for %1 (at most %2)")
                                         .arg(entry.Name).arg(ScriptType::MaxTypes));
    for (int w : types)
        if (!IsKnownWord(w))
            PascalRaise(u"EScriptError", QStringLiteral("Unknown type word %1 for %2").arg(w).arg(entry.Name));
    // A negative count means any number of arguments, so its type words need not match it.
    // Otherwise they must agree: a count of 2 with three type words raises.
    if (entry.Count >= 0 && static_cast<size_t>(entry.Count) != types.size())
        PascalRaise(u"EScriptError", QStringLiteral("%1 registers %2 arguments with %3 type words")
                                         .arg(entry.Name).arg(entry.Count).arg(types.size()));
    entry.Types.assign(types);
    entry.Folded = PascalFold(entry.Name);
    // Only members belong to a class. Functions and constants keep the unit they came with and a
    // null Class, which is how Choose tells globals from members.
    if (entry.Kind != TScriptEntryKind::Function && entry.Kind != TScriptEntryKind::Constant) {
        const QString folded = PascalFold(cls);
        for (const auto& c : FClasses)
            if (c->FFolded == folded)
                entry.Class = c.get();
        if (!entry.Class)
            PascalRaise(u"EScriptError", QStringLiteral("Class %1 of %2 is not registered").arg(cls, entry.Name));
        entry.Unit = entry.Class->FUnit;
    }
    FEntries.push_back(std::move(entry));
    // Stores the index of the entry just added; Describe reads it back from this text, so the
    // "entry " prefix must stay the same in both places.
    FOrder.push_back(QStringLiteral("entry ") + QString::number(FEntries.size() - 1));
}

void TScriptAdapter::AddGet(const QString& cls, const QString& name, TScriptGetter fn, int count,
                            std::initializer_list<int> types, int result)
{
    // The initializer is positional and must follow the field order of TScriptEntry. The empty
    // slots for folded name, class and type words are filled by AddEntry.
    AddEntry({TScriptEntryKind::Read, {}, nullptr, name, {}, fn, nullptr, count, {}, result, {}}, cls, types);
}

void TScriptAdapter::AddSet(const QString& cls, const QString& name, TScriptSetter fn, int count,
                            std::initializer_list<int> types, int result)
{
    // For a write, the result word is the type the assigned value is converted to before the
    // setter sees it; Any leaves the value as it came.
    AddEntry({TScriptEntryKind::Write, {}, nullptr, name, {}, nullptr, fn, count, {}, result, {}}, cls, types);
}

void TScriptAdapter::AddIGet(const QString& cls, const QString& name, TScriptGetter fn, int count,
                             std::initializer_list<int> types, int result)
{
    // Kept as a kind of its own so that obj.Name[i] and obj.Name(i) do not find each other's
    // entries.
    AddEntry({TScriptEntryKind::IndexedRead, {}, nullptr, name, {}, fn, nullptr, count, {}, result, {}}, cls, types);
}

void TScriptAdapter::AddISet(const QString& cls, const QString& name, TScriptSetter fn, int count,
                             std::initializer_list<int> types, int result)
{
    AddEntry({TScriptEntryKind::IndexedWrite, {}, nullptr, name, {}, nullptr, fn, count, {}, result, {}}, cls, types);
}

void TScriptAdapter::AddIDGet(const QString& cls, TScriptGetter fn, int count, std::initializer_list<int> types,
                              int result)
{
    // A default property has no name. Freeze therefore puts it in FDefaults instead of the table
    // by name.
    AddEntry({TScriptEntryKind::DefaultRead, {}, nullptr, QString(), {}, fn, nullptr, count, {}, result, {}}, cls, types);
}

void TScriptAdapter::AddIDSet(const QString& cls, TScriptSetter fn, int count, std::initializer_list<int> types,
                              int result)
{
    AddEntry({TScriptEntryKind::DefaultWrite, {}, nullptr, QString(), {}, nullptr, fn, count, {}, result, {}}, cls, types);
}

void TScriptAdapter::AddFunction(const QString& unitName, const QString& name, TScriptGetter fn, int count,
                                 std::initializer_list<int> types, int result)
{
    // The empty class name is never looked up, because AddEntry skips the class search for
    // functions.
    AddEntry({TScriptEntryKind::Function, unitName, nullptr, name, {}, fn, nullptr, count, {}, result, {}}, {}, types);
}

void TScriptAdapter::AddConst(const QString& unitName, const QString& name, PascalValue value)
{
    // A constant has no callback: Call copies the stored value. Its count of 0 makes Call raise
    // when a script passes arguments to it.
    AddEntry({TScriptEntryKind::Constant, unitName, nullptr, name, {}, nullptr, nullptr, 0, {}, ScriptType::Variant,
              std::move(value)},
             {}, {});
}

// Every field is an integer, matching MakeRecord, which fills records with integers only. The
// three field lists run in parallel and must grow together. The unit name appears only in the
// description; lookup goes by record name.
void TScriptAdapter::AddRec(const QString& unitName, const QString& name, const std::vector<QString>& fields)
{
    CheckOpen();
    auto rec = std::make_shared<PascalRecordType>();
    rec->Name = name;
    for (const QString& f : fields) {
        rec->FieldNames.push_back(f);
        rec->FoldedNames.push_back(PascalFold(f));
        rec->FieldTypes.push_back(PascalType::Builtin(u"integer"));
    }
    FRecords.push_back(rec);
    FOrder.push_back(QStringLiteral("record %1.%2(%3)").arg(unitName, name, QStringList(fields.begin(), fields.end()).join(u", ")));
}

// The steps build on each other: the tables of classes come first, then the parents that are
// looked up in them, then the lineages that follow the parents. It can run only once, as CheckOpen
// raises on a second call.
void TScriptAdapter::Freeze()
{
    CheckOpen();
    for (const auto& c : FClasses)
        FClassByName.insert(c->FFolded, c);
    for (const auto& c : FClasses)
        if (c->FMeta)
            FClassByMeta.insert(c->FMeta, c.get());
    for (const auto& c : FClasses) {
        if (c.get() == FRoot)
            continue;
        if (c->FMeta) {
            // Takes the nearest registered ancestor and skips those in between. With QPushButton
            // and QWidget registered but not QAbstractButton, the parent of QPushButton is
            // QWidget. If none is registered, the parent is TObject.
            const QMetaObject* m = c->FMeta->superClass();
            while (m && !FClassByMeta.contains(m))
                m = m->superClass();
            c->FParent = m ? FClassByMeta.value(m) : FRoot;
        } else if (c->FPlainRoot) {
            c->FParent = FClassByName.value(PascalFold(c->FParentName)).get();
        } else {
            c->FParent = FRoot;
        }
    }
    // Each lineage runs from the class itself up to TObject. This needs every parent set, so it
    // cannot be merged into the loop above.
    for (const auto& c : FClasses)
        for (const TScriptClass* p = c.get(); p; p = p->FParent)
            c->FLineage.push_back(p);
    // The tables hold addresses of elements in FEntries, which must not change from here on. Each
    // list keeps registration order, and Choose depends on that order.
    for (const TScriptEntry& e : FEntries) {
        if (e.Kind == TScriptEntryKind::DefaultRead || e.Kind == TScriptEntryKind::DefaultWrite)
            FDefaults.push_back(&e);
        else
            FEntriesByName[e.Folded].push_back(&e);
    }
    for (const auto& r : FRecords)
        FRecordByName.insert(PascalFold(r->Name), r);
    for (size_t i = 0; i < FUnits.size(); ++i)
        FUnitIndex.insert(PascalFold(FUnits[i]), static_cast<int>(i));
    // Set last, so the lookups that check it stay closed until all tables are filled.
    FFrozen = true;
}

// ---------------------------------------------------------------- reading

const TScriptClass* TScriptAdapter::Class(QStringView folded) const
{
    // The name must already be folded; an unknown one gives nullptr.
    CheckFrozen();
    return FClassByName.value(folded.toString()).get();
}

// Starts at the object's own class and climbs, so an object of an unregistered class acts as its
// nearest registered ancestor, and as TObject when there is none.
const TScriptClass* TScriptAdapter::ClassOf(const QMetaObject* meta) const
{
    for (const QMetaObject* m = meta; m; m = m->superClass())
        if (const TScriptClass* c = FClassByMeta.value(m))
            return c;
    return FRoot;
}

// Lists everything in registration order, since FOrder records units, classes, records and entries
// in one sequence. It does not need Freeze.
QStringList TScriptAdapter::Describe() const
{
    QStringList lines;
    for (const QString& o : FOrder) {
        if (!o.startsWith(u"entry ")) {
            lines << o;
            continue;
        }
        // Drops the six characters of "entry " and uses the rest as the index: "entry 12" gives
        // element 12.
        const TScriptEntry& e = FEntries[o.mid(6).toULongLong()];
        QStringList words;
        for (int w : e.Types)
            words << ScriptType::WordName(w);
        const QString target = e.Class ? e.Class->Name() : e.Unit;
        // A count of 2 with an integer and a by-reference string gives "2 integer, var string". A
        // variable count shows its negative number.
        QString args = e.Count == 0 ? QStringLiteral("none")
                                    : QString::number(e.Count) + (words.isEmpty() ? QString() : u' ' + words.join(u", "));
        // The last column is the value for a constant, "none" for a plain write that takes its
        // value unconverted, and otherwise the result type. Passing all five texts in one arg call
        // keeps a percent sign in a name or constant from being taken as a placeholder.
        lines << QStringLiteral("  %1 | %2 | %3 | %4 | %5")
                     .arg(target, e.Name.isEmpty() ? QStringLiteral("[]") : e.Name, QLatin1String(KindWord(e.Kind)),
                          args, e.Kind == TScriptEntryKind::Constant ? ConstantText(e.Value)
                                : e.Result == ScriptType::Any && e.Kind == TScriptEntryKind::Write
                                    ? QStringLiteral("none")
                                    : ScriptType::WordName(e.Result));
    }
    return lines;
}

// The script class follows the object's runtime class, not the pointer type the caller had. A null
// pointer becomes nil.
PascalValue TScriptAdapter::WrapObject(QObject* object, PascalObject::Owner owner) const
{
    if (!object)
        return PascalValue::Nil();
    return PascalValue::Object(std::make_shared<TScriptObject>(ClassOf(object->metaObject()), object, owner));
}

PascalValue TScriptAdapter::WrapPlainImpl(std::shared_ptr<void> object, void* raw, const std::type_info* root,
                                          const QString& className, PascalObject::Owner owner) const
{
    if (!raw)
        return PascalValue::Nil();
    // The raw pointer carries no type, so the registered root must equal the one the caller
    // wrapped it with. An unknown name, a QObject class or a class of another root raises here
    // instead of being cast wrongly later.
    const TScriptClass* cls = FClassByName.value(PascalFold(className)).get();
    if (!cls || !cls->FPlainRoot || *cls->FPlainRoot != *root)
        PascalRaise(u"EScriptError", QStringLiteral("%1 is no registered class of this kind").arg(className));
    // Handed-out plain objects are watched, never kept alive by the script.
    std::weak_ptr<void> watch = object;
    // The weak reference has to be taken before this reset, or there would be nothing left to
    // watch. With any other owner the strong reference moves into the wrapper and keeps the object
    // alive.
    if (owner == PascalObject::Owner::Program)
        object.reset();
    return PascalValue::Object(std::make_shared<TScriptObject>(cls, root, raw, std::move(object), std::move(watch), owner));
}

PascalValue TScriptAdapter::MakeRecord(const QString& typeName, std::initializer_list<qint64> fields) const
{
    auto type = FRecordByName.value(PascalFold(typeName));
    if (!type)
        PascalRaise(u"EScriptError", QStringLiteral("Record type %1 is not registered").arg(typeName));
    auto data = std::make_shared<PascalRecordData>();
    data->Type = type;
    for (qint64 f : fields)
        data->Fields.push_back(PascalValue::Integer(f));
    // Makes the field count match the type: for a type of three fields, {5} becomes 5, 0, 0, and a
    // fourth value would be dropped.
    data->Fields.resize(type->FieldNames.size(), PascalValue::Integer(0));
    return PascalValue::Record(std::move(data));
}

bool TScriptAdapter::HasUnit(QStringView folded) const
{
    // Takes a folded name, as the other lookups do.
    CheckFrozen();
    return FUnitIndex.contains(folded.toString());
}

std::shared_ptr<const PascalClass> TScriptAdapter::FindClass(QStringView folded) const
{
    // Unlike Class, this shares ownership with the caller. An unknown name gives an empty pointer.
    CheckFrozen();
    return FClassByName.value(folded.toString());
}

std::shared_ptr<const PascalRecordType> TScriptAdapter::FindRecordType(QStringView folded) const
{
    CheckFrozen();
    return FRecordByName.value(folded.toString());
}

// ---------------------------------------------------------------- calls

const TScriptEntry* TScriptAdapter::Choose(const std::vector<const TScriptEntry*>* list, TScriptEntryKind kind,
                                           const TScriptClass* cls, bool exactClass, int count) const
{
    // The search goes from strict to loose: an exact count in the deciding class, then a
    // variable-count entry of that class, then an exact count in another class of the lineage, and
    // last the first entry even though it does not fit.
    if (!list)
        return nullptr;
    // The first entry that serves the target decides; other entries of the same class and
    // name are its overloads by argument count.
    const TScriptEntry* first = nullptr;
    for (const TScriptEntry* e : *list) {
        if (e->Kind != kind)
            continue;
        // An exact match is asked for class references; objects also reach entries of their
        // ancestors.
        if (cls && !(exactClass ? e->Class == cls : cls->InheritsFrom(e->Class)))
            continue;
        // A call without a target must not pick up a member that happens to share the name.
        if (!cls && e->Class)
            continue;
        // The deciding entry is the first one registered, not the one nearest to the target's
        // class. If an ancestor's entry comes first in the list, its class decides even when a
        // descendant has the same name and count.
        if (!first)
            first = e;
        else if (e->Class != first->Class)
            continue;
        if (e->Count == count)
            return e;
    }
    if (!first)
        return nullptr;
    // Tried only after the exact counts, so a fixed overload wins over a variable one whatever
    // their order.
    for (const TScriptEntry* e : *list)
        if (e->Kind == kind && e->Class == first->Class && e->Count < 0)
            return e;
    // A descendant may add a member of an ancestor's name with another count (an INI view of
    // the registry reads with three arguments where the registry reads with one): a call
    // that fits no overload of the first class takes the one that fits.
    if (cls && !exactClass)
        for (const TScriptEntry* e : *list)
            if (e->Kind == kind && e->Class != first->Class && e->Count == count && cls->InheritsFrom(e->Class))
                return e;
    // Returning a misfit makes Call raise about the parameter count, where nullptr would report an
    // unknown member. With one entry of count 1, a call with two arguments raises "Too many actual
    // parameters".
    return first;
}

// The caller passes result for reads, functions and constants, and value for writes; the other one
// is null. The argument lists must belong together, as sargs was built over args.Values.
void TScriptAdapter::Call(const TScriptEntry& e, PascalArgs& args, TScriptArgs& sargs, PascalValue* result,
                          const PascalValue* value)
{
    const int count = args.Count();
    if (e.Count >= 0 && count > e.Count)
        PascalRaise(u"EScriptError", QStringLiteral("Too many actual parameters"));
    if (e.Count >= 0 && count < e.Count)
        PascalRaise(u"EScriptError", QStringLiteral("Not enough parameters"));
    // A variable-count entry may have more or fewer type words than arguments. With two words and
    // five arguments only the first two are converted; with one argument only the first word is
    // used.
    const size_t typed = std::min(e.Types.size(), static_cast<size_t>(count));
    for (size_t i = 0; i < typed; ++i)
        if (e.Types[i] & ScriptType::VarFlag) {
            // The conversion below changes the arguments in place, so their original values are
            // copied first. One copy holds all of them, hence the break, and calls without
            // by-reference arguments skip it.
            sargs.Before = args.Values;
            break;
        }
    for (size_t i = 0; i < typed; ++i)
        ConvertScriptArg(e.Types[i], args.Values[i]);
    sargs.Types = &e.Types;
    if (e.Kind == TScriptEntryKind::Constant) {
        *result = e.Value;
        return;
    }
    if (value) {
        // Works on a copy, since the conversion changes the value and the caller's is const.
        PascalValue v = *value;
        if (e.Result != ScriptType::Any)
            ConvertScriptArg(e.Result, v);
        e.Setter(v, sargs);
    } else {
        e.Getter(*result, sargs);
    }
    // The callback's outputs go back to the variables given for by-reference arguments;
    // a literal given there simply drops its output.
    for (size_t i = 0; i < typed; ++i)
        if ((e.Types[i] & ScriptType::VarFlag) && args.IsVariable[i])
            args.WriteBack[i] = true;
}

// Accepts the exact type only: an object of another class, even one derived from TScriptObject,
// gives nullptr, and the callers then answer that they do not serve it.
TScriptObject* TScriptAdapter::TargetObject(const PascalValue& target) const
{
    if (target.Kind() != PascalKind::Object || target.IsNil())
        return nullptr;
    PascalObject* o = target.RawObject().get();
    return typeid(*o) == typeid(TScriptObject) ? static_cast<TScriptObject*>(o) : nullptr;
}

// Builds an index of the script-visible properties once per meta-object and reuses it. The index
// keeps pointers to the property records, so the list from TClassProps must outlive it.
const TPropInfo* TScriptAdapter::ScriptProperty(const QMetaObject* meta, QStringView folded) const
{
    const PropIndex* index = nullptr;
    {
        std::shared_lock lock(FPropMutex);
        if (auto it = FProps.find(meta); it != FProps.end())
            index = it->second.get();
    }
    if (!index) {
        // Built without holding the lock, so two threads may build the same index at once. The
        // try_emplace below keeps the one stored first and the other is dropped. Using the index
        // after unlocking works because it sits behind its own pointer and does not move when the
        // map grows.
        auto built = std::make_unique<PropIndex>();
        for (const TPropInfo& p : TClassProps::Of(meta).Properties())
            if (IsScriptProperty(p))
                built->emplace(PascalFold(p.Name()), &p);
        std::unique_lock lock(FPropMutex);
        index = FProps.try_emplace(meta, std::move(built)).first->second.get();
    }
    const auto it = index->find(folded);
    return it == index->end() ? nullptr : it->second;
}

// Functions come before constants of the same name. False means that the name is no global here; a
// known function with the wrong count raises in Call.
bool TScriptAdapter::GetGlobal(QStringView, QStringView folded, PascalArgs& args, PascalValue& result)
{
    CheckFrozen();
    const auto it = FEntriesByName.find(folded);
    if (it == FEntriesByName.end())
        return false;
    const TScriptEntry* e = Choose(&it->second, TScriptEntryKind::Function, nullptr, false, args.Count());
    if (!e)
        e = Choose(&it->second, TScriptEntryKind::Constant, nullptr, false, args.Count());
    if (!e)
        return false;
    TScriptArgs sargs(args.Values, *this);
    Call(*e, args, sargs, &result, nullptr);
    return true;
}

// Class references take a short path of their own. For objects the order is property, registered
// entry, default property of the named object, then the built-in Free.
bool TScriptAdapter::GetMember(const PascalValue& target, QStringView name, QStringView folded, PascalArgs& args,
                               PascalValue& result)
{
    CheckFrozen();
    const auto it = FEntriesByName.find(folded);
    const std::vector<const TScriptEntry*>* list = it == FEntriesByName.end() ? nullptr : &it->second;
    TScriptArgs sargs(args.Values, *this);
    if (target.Kind() == PascalKind::Class) {
        const auto* cls = dynamic_cast<const TScriptClass*>(target.RawClass().get());
        if (!cls)
            return false;
        if (cls->Unsupported())
            Unsupported(cls, name);
        // A class reference reaches only what its own class registers (a constructor of an
        // ancestor would make an object of the wrong class).
        const TScriptEntry* e = Choose(list, TScriptEntryKind::Read, cls, true, args.Count());
        if (!e)
            return false;
        // Obj is left alone here, so a callback that asks for SelfObject on a class reference
        // raises.
        sargs.ObjTyp = TScriptArgs::ClassTarget;
        sargs.Cls = cls;
        Call(*e, args, sargs, &result, nullptr);
        return true;
    }
    TScriptObject* obj = TargetObject(target);
    if (!obj)
        return false;
    const TScriptClass* cls = obj->Class();
    if (cls->Unsupported())
        Unsupported(cls, name);
    // Properties win over registered entries of the same name, but only for a plain read without
    // arguments. A freed object skips this, as its meta-object can no longer be read, and goes on
    // to the checks below.
    if (obj->IsQObject() && !args.Indexed && args.Count() == 0 && !obj->IsFreed()) {
        QObject* q = obj->QObj();
        if (const TPropInfo* prop = ScriptProperty(q->metaObject(), folded)) {
            result = ReadScriptProperty(*this, q, *prop);
            return true;
        }
    }
    const TScriptEntry* e =
        Choose(list, args.Indexed ? TScriptEntryKind::IndexedRead : TScriptEntryKind::Read, cls, false, args.Count());
    if (!e && args.Indexed) {
        // obj.Lines[i] without an indexed Lines: the object Lines gives, indexed by its default.
        PascalArgs none;
        // For obj.Lines[2] this first reads Lines with an empty argument list, then hands the
        // original index 2 to GetDefault. A nil Lines falls through and is not indexed.
        PascalValue inner;
        if (GetMember(target, name, folded, none, inner) && inner.IsObject() && !inner.IsNil())
            return GetDefault(inner, args, result);
    }
    if (!e) {
        // Stands in for classes that register no Free. It comes before CheckAlive so that freeing
        // an object twice does not raise.
        if (folded == u"free" && args.Count() == 0) {
            obj->Free();
            return true;
        }
        // Makes an unknown member of a freed object report the freed object rather than the name.
        obj->CheckAlive();
        return false;
    }
    if (e->Folded != u"free")  // a freed object raises before any callback; a second Free does nothing
        obj->CheckAlive();
    sargs.ObjTyp = TScriptArgs::ObjectTarget;
    sargs.Obj = obj;
    sargs.Cls = cls;
    Call(*e, args, sargs, &result, nullptr);
    return true;
}

bool TScriptAdapter::SetMember(const PascalValue& target, QStringView name, QStringView folded, PascalArgs& args,
                               const PascalValue& value)
{
    CheckFrozen();
    TScriptObject* obj = TargetObject(target);
    if (!obj)
        return false;
    const TScriptClass* cls = obj->Class();
    if (cls->Unsupported())
        Unsupported(cls, name);
    // Writing has no exception for Free, so the check comes before the property path, which needs
    // a live meta-object.
    obj->CheckAlive();
    if (obj->IsQObject() && !args.Indexed && args.Count() == 0) {
        QObject* q = obj->QObj();
        if (const TPropInfo* prop = ScriptProperty(q->metaObject(), folded)) {
            WriteScriptProperty(q, *prop, value);
            return true;
        }
    }
    const auto it = FEntriesByName.find(folded);
    const TScriptEntry* e = Choose(it == FEntriesByName.end() ? nullptr : &it->second,
                                   args.Indexed ? TScriptEntryKind::IndexedWrite : TScriptEntryKind::Write, cls, false,
                                   args.Count());
    if (!e && args.Indexed) {
        PascalArgs none;
        PascalValue inner;
        // An assignment to obj.Lines[2] reads Lines and writes into the object it gives. Lines
        // itself is not assigned.
        if (GetMember(target, name, folded, none, inner) && inner.IsObject() && !inner.IsNil())
            return SetDefault(inner, args, value);
    }
    if (!e)
        return false;
    TScriptArgs sargs(args.Values, *this);
    sargs.ObjTyp = TScriptArgs::ObjectTarget;
    sargs.Obj = obj;
    sargs.Cls = cls;
    // No result is needed, because Choose was asked only for write kinds and value is always given
    // here.
    Call(*e, args, sargs, nullptr, &value);
    return true;
}

bool TScriptAdapter::GetDefault(const PascalValue& target, PascalArgs& args, PascalValue& result)
{
    // The kind must go with the pointer passed: a read entry needs result and a write entry needs
    // value, as Call picks the callback by whether value is null.
    return CallDefault(target, args, TScriptEntryKind::DefaultRead, &result, nullptr);
}

bool TScriptAdapter::SetDefault(const PascalValue& target, PascalArgs& args, const PascalValue& value)
{
    return CallDefault(target, args, TScriptEntryKind::DefaultWrite, nullptr, &value);
}

// The default property of an object read (result) or written (value) with index arguments;
// false when the target is no object or its class has no such entry for that many indexes.
bool TScriptAdapter::CallDefault(const PascalValue& target, PascalArgs& args, TScriptEntryKind kind,
                                 PascalValue* result, const PascalValue* value)
{
    CheckFrozen();
    TScriptObject* obj = TargetObject(target);
    if (!obj)
        return false;
    if (obj->Class()->Unsupported())
        Unsupported(obj->Class(), u"[]");
    // FDefaults mixes the entries of all classes, both reads and writes, so kind and class do the
    // sorting. If the class has a default entry but with another index count, Choose still returns
    // one and Call raises.
    const TScriptEntry* e = Choose(&FDefaults, kind, obj->Class(), false, args.Count());
    if (!e)
        return false;
    // Follows the search, so a freed object without a default property gives false, while one that
    // has it raises.
    obj->CheckAlive();
    TScriptArgs sargs(args.Values, *this);
    sargs.ObjTyp = TScriptArgs::ObjectTarget;
    sargs.Obj = obj;
    sargs.Cls = obj->Class();
    Call(*e, args, sargs, result, value);
    return true;
}
