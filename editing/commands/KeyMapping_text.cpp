// The stored forms of a key map's strokes: the compact hex text (AsString) and the key
// list of old stored maps ("KeyInfo").

#include "editing/commands/KeyMapping.h"

#include "engine/ecTextForm.h"
#include "platform/ClassRegistry.h"

#include <limits>
#include <vector>

namespace {

[[noreturn]] void TextError(const QString& why)
{
    throw EReadError(QStringLiteral("Invalid key mapping text: %1").arg(why));
}

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// The text as little-endian 32-bit numbers; raises EReadError unless every character is a
// hex digit and the bytes make whole numbers.
std::vector<qint32> DecodeNumbers(const QString& text)
{
    if (text.size() % 8 != 0)
        TextError(text.size() % 2 ? QStringLiteral("odd length") : QStringLiteral("not whole 32-bit numbers"));
    std::vector<qint32> values;
    values.reserve(size_t(text.size() / 8));
    for (qsizetype at = 0; at < text.size(); at += 8) {
        quint32 value = 0;
        for (int byte = 0; byte < 4; ++byte) {
            const int high = HexDigit(text[at + 2 * byte]);
            const int low = HexDigit(text[at + 2 * byte + 1]);
            if (high < 0 || low < 0)
                TextError(QStringLiteral("not a hex digit at %1").arg(at + 2 * byte + (high < 0 ? 0 : 1)));
            value |= quint32(high * 16 + low) << (8 * byte);
        }
        values.push_back(qint32(value));
    }
    return values;
}

// Walks the records (command, stroke count, per stroke: key count, keys) and hands each
// to `apply`; raises EReadError for a count below 0 or beyond the numbers left. With a
// null `apply` it only checks.
template <typename Apply>
void WalkRecords(const std::vector<qint32>& v, Apply&& apply)
{
    const qsizetype n = qsizetype(v.size());
    qsizetype at = 0;
    while (at < n) {
        if (n - at < 2)
            TextError(QStringLiteral("a command without its stroke count"));
        const qint32 command = v[size_t(at)];
        const qint32 strokes = v[size_t(at + 1)];
        at += 2;
        // Every stroke takes at least its key count.
        if (strokes < 0 || strokes > n - at)
            TextError(QStringLiteral("stroke count %1 of command %2").arg(strokes).arg(command));
        const qsizetype first = at;
        for (qint32 s = 0; s < strokes; ++s) {
            if (at >= n)
                TextError(QStringLiteral("strokes of command %1 run past the end").arg(command));
            const qint32 keys = v[size_t(at)];
            if (keys < 0 || keys > n - at - 1)
                TextError(QStringLiteral("key count %1 of command %2").arg(keys).arg(command));
            at += 1 + keys;
        }
        apply(command, strokes, first);
    }
}

// Why a key list of an old stored map does not read; empty when it does. Registration
// values carry a second key with Alt in the sign bit, so either reading of such a 32-bit
// value is accepted.
QString KeyInfoFault(const QList<qint64>& values)
{
    if (values.size() % 3 != 0)
        return QStringLiteral("Invalid key list: %1 numbers are no whole triples").arg(values.size());
    for (qint64 value : values)
        if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<quint32>::max())
            return QStringLiteral("Invalid key list: %1 is not a 32-bit number").arg(value);
    return {};
}

}  // namespace

QString TSyntKeyMapping::AsString() const
{
    QByteArray bytes;
    const auto put = [&bytes](quint32 value) {
        for (int byte = 0; byte < 4; ++byte)
            bytes.append(char((value >> (8 * byte)) & 0xFF));
    };
    for (TCollectionItem* entry : FItems->ItemList()) {
        const auto* item = static_cast<const TecCommandItem*>(entry);
        if (item->Command() == 0)
            continue;
        const TKeyStrokes* strokes = item->KeyStrokes();
        put(quint32(item->Command()));
        put(quint32(strokes->Count()));
        for (int s = 0; s < strokes->Count(); ++s) {
            const TKeyDefs* keys = strokes->Items(s)->KeyDefs();
            put(quint32(keys->Count()));
            for (int k = 0; k < keys->Count(); ++k)
                put(keys->Items(k)->ShortCut());
        }
    }
    return QString::fromLatin1(bytes.toHex().toUpper());
}

void TSyntKeyMapping::SetAsString(const QString& Value)
{
    if (Value.size() < 2)
        return;
    // The whole text is checked before any item changes: a text that fails half-way
    // would otherwise leave the map half old, half new.
    const std::vector<qint32> v = DecodeNumbers(Value);
    WalkRecords(v, [](qint32, qint32, qsizetype) {});
    WalkRecords(v, [&](qint32 command, qint32 strokeCount, qsizetype at) {
        TecCommandItem* item = CommandByID(command);
        if (!item)
            return;
        TKeyStrokes* strokes = item->KeyStrokes();
        strokes->BeginUpdate();
        strokes->Clear();
        for (qint32 s = 0; s < strokeCount; ++s) {
            TKeyDefs* keys = strokes->Add()->KeyDefs();
            const qint32 keyCount = v[size_t(at++)];
            for (qint32 k = 0; k < keyCount; ++k)
                keys->Add()->SetShortCut(TShortCut(quint32(v[size_t(at++)]) & 0xFFFF));
        }
        strokes->EndUpdate();
    });
}

void TSyntKeyMapping::ReadKeyInfo(const QList<qint64>& Values)
{
    const QString fault = KeyInfoFault(Values);
    if (!fault.isEmpty())
        throw EReadError(fault);
    AddDefaultCommands();
    for (qsizetype i = 0; i < Values.size(); i += 3) {
        TecCommandItem* item = CommandByID(qint32(quint32(Values[i])));
        if (!item)
            continue;
        TKeyStrokes* strokes = item->KeyStrokes();
        strokes->BeginUpdate();
        strokes->Clear();
        strokes->AddDbl(qint32(quint32(Values[i + 1])));
        strokes->AddDbl(qint32(quint32(Values[i + 2])));
        strokes->EndUpdate();
    }
}

// ---- reading old stored maps ----

namespace {

struct PendingKeyInfo {
    QString name;  // empty: the component read into
    QList<qint64> values;
};

bool IsKeyMappingClass(const QMetaObject* mo) { return mo && mo->inherits(&TSyntKeyMapping::staticMetaObject); }

// Takes the "KeyInfo" lines out of a map's form. A list that a later "Items" line
// replaces anyway is dropped; one that does not read is reported like any property that
// does not fit (skipped when the handler says so).
void TakeKeyInfo(TFormObject& form, const QString& name, const QString& path, const TTextFormReadOptions& options,
                 std::vector<PendingKeyInfo>& pending)
{
    for (std::size_t i = 0; i < form.Props.size();) {
        const TFormProperty& p = form.Props[i];
        if (p.Name.compare(QLatin1StringView("KeyInfo"), Qt::CaseInsensitive) != 0) {
            ++i;
            continue;
        }
        bool itemsFollow = false;
        for (std::size_t j = i + 1; j < form.Props.size(); ++j)
            itemsFollow |= form.Props[j].Name.compare(QLatin1StringView("Items"), Qt::CaseInsensitive) == 0;
        QList<qint64> values;
        QString fault;
        if (p.Value.Type != TFormValueType::List)
            fault = QStringLiteral("Invalid property value");
        for (const TFormValue& v : p.Value.List) {
            if (v.Type != TFormValueType::Integer) {
                fault = QStringLiteral("Invalid property value");
                break;
            }
            values.append(v.Int);
        }
        if (fault.isEmpty())
            fault = KeyInfoFault(values);
        if (!fault.isEmpty()) {
            const QString message =
                QStringLiteral("Error reading %1.KeyInfo (line %2): %3").arg(path).arg(p.Line).arg(fault);
            bool handled = false;
            if (options.OnError)
                options.OnError(message, handled);
            if (!handled)
                throw EReadError(message);
        } else if (!itemsFollow) {
            pending.push_back({name, values});
        }
        form.Props.erase(form.Props.begin() + std::ptrdiff_t(i));
    }
}

void TakeChildKeyInfo(TFormObject& form, const TTextFormReadOptions& options, std::vector<PendingKeyInfo>& pending)
{
    for (TFormObject& child : form.Children) {
        const TRegisteredClass* cls = FindClass(child.ClassName);
        // Only a named map can be found again once the reader has made it.
        if (cls && IsKeyMappingClass(cls->metaObject) && !child.Name.isEmpty())
            TakeKeyInfo(child, child.Name, child.Name, options, pending);
        TakeChildKeyInfo(child, options, pending);
    }
}

}  // namespace

void ReadTextFormWithKeyInfo(QObject* Component, const TFormObject& Form, const TTextFormReadOptions& Options)
{
    TFormObject form = Form;
    std::vector<PendingKeyInfo> pending;
    if (qobject_cast<TSyntKeyMapping*>(Component))
        TakeKeyInfo(form, QString(),
                    !form.Name.isEmpty()                  ? form.Name
                    : !Component->objectName().isEmpty() ? Component->objectName()
                                                          : form.ClassName,
                    Options, pending);
    TakeChildKeyInfo(form, Options, pending);
    ReadTextForm(Component, form, Options);
    QObject* root = Options.Root ? Options.Root : Component;
    for (const PendingKeyInfo& p : pending) {
        QObject* target = p.name.isEmpty() ? Component : FindOwnedComponent(root, p.name);
        if (auto* mapping = qobject_cast<TSyntKeyMapping*>(target))
            mapping->ReadKeyInfo(p.values);
    }
}
