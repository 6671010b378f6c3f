/*
 * Fills "%%...%%" placeholders in command texts, in one form for each use: reading, arguments,
 * addresses and shell scripts. Each expansion first builds a MacroTable from the caller's values.
 * ExpandOnce then walks the template and leaves to a callback how a value is written: raw, with a
 * leading "./", percent-encoded or as a variable reference. The display expansion and the script
 * value test instead replace one placeholder after another over the whole text, so inserted values
 * can be expanded again there.
 */
#include "document/run/PathMacros.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

enum class MacroGroup { Always, Search, File };

struct Macro {
    const char* name;
    MacroGroup group;
    bool fileNamePart;  // a value that could be read as an option when it leads an argument
};

// The order of the table is the order of the replacements for reading.
constexpr Macro kMacros[] = {
    {"%%SELF_PATH%%", MacroGroup::Always, false},
    {"%%DB_PATH%%", MacroGroup::Always, false},
    {"%%COMPILER%%", MacroGroup::Always, false},
    {"%%DOCUMENT%%", MacroGroup::Always, false},
    {"%%COMPILER_PATH%%", MacroGroup::Always, false},
    {"%%SEARCH%%", MacroGroup::Search, false},
    {"%%FILE%%", MacroGroup::File, true},
    {"%%FILE_NAME%%", MacroGroup::File, true},
    {"%%FILE_SNAME%%", MacroGroup::File, true},
    {"%%FILE_PATH%%", MacroGroup::File, true},
    {"%%FILE_EXT%%", MacroGroup::File, true},
    {"%%FILE_ENAME%%", MacroGroup::File, true},
    {"%%EFILE%%", MacroGroup::File, true},
};
// Sizes MacroTable::values, whose fixed indices follow the order of kMacros; a new or moved entry
// needs the same change in the MacroTable constructor.
constexpr int kMacroCount = int(std::size(kMacros));

const QString kKeep = QStringLiteral("@");

// Expects a bare name, since a dot in a folder would be cut at too. Only the last extension goes:
// "a.tar.gz" gives "a.tar", and ".profile" gives an empty text.
QString WithoutExtension(const QString& name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

// The values of the table for V, computed once before any replacement; a null QString
// marks a placeholder that stays in place.
struct MacroTable {
    QString values[kMacroCount];

    explicit MacroTable(const PathMacroValues& V)
    {
        values[0] = V.programFolder;
        values[1] = V.dataFolder;
        values[2] = V.compiler;
        values[3] = V.document;
        values[4] = MacroFolderPart(V.compiler);
        // A null value would leave its placeholder in place, so an unset one becomes empty but not
        // null and its placeholder disappears.
        for (int m = 0; m < 5; ++m)
            if (values[m].isNull())
                values[m] = QLatin1String("");
        if (V.search != kKeep)
            values[5] = V.search.isNull() ? QLatin1String("") : V.search;
        // With "/w/a.tar.gz" the name is "a.tar.gz", the folder "/w/", the extension ".gz" and the
        // last two values "a.tar". With "@" all seven stay null.
        if (V.fileName != kKeep) {
            const QString file = V.fileName.isNull() ? QLatin1String("") : V.fileName;
            const QString name = MacroNamePart(file);
            values[6] = file;
            values[7] = file;
            values[8] = name;
            values[9] = MacroFolderPart(file);
            values[10] = MacroExtension(file);
            values[11] = WithoutExtension(name);
            values[12] = WithoutExtension(name);
        }
    }
};

// Every placeholder replaced once, scanning left to right; inserted text is not scanned.
template <typename Insert>
QString ExpandOnce(const QString& S, const MacroTable& table, Insert&& insert)
{
    QString out;
    out.reserve(S.size());
    int i = 0;
    while (i < S.size()) {
        bool matched = false;
        if (S.at(i) == QLatin1Char('%') && i + 1 < S.size() && S.at(i + 1) == QLatin1Char('%')) {
            // The closing "%%" is part of each name, so "%%FILE%%" cannot match the start of
            // "%%FILE_NAME%%" and the table's order does not matter here.
            for (int m = 0; m < kMacroCount; ++m) {
                const QLatin1String name(kMacros[m].name);
                if (table.values[m].isNull() || !QStringView(S).mid(i).startsWith(name))
                    continue;
                // The last argument tells the callback that the placeholder opens the text, which
                // ExpandArgs needs for its "./" rule.
                insert(out, m, table.values[m], i == 0);
                i += name.size();
                matched = true;
                break;
            }
        }
        // Moves on by one character only, so in "%%%FILE%%" the first "%" is copied and the
        // placeholder is found at the next position.
        if (!matched)
            out += S.at(i++);
    }
    return out;
}

bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

// The template's arguments before any expansion: blanks separate, a double quote or two
// apostrophes open and close a quoted part, and the quote marks themselves are dropped.
QStringList SplitTemplate(const QString& T)
{
    QStringList args;
    QString current;
    // Tells an empty quoted argument from no argument at all: a "" b gives three arguments, while
    // a run of blanks adds none.
    bool started = false;
    bool quoted = false;
    for (int i = 0; i < T.size(); ++i) {
        const QChar c = T.at(i);
        if (c == QLatin1Char('"') || (c == QLatin1Char('\'') && i + 1 < T.size() && T.at(i + 1) == QLatin1Char('\''))) {
            if (c == QLatin1Char('\''))
                ++i;
            // Both kinds of mark flip the same flag, so either closes what the other opened. A
            // single apostrophe is ordinary text, and a part left open runs to the end of the
            // template.
            quoted = !quoted;
            started = true;
        } else if (!quoted && IsBlank(c)) {
            if (started)
                args << current;
            current.clear();
            started = false;
        } else {
            current += c;
            started = true;
        }
    }
    if (started)
        args << current;
    return args;
}

}  // namespace

QString MacroFolderPart(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString(QLatin1String("")) : path.left(slash + 1);
}

QString MacroNamePart(const QString& path)
{
    // Without a slash lastIndexOf gives -1, so the text is taken from 0, the whole of it.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString MacroExtension(const QString& path)
{
    const QString name = MacroNamePart(path);
    // Searched in the name alone, so a dot in a folder, as in "/w.d/make", is not taken for an
    // extension.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString(QLatin1String("")) : name.mid(dot);
}

QString ExpandMacrosForDisplay(const QString& S, const PathMacroValues& V)
{
    const MacroTable table(V);
    QString out = S;
    // Goes by table order: a "%%FILE%%" inside the compiler's value is still replaced, but a
    // "%%COMPILER%%" inside the file name stays as text.
    for (int m = 0; m < kMacroCount; ++m)
        if (!table.values[m].isNull())
            out.replace(QLatin1String(kMacros[m].name), table.values[m]);
    out.replace(QLatin1String("''"), QLatin1String("\""));
    return out;
}

QString ExpandMacrosOnce(const QString& S, const PathMacroValues& V)
{
    return ExpandOnce(S, MacroTable(V), [](QString& out, int, const QString& value, bool) { out += value; });
}

QStringList ExpandArgs(const QString& Template, const PathMacroValues& V)
{
    const MacroTable table(V);
    QStringList args = SplitTemplate(Template);
    for (QString& arg : args) {
        arg = ExpandOnce(arg, table, [](QString& out, int m, const QString& value, bool leading) {
            // A file "-x.c" gives "./-x.c" for "%%FILE%%", but "-o%%FILE%%" gives "-o-x.c", since
            // there the value does not lead.
            if (leading && kMacros[m].fileNamePart && value.startsWith(QLatin1Char('-')))
                out += QLatin1String("./");
            out += value;
        });
    }
    return args;
}

QString ExpandUrl(const QString& Template, const PathMacroValues& V)
{
    const MacroTable table(V);
    return ExpandOnce(Template, table, [](QString& out, int, const QString& value, bool) {
        // "a b/c?.html" becomes "a%20b/c%3F.html"; the encoded bytes are plain ASCII, so reading
        // them as Latin-1 loses nothing.
        out += QString::fromLatin1(QUrl::toPercentEncoding(value, "/"));
    });
}

bool ScriptRunsInShell(const QString& Script)
{
    if (!Script.startsWith(QLatin1String("#!")))
        return true;
    const QString line = Script.mid(2, Script.indexOf(QLatin1Char('\n')) - 2);
    // CR counts as a separator, so a script with CR LF line ends yields "bash" and not "bash" with
    // a CR attached.
    const QStringList words = line.split(QRegularExpression(QStringLiteral("[ \t\r]+")), Qt::SkipEmptyParts);
    QString interpreter = words.isEmpty() ? QString() : MacroNamePart(words.front());
    if (interpreter == QLatin1String("env")) {
        // Options and assignments of env are passed over: "#!/usr/bin/env -S A=1 bash -e" gives
        // "bash". If no word is left the name stays empty and the script does not count as a
        // shell's.
        interpreter.clear();
        for (qsizetype w = 1; w < words.size(); ++w)
            if (!words[w].startsWith(QLatin1Char('-')) && !words[w].contains(QLatin1Char('='))) {
                interpreter = MacroNamePart(words[w]);
                break;
            }
    }
    static const QStringList shells{QStringLiteral("sh"), QStringLiteral("bash"), QStringLiteral("dash"),
                                    QStringLiteral("ksh"), QStringLiteral("zsh")};
    return shells.contains(interpreter);
}

QString ExpandMacrosForShell(const QString& S, const PathMacroValues& V, QMap<QString, QString>& Environment)
{
    QString text = ExpandOnce(S, MacroTable(V), [&Environment](QString& out, int m, const QString& value, bool) {
        const QLatin1String name(kMacros[m].name);
        // Strips two percent signs from each end: "%%FILE%%" has 8 characters, so 4 are taken from
        // offset 2.
        const QString variable = QLatin1String("TALDRIX_") + QString::fromLatin1(name.data() + 2, name.size() - 4);
        Environment.insert(variable, value);
        // The braces keep letters that follow the placeholder from joining the variable's name.
        out += QLatin1String("${") + variable + QLatin1Char('}');
    });
    // Only the script's own text is touched; the values already sit in Environment, so two
    // apostrophes in a file name survive.
    text.replace(QLatin1String("''"), QLatin1String("\""));
    return text;
}

QString UnsafeScriptValue(const QString& S, const PathMacroValues& V)
{
    static const QRegularExpression unsafe(QStringLiteral("[\"'\\\\`$\r\n]"));
    const MacroTable table(V);
    QString out = S;
    for (int m = 0; m < kMacroCount; ++m) {
        const QLatin1String name(kMacros[m].name);
        // A value whose placeholder does not occur in the text is not tested, so it cannot cause a
        // refusal.
        if (table.values[m].isNull() || !out.contains(name))
            continue;
        if (table.values[m].contains(unsafe))
            return table.values[m];
        // Replaced on the way, as for display, so a later placeholder brought in by an earlier
        // value is found and its value tested too.
        out.replace(name, table.values[m]);
    }
    return QString();
}
