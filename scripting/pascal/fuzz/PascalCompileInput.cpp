/*
 * Compiles fuzz text and checks that a reported error names a believable position and agrees with
 * its own message.
 */
#include "scripting/pascal/fuzz/PascalCompileInput.h"

#include "scripting/pascal/PascalInterpreter.h"

#include <QStringList>
#include <cstdlib>

void PascalCompileOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList pieces = text.split(QStringLiteral("\n----\n"));
    PascalInterpreter interp;
    interp.OnGetUnitSource = [&](const QString& name, QString& source, bool& done) {
        bool ok = false;
        // Piece 0 is the main source, so U1 maps to pieces[1]; other names leave `done` untouched.
        const int n = name.startsWith(u'U', Qt::CaseInsensitive) ? name.mid(1).toInt(&ok) : 0;
        if (ok && n >= 1 && n < pieces.size()) {
            source = pieces[n];
            done = true;
        }
    };
    interp.SetSource(pieces[0]);
    try {
        interp.Compile();
    } catch (const PascalCompileError& e) {
        const QString& m = e.Message();
        const qsizetype at = m.indexOf(QLatin1String("on line "));
        const qsizetype colon = m.indexOf(u':');
        bool ok = false;
        // Reads the number between "on line " (8 characters) and the first colon.
        const int line = at >= 0 && colon > at ? m.mid(at + 8, colon - at - 8).trimmed().toInt(&ok) : -1;
        if (!ok || line != e.Line() || e.Line() < 1 || e.Column() < 1)
            std::abort();
        // Each line break takes a character, so n characters make at most n + 1 lines.
        if (e.Line() > text.size() + 1)
            std::abort();
    }
}
