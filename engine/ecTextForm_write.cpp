/*
 * Turns a component and its child components into an indented text form, returned as bytes.
 * WriteTextForm starts a Writer at level 0, which writes an object's header, its properties and
 * then its children by recursion, and closes with "end". Everything is appended to one string, so
 * the order of calls is the order of the text. String values go through TextFormString, which
 * quotes, escapes and splits them.
 */
#include "engine/ecTextForm.h"

#include "platform/Collection.h"
#include "platform/Component.h"
#include "platform/Reflection.h"

#include <QMetaObject>

namespace {

QString Indent(int level) { return QString(level * 2, u' '); }

// The quote is left out because quoted text has no escape for it; it goes out as a character code,
// so it's becomes 'it'#39's'.
bool IsPlainChar(QChar c) { return c.unicode() >= 32 && c.unicode() <= 127 && c != u'\''; }

// Published properties in stream order. A class may name properties that go after all
// the others (positions kept for a designer: "Left", "Top") in Q_CLASSINFO("streamLast").
std::vector<const TPropInfo*> StreamOrder(const QObject* object)
{
    const TClassProps& props = TClassProps::Of(object);
    QStringList last;
    const QMetaObject* mo = object->metaObject();
    const int info = mo->indexOfClassInfo("streamLast");
    if (info >= 0)
        last = QString::fromLatin1(mo->classInfo(info).value()).split(u',', Qt::SkipEmptyParts);
    // Both lists keep the declaration order, so the class info decides which properties go last,
    // not their order among themselves. Names are compared exactly, with no trimming around the
    // commas.
    std::vector<const TPropInfo*> order;
    std::vector<const TPropInfo*> tail;
    for (const TPropInfo& p : props.Properties())
        (last.contains(p.Name()) ? tail : order).push_back(&p);
    order.insert(order.end(), tail.begin(), tail.end());
    return order;
}

class Writer {
public:
    explicit Writer(const QObject* root) : FRoot(root) {}

    void WriteObject(const QObject* obj, int level)
    {
        const QString cls = QString::fromLatin1(obj->metaObject()->className());
        const QString name = obj->objectName();
        NewLine(level);
        FOut += QStringLiteral("object ") + (name.isEmpty() ? cls : name + QStringLiteral(": ") + cls);
        WriteProps(obj, QString(), level + 1);
        for (const QObject* child : GetChildComponents(obj, FRoot))
            WriteObject(child, level + 1);
        NewLine(level);
        FOut += QStringLiteral("end");
    }

    QString Result() const { return FOut + QStringLiteral("\r\n"); }

private:
    // The break goes before a line, not after it. The first line therefore gets none, a closing
    // bracket can follow the last value directly, and Result adds the final break.
    void NewLine(int level)
    {
        if (!FOut.isEmpty())
            FOut += QStringLiteral("\r\n");
        FOut += Indent(level);
    }

    void WriteProps(const QObject* obj, const QString& prefix, int level)
    {
        for (const TPropInfo* prop : StreamOrder(obj)) {
            if (prop->Kind() == TPropKind::Other || !IsStoredProp(obj, *prop))
                continue;
            if (prop->Kind() == TPropKind::Object) {
                // A sub-object gets no block of its own: its properties are written at the same
                // level under a dotted prefix, such as "Font.Size = ", and nested ones lengthen
                // the prefix. A null sub-object leaves no line.
                if (const QObject* sub = GetObjectProp(obj, *prop))
                    WriteProps(sub, prefix + prop->Name() + u'.', level);
                continue;
            }
            if (prop->Kind() == TPropKind::Component) {
                const QObject* target = GetObjectProp(obj, *prop);
                // A component without a name cannot be found again: nothing to write.
                if (target && target->objectName().isEmpty())
                    continue;
            }
            NewLine(level);
            FOut += prefix + prop->Name() + QStringLiteral(" = ");
            WriteValue(obj, *prop, level);
        }
    }

    // Expects the name and " = " to be written already; level is that of the property line, so the
    // lines of a list go one deeper.
    void WriteValue(const QObject* obj, const TPropInfo& prop, int level)
    {
        switch (prop.Kind()) {
        case TPropKind::String: WriteString(GetPropValue(obj, prop).toString(), level); return;
        case TPropKind::Lines: {
            const QStringList lines = GetPropValue(obj, prop).toStringList();
            FOut += u'(';
            for (const QString& line : lines) {
                NewLine(level + 1);
                WriteString(line, level + 1);
            }
            FOut += u')';
            return;
        }
        case TPropKind::Binary: {
            const QByteArray bytes = GetPropValue(obj, prop).toByteArray();
            FOut += u'{';
            // 32 bytes make 64 hex digits a line: 40 bytes give one line of 64 digits and one of
            // 16, and empty data gives "{}".
            for (qsizetype i = 0; i < bytes.size(); i += 32) {
                NewLine(level + 1);
                FOut += QString::fromLatin1(bytes.mid(i, 32).toHex().toUpper());
            }
            FOut += u'}';
            return;
        }
        case TPropKind::Collection: {
            // Null and an object that is not a TCollection both end up null here and are written
            // as "<>".
            const auto* coll = qobject_cast<const TCollection*>(GetObjectProp(obj, prop));
            FOut += u'<';
            if (coll) {
                for (const TCollectionItem* item : coll->ItemList()) {
                    NewLine(level + 1);
                    FOut += QStringLiteral("item");
                    WriteProps(item, QString(), level + 2);
                    NewLine(level + 1);
                    FOut += QStringLiteral("end");
                }
            }
            FOut += u'>';
            return;
        }
        case TPropKind::Component: {
            const QObject* target = GetObjectProp(obj, prop);
            FOut += target ? target->objectName() : QStringLiteral("nil");
            return;
        }
        default: FOut += GetPropText(obj, prop); return;
        }
    }

    void WriteString(const QString& s, int level) { FOut += TextFormString(s, level); }

    const QObject* FRoot;
    QString FOut;
};

}  // namespace

QString TextFormString(const QString& s, int level)
{
    if (s.isEmpty())
        return QStringLiteral("''");
    QString out;
    const qsizetype length = s.size();
    // A string too long for one line starts on a fresh line, one level deeper, so that its pieces
    // align.
    if (length > TextFormLineLength) {
        ++level;
        out += QStringLiteral("\r\n") + Indent(level);
    }
    qsizetype i = 0;
    qsizetype lineStart = 0;  // where the characters on the current line begin
    while (i < length) {
        bool lineBreak = false;
        if (IsPlainChar(s[i])) {
            const qsizetype j = i;
            // The first character is taken before the limit is tested. After a run of codes that
            // already fills the line, this still moves on by one character and then breaks.
            do
                ++i;
            while (i < length && IsPlainChar(s[i]) && i - lineStart < TextFormLineLength);
            // The limit counts characters of the source string, not columns: a code such as #233
            // counts as one, and quotes count as none.
            lineBreak = i - lineStart >= TextFormLineLength;
            out += u'\'';
            out += QStringView(s).mid(j, i - j);
            out += u'\'';
        } else {
            // Codes alone never end a line: a run of them stays together.
            out += u'#' + QString::number(s[i].unicode());
            ++i;
        }
        // No " +" after the last piece, since it promises another one.
        if (lineBreak && i < length) {
            out += QStringLiteral(" +\r\n") + Indent(level);
            lineStart = i;
        }
    }
    return out;
}

QByteArray WriteTextForm(const QObject* component, const QObject* root)
{
    Writer writer(root);
    writer.WriteObject(component, 0);
    const QString text = writer.Result();
    // Values are ASCII by construction; only a name can take the file to UTF-8.
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
    if (ascii)
        return text.toLatin1();
    // The byte order mark tells a reader that these bytes are UTF-8; pure ASCII text goes without
    // it.
    return QByteArray("\xEF\xBB\xBF", 3) + text.toUtf8();
}
