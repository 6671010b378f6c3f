/*
 * Turns the stored name of an archive entry into path components or a refusal with its reason, and
 * separately builds a printable form of the name for messages. Both routes look at the raw bytes
 * as well as the decoded text, because some control characters show in only one of them. Nothing
 * here touches the disk or keeps state between calls.
 */
#include "workspace/TemplateArchiveNames.h"

#include <algorithm>

namespace {

bool IsControlByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

QString Escaped(unsigned code)
{
    // Padded to two digits: code 10 gives \x0A, code 127 gives \x7F.
    return QStringLiteral("\\x") + QString::number(code, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

bool HasControl(const QByteArray& raw, const QString& decoded)
{
    if (std::any_of(raw.begin(), raw.end(), IsControlByte))
        return true;
    // C1 controls exist only once decoded, in UTF-8 names.
    return std::any_of(decoded.begin(), decoded.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

ArchiveEntryPath Refused(const QString& reason)
{
    ArchiveEntryPath path;
    path.refusal = reason;
    return path;
}

}  // namespace

ArchiveEntryPath NormaliseArchiveName(const QByteArray& raw, const QString& decoded)
{
    if (HasControl(raw, decoded))
        return Refused(QStringLiteral("nazwa zawiera znak sterujący"));
    QString name = decoded;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.startsWith(QLatin1Char('/')))
        return Refused(QStringLiteral("nazwa jest ścieżką bezwzględną"));
    // A drive name has no leading slash, so it needs its own test: "C:x" is refused, "1:x" is not.
    if (name.size() >= 2 && name[1] == QLatin1Char(':') && name[0].unicode() < 0x80 && name[0].isLetter())
        return Refused(QStringLiteral("nazwa zaczyna się od litery dysku"));

    ArchiveEntryPath path;
    path.folder = name.endsWith(QLatin1Char('/'));
    // One trailing separator goes: "a/" is the folder a, while "a//" keeps an empty component and
    // is refused below.
    if (path.folder)
        name.chop(1);
    if (name.isEmpty())
        return Refused(QStringLiteral("nazwa jest pusta"));
    for (const QString& component : name.split(QLatin1Char('/'))) {
        if (component.isEmpty())
            return Refused(QStringLiteral("nazwa zawiera pusty składnik"));
        if (component == QLatin1String(".."))
            return Refused(QStringLiteral("nazwa zawiera składnik „..”"));
        if (component != QLatin1String("."))
            path.components.append(component);
    }
    // "." and "./" end here: with their dots dropped they would name the target folder itself.
    if (path.components.isEmpty())
        return Refused(QStringLiteral("nazwa jest pusta"));
    return path;
}

QString DisplayArchiveName(const QByteArray& raw, const QString& decoded)
{
    QString shown;
    if (std::any_of(raw.begin(), raw.end(), IsControlByte)) {
        // Decoding may already have turned the control bytes into look-alike symbols, so
        // the stored bytes are shown instead.
        QByteArray run;
        for (const char c : raw) {
            if (!IsControlByte(c)) {
                run.append(c);
                continue;
            }
            // The readable bytes gathered so far go out before the escape, decoded as a whole run
            // so that multi-byte characters stay in one piece.
            shown += QString::fromUtf8(run) + Escaped(static_cast<unsigned char>(c));
            run.clear();
        }
        return shown + QString::fromUtf8(run);
    }
    for (const QChar c : decoded) {
        if (c.category() == QChar::Other_Control)
            shown += Escaped(c.unicode());
        else
            shown += c;
    }
    return shown;
}
