// Classes: TPersistent, TComponent, TStringList, TList and the stream family. Files reach a
// script only through TFileStream and TStringList's file routines; a file written from a
// script is replaced only when the write completes, so a failing script never leaves half
// a file behind.

#include "engine/ecStringList.h"
#include "platform/ClassRegistry.h"
#include "platform/Component.h"
#include "platform/Stream.h"
#include "scripting/ScriptAdapter.h"
#include "scripting/pascal/PascalErrors.h"
#include "scripting/units/ClassesList.h"
#include "scripting/units/StandardUnits.h"

#include <QStringDecoder>
#include <climits>

namespace T = ScriptType;

namespace {

const QString kClasses = QStringLiteral("Classes");

// A file stream remembers whether it writes, so Free can put the written file in place.
class TScriptFileStream : public TFileStream {
public:
    // Inside this class fmCreate is the mode of TFileStream, not the number that scripts pass.
    TScriptFileStream(const QString& name, TMode mode) : TFileStream(name, mode), Writing(mode == fmCreate) {}
    bool Writing;
};

// These are the numbers a script sees as fmCreate and fmOpenRead. TFileStream.Create compares
// against them and translates them to the modes of the C++ class, so the constants registered
// below and that check must keep using the same values.
constexpr qint64 kFmCreate = 0xFF00;
constexpr qint64 kFmOpenRead = 0;

// Wraps an object that a script's Create has just made, so the script owns it. Objects the script
// merely looks up, such as Owner or Components, are wrapped as the program's instead.
PascalValue NewQObject(TScriptArgs& a, QObject* object)
{
    return a.Adapter.WrapObject(object, PascalObject::Owner::Script);
}

TStringList* List(TScriptArgs& a) { return a.Self<TStringList>(); }

// Script integers have 64 bits and TStringList takes an int. Without this check 4294967296 would
// be cut down to 0 and reach the first line. Only the narrowing is guarded here; the index is not
// compared with the list's count.
int Index(TScriptArgs& a, int i)
{
    const qint64 v = a.Int(i);
    if (v < INT_MIN || v > INT_MAX)
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(v));
    return static_cast<int>(v);
}

TScriptList* PlainList(TScriptArgs& a) { return a.PlainSelf<TScriptList>(); }

// Serves reading, writing and the index check of Delete alike. The comparison is made in 64 bits
// before the cast, so a negative index cannot turn into a huge unsigned one. The reference points
// into the vector and is good only until the list next changes, so use it at once.
PascalValue& ListItem(TScriptArgs& a)
{
    TScriptList* l = PlainList(a);
    const qint64 i = a.Int(0);
    if (i < 0 || i >= static_cast<qint64>(l->Items.size()))
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(i));
    return l->Items[static_cast<size_t>(i)];
}

QByteArray ReadFileBytes(const QString& name)
{
    TFileStream in(name, TFileStream::fmOpenRead);
    return in.ReadToEnd();
}

// Commit comes last on purpose: if Write throws, it is not reached and the old file stays in
// place.
void WriteFileBytes(const QString& name, const QByteArray& bytes)
{
    TFileStream out(name, TFileStream::fmCreate);
    out.Write(bytes);
    out.Commit();
}

// Lines are read as UTF-8 (with or without its mark) and written as UTF-8.
QString DecodeText(const QByteArray& bytes)
{
    // The decoder drops a leading byte order mark by default and puts the replacement character in
    // place of invalid bytes, so a file in another coding loads with damaged letters and raises no
    // error.
    QStringDecoder decoder(QStringDecoder::Utf8);
    return decoder.decode(bytes);
}

}  // namespace

// Handlers are registered with their argument count, argument types and result type, T::Any
// standing where there is no result. Inside the lambdas the name a means the arguments of the call
// and hides the adapter, which is reached there as a.Adapter.
void RegisterClassesUnit(TScriptAdapter& a)
{
    const QString& u = kClasses;
    a.AddUnit(u);

    a.AddClass(u, &TPersistent::staticMetaObject, QStringLiteral("TPersistent"));
    a.AddGet(QStringLiteral("TPersistent"), QStringLiteral("Assign"),
             [](PascalValue&, TScriptArgs& a) { a.Self<TPersistent>()->Assign(a.ObjectArg<TPersistent>(0)); }, 1,
             {T::Object}, T::Any);

    a.AddClass(u, &TComponent::staticMetaObject, QStringLiteral("TComponent"));
    // Components the program registered by name are made through that registration, so a
    // script gets the same object a form file would.
    a.AddGet(QStringLiteral("TComponent"), QStringLiteral("Create"),
             [](PascalValue& r, TScriptArgs& a) {
                 QObject* owner = a.ObjectArg<QObject>(0);
                 QObject* made = nullptr;
                 // The lookup uses the name of the class in the call, so one handler can make any
                 // registered component. A name without a registration gets a plain TComponent.
                 if (const TRegisteredClass* reg = FindClass(a.Cls->Name()))
                     made = reg->create(owner);
                 else
                     made = new TComponent(owner);
                 r = NewQObject(a, made);
             },
             1, {T::Object}, T::Object);
    a.AddGet(QStringLiteral("TComponent"), QStringLiteral("Owner"),
             [](PascalValue& r, TScriptArgs& a) {
                 // Reading Owner must not pass ownership on: wrapped as the script's, the owner
                 // could be deleted along with the script's own objects.
                 r = a.Adapter.WrapObject(a.Self<TComponent>()->Owner(), PascalObject::Owner::Program);
             },
             0, {}, T::Object);
    a.AddGet(QStringLiteral("TComponent"), QStringLiteral("ComponentCount"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(a.Self<TComponent>()->ComponentCount()); }, 0,
             {}, T::Integer);
    a.AddIGet(QStringLiteral("TComponent"), QStringLiteral("Components"),
              [](PascalValue& r, TScriptArgs& a) {
                  const QList<TComponent*> list = a.Self<TComponent>()->Components();
                  // The index stays in 64 bits and is checked before use, because QList's own
                  // index operator has only a debug assertion against a bad one.
                  const qint64 i = a.Int(0);
                  if (i < 0 || i >= list.size())
                      throw EListError(QStringLiteral("List index out of bounds (%1)").arg(i));
                  r = a.Adapter.WrapObject(list[i], PascalObject::Owner::Program);
              },
              1, {T::Integer}, T::Object);
    a.AddGet(QStringLiteral("TComponent"), QStringLiteral("FindComponent"),
             [](PascalValue& r, TScriptArgs& a) {
                 r = a.Adapter.WrapObject(a.Self<TComponent>()->FindComponent(a.Str(0)), PascalObject::Owner::Program);
             },
             1, {T::String}, T::Object);

    const QString sl = QStringLiteral("TStringList");
    // TStringList is a QObject and is registered through its meta object. TList and the streams
    // below are not, so they go through AddPlainClass and are held by shared pointers.
    a.AddClass(u, &TStringList::staticMetaObject, sl);
    a.AddGet(sl, QStringLiteral("Create"), [](PascalValue& r, TScriptArgs& a) { r = NewQObject(a, new TStringList); }, 0,
             {}, T::Object);
    a.AddGet(sl, QStringLiteral("Add"), [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(List(a)->Add(a.Str(0))); },
             1, {T::String}, T::Integer);
    a.AddGet(sl, QStringLiteral("Insert"), [](PascalValue&, TScriptArgs& a) { List(a)->Insert(Index(a, 0), a.Str(1)); }, 2,
             {T::Integer, T::String}, T::Any);
    a.AddGet(sl, QStringLiteral("Delete"), [](PascalValue&, TScriptArgs& a) { List(a)->Delete(Index(a, 0)); }, 1,
             {T::Integer}, T::Any);
    a.AddGet(sl, QStringLiteral("Clear"), [](PascalValue&, TScriptArgs& a) { List(a)->Clear(); }, 0, {}, T::Any);
    a.AddGet(sl, QStringLiteral("Count"), [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(List(a)->Count()); },
             0, {}, T::Integer);
    a.AddGet(sl, QStringLiteral("IndexOf"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(List(a)->IndexOf(a.Str(0))); }, 1, {T::String},
             T::Integer);
    a.AddGet(sl, QStringLiteral("Sort"), [](PascalValue&, TScriptArgs& a) { List(a)->Sort(); }, 0, {}, T::Any);
    a.AddIGet(sl, QStringLiteral("Strings"),
              [](PascalValue& r, TScriptArgs& a) { r = PascalValue::String(List(a)->Get(Index(a, 0))); }, 1, {T::Integer},
              T::String);
    a.AddISet(sl, QStringLiteral("Strings"), [](const PascalValue& v, TScriptArgs& a) { List(a)->Put(Index(a, 0), v.ToString()); },
              1, {T::Integer}, T::String);
    // The default property has no name: it makes L[0] mean the same as L.Strings[0]. Both pairs of
    // handlers have to stay alike, or the two spellings would behave differently.
    a.AddIDGet(sl, [](PascalValue& r, TScriptArgs& a) { r = PascalValue::String(List(a)->Get(Index(a, 0))); }, 1,
               {T::Integer}, T::String);
    a.AddIDSet(sl, [](const PascalValue& v, TScriptArgs& a) { List(a)->Put(Index(a, 0), v.ToString()); }, 1, {T::Integer},
               T::String);
    a.AddGet(sl, QStringLiteral("Text"), [](PascalValue& r, TScriptArgs& a) { r = PascalValue::String(List(a)->Text()); }, 0,
             {}, T::String);
    a.AddSet(sl, QStringLiteral("Text"), [](const PascalValue& v, TScriptArgs& a) { List(a)->SetText(v.ToString()); }, 0, {},
             T::String);
    a.AddGet(sl, QStringLiteral("CommaText"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::String(List(a)->CommaText()); }, 0, {}, T::String);
    a.AddSet(sl, QStringLiteral("CommaText"),
             [](const PascalValue& v, TScriptArgs& a) { List(a)->SetCommaText(v.ToString()); }, 0, {}, T::String);
    // Here the index is a name and not a number, so Index() is not used. With the line k=v in the
    // list, Values['k'] reads v, and assigning 'w' turns the line into k=w.
    a.AddIGet(sl, QStringLiteral("Values"),
              [](PascalValue& r, TScriptArgs& a) { r = PascalValue::String(List(a)->Value(a.Str(0))); }, 1, {T::String},
              T::String);
    a.AddISet(sl, QStringLiteral("Values"),
              [](const PascalValue& v, TScriptArgs& a) { List(a)->SetValue(a.Str(0), v.ToString()); }, 1, {T::String},
              T::String);
    // The file is read and decoded in full before SetText runs, so a file that cannot be opened
    // leaves the list's lines as they were.
    a.AddGet(sl, QStringLiteral("LoadFromFile"),
             [](PascalValue&, TScriptArgs& a) { List(a)->SetText(DecodeText(ReadFileBytes(a.Str(0)))); }, 1, {T::String},
             T::Any);
    // The text is built and encoded before the file is opened, then written in one piece through
    // WriteFileBytes. No byte order mark is added.
    a.AddGet(sl, QStringLiteral("SaveToFile"),
             [](PascalValue&, TScriptArgs& a) { WriteFileBytes(a.Str(0), List(a)->Text().toUtf8()); }, 1, {T::String},
             T::Any);
    a.AddGet(sl, QStringLiteral("LoadFromStream"),
             [](PascalValue&, TScriptArgs& a) {
                 TStream* s = a.PlainArg<TStream>(0);
                 if (!s)
                     throw EStreamError(QStringLiteral("No stream to load from"));
                 // Reading starts at the stream's current position. A script that has just saved
                 // to the same stream must set Position to 0 first, or it would load nothing.
                 List(a)->SetText(DecodeText(s->ReadToEnd()));
             },
             1, {T::Object}, T::Any);
    a.AddGet(sl, QStringLiteral("SaveToStream"),
             [](PascalValue&, TScriptArgs& a) {
                 TStream* s = a.PlainArg<TStream>(0);
                 if (!s)
                     throw EStreamError(QStringLiteral("No stream to save to"));
                 // The bytes go in at the current position and move it on. Two lines that encode
                 // to 22 bytes, saved to a new memory stream, leave both Size and Position at 22.
                 s->Write(List(a)->Text().toUtf8());
             },
             1, {T::Object}, T::Any);

    const QString tl = QStringLiteral("TList");
    a.AddPlainClass<TScriptList>(u, tl, QStringLiteral("TObject"));
    a.AddGet(tl, QStringLiteral("Create"),
             [](PascalValue& r, TScriptArgs& a) {
                 // The class name is spelled out because the lambda captures nothing and cannot
                 // use tl.
                 r = a.Adapter.WrapPlain(std::make_shared<TScriptList>(), QStringLiteral("TList"), PascalObject::Owner::Script);
             },
             0, {}, T::Object);
    a.AddGet(tl, QStringLiteral("Add"),
             [](PascalValue& r, TScriptArgs& a) {
                 TScriptList* l = PlainList(a);
                 // The value is stored as it is, whatever its kind: an object, a number or nil.
                 // The result is the new item's index, so the first Add returns 0.
                 l->Items.push_back(a.Values[0]);
                 r = PascalValue::Integer(static_cast<qint64>(l->Items.size()) - 1);
             },
             1, {T::Any}, T::Integer);
    a.AddGet(tl, QStringLiteral("Count"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(static_cast<qint64>(PlainList(a)->Items.size())); },
             0, {}, T::Integer);
    // Deleting takes the value out of the list and does not call Free on an object stored there; a
    // script that still holds the object can go on using it.
    a.AddGet(tl, QStringLiteral("Delete"),
             [](PascalValue&, TScriptArgs& a) {
                 ListItem(a);  // checks the index
                 auto& items = PlainList(a)->Items;
                 // Erasing outside the vector is undefined behaviour, so ListItem must have thrown
                 // for a bad index before this point. Both read the same argument.
                 items.erase(items.begin() + a.Int(0));
             },
             1, {T::Integer}, T::Any);
    a.AddGet(tl, QStringLiteral("Clear"), [](PascalValue&, TScriptArgs& a) { PlainList(a)->Items.clear(); }, 0, {}, T::Any);
    a.AddIGet(tl, QStringLiteral("Items"), [](PascalValue& r, TScriptArgs& a) { r = ListItem(a); }, 1, {T::Integer}, T::Any);
    // Assigning replaces an existing item. An index equal to the count raises EListError, so a
    // list grows through Add alone.
    a.AddISet(tl, QStringLiteral("Items"), [](const PascalValue& v, TScriptArgs& a) { ListItem(a) = v; }, 1, {T::Integer},
              T::Any);
    a.AddIDGet(tl, [](PascalValue& r, TScriptArgs& a) { r = ListItem(a); }, 1, {T::Integer}, T::Any);
    a.AddIDSet(tl, [](const PascalValue& v, TScriptArgs& a) { ListItem(a) = v; }, 1, {T::Integer}, T::Any);

    a.AddConst(u, QStringLiteral("fmCreate"), PascalValue::Integer(kFmCreate));
    a.AddConst(u, QStringLiteral("fmOpenRead"), PascalValue::Integer(kFmOpenRead));
    // The three origins are the numbers that Seek compares with below; change them together.
    a.AddConst(u, QStringLiteral("soFromBeginning"), PascalValue::Integer(0));
    a.AddConst(u, QStringLiteral("soFromCurrent"), PascalValue::Integer(1));
    a.AddConst(u, QStringLiteral("soFromEnd"), PascalValue::Integer(2));
    const QString ts = QStringLiteral("TStream");
    // The three stream classes are registered with TStream as their C++ type, which lets the
    // handlers written for TStream serve memory and file streams too.
    a.AddPlainClass<TStream>(u, ts, QStringLiteral("TObject"));
    // Sizes and positions are given as Int64, so a stream of 2 GiB or more keeps its true value.
    a.AddGet(ts, QStringLiteral("Size"),
             [](PascalValue& r, TScriptArgs& a) { r = PascalValue::Integer(a.PlainSelf<TStream>()->Size(), PascalIntType::Int64); },
             0, {}, T::Integer);
    a.AddGet(ts, QStringLiteral("Position"),
             [](PascalValue& r, TScriptArgs& a) {
                 r = PascalValue::Integer(a.PlainSelf<TStream>()->Position(), PascalIntType::Int64);
             },
             0, {}, T::Integer);
    // The value is an absolute offset from the start, passed to the stream without a range check
    // here.
    a.AddSet(ts, QStringLiteral("Position"), [](const PascalValue& v, TScriptArgs& a) { a.PlainSelf<TStream>()->Seek(v.ToInt64()); },
             0, {}, T::Any);
    a.AddGet(ts, QStringLiteral("Seek"),
             [](PascalValue& r, TScriptArgs& a) {
                 TStream* s = a.PlainSelf<TStream>();
                 const qint64 origin = a.Int(1);
                 // The origin picks the point that the offset is added to. In a stream of 22
                 // bytes, Seek(-10, soFromEnd) has the base 22 and goes to 12. The -1 marks an
                 // unknown origin, which works because a position or a size is not negative.
                 const qint64 base = origin == 0 ? 0 : origin == 1 ? s->Position() : origin == 2 ? s->Size() : -1;
                 if (base < 0)
                     throw EStreamError(QStringLiteral("Invalid seek origin %1").arg(origin));
                 s->Seek(base + a.Int(0));
                 // The result is read back from the stream and not taken from the sum, so the
                 // script learns where the stream really stands.
                 r = PascalValue::Integer(s->Position(), PascalIntType::Int64);
             },
             2, {T::Variant, T::Integer}, T::Integer);
    a.AddGet(ts, QStringLiteral("CopyFrom"),
             [](PascalValue& r, TScriptArgs& a) {
                 TStream* self = a.PlainSelf<TStream>();
                 TStream* from = a.PlainArg<TStream>(0);
                 if (!from)
                     throw EStreamError(QStringLiteral("No stream to copy from"));
                 qint64 count = a.Values[1].ToInt64();
                 // A count of 0 rewinds the source and takes all of it, wherever its position was.
                 // Any other count reads on from the current position.
                 if (count == 0) {  // the whole source
                     from->Seek(0);
                     count = from->Size();
                 }
                 // All the bytes are read before the first is written. Asking for 30 from a source
                 // with 22 left raises EReadError with nothing added to the target, though the
                 // source's position may have moved. The whole amount is held in memory meanwhile.
                 const QByteArray bytes = from->Read(count);
                 if (bytes.size() != count)
                     throw EReadError(QStringLiteral("Stream read error"));
                 self->Write(bytes);
                 r = PascalValue::Integer(count, PascalIntType::Int64);
             },
             2, {T::Object, T::Variant}, T::Integer);
    const QString ms = QStringLiteral("TMemoryStream");
    a.AddPlainClass<TStream>(u, ms, ts);
    a.AddGet(ms, QStringLiteral("Create"),
             [](PascalValue& r, TScriptArgs& a) {
                 // TStream is named explicitly so that the object is stored under the type its
                 // class was registered with. Left to deduction it would be TMemoryStream, and the
                 // shared handlers ask for a TStream.
                 r = a.Adapter.WrapPlain<TStream>(std::make_shared<TMemoryStream>(), QStringLiteral("TMemoryStream"),
                                                  PascalObject::Owner::Script);
             },
             0, {}, T::Object);
    const QString fs = QStringLiteral("TFileStream");
    a.AddPlainClass<TStream>(u, fs, ts);
    a.AddGet(fs, QStringLiteral("Create"),
             [](PascalValue& r, TScriptArgs& a) {
                 const qint64 mode = a.Int(1);
                 // The mode must match one of the two exactly, so fmOpenRead combined with any
                 // other flag is refused as well. The check comes before the stream is made, so a
                 // bad mode does not touch the file.
                 if (mode != kFmCreate && mode != kFmOpenRead)
                     throw EFOpenError(QStringLiteral("File mode %1 is not supported").arg(mode));
                 auto stream = std::make_shared<TScriptFileStream>(
                     a.Str(0), mode == kFmCreate ? TFileStream::fmCreate : TFileStream::fmOpenRead);
                 // Stored as a TStream for the same reason as the memory stream, which is why Free
                 // has to cast back to find the Writing flag.
                 r = a.Adapter.WrapPlain<TStream>(std::move(stream), QStringLiteral("TFileStream"), PascalObject::Owner::Script);
             },
             2, {T::String, T::Integer}, T::Object);
    // The written file takes the target's place when the script frees the stream; a stream
    // the script never frees (it failed half-way) leaves the target as it was.
    a.AddGet(fs, QStringLiteral("Free"),
             [](PascalValue&, TScriptArgs& a) {
                 // Two script variables can hold the same stream. After F.Free, a G.Free arrives
                 // here with the object already released and must neither commit again nor ask for
                 // the stream.
                 if (a.Obj->IsFreed())
                     return;
                 // The cast recovers the file stream from the stored TStream. A stream opened for
                 // reading has Writing false and skips the commit.
                 auto* file = dynamic_cast<TScriptFileStream*>(a.PlainSelf<TStream>());
                 if (file && file->Writing)
                     file->Commit();
                 // The release comes after Commit because it lets go of the stream that Commit
                 // works on. If Commit throws, this line is not reached and the object is not
                 // marked as freed.
                 a.Obj->Free();
             },
             0, {}, T::Any);
}
