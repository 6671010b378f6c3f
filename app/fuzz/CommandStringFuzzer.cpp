// A command string read into its parts and an inserted text's markers replaced, nothing run.
// Whatever the text: reading ends, the parts are pieces of the text, the kind agrees with
// the command's first character, and no marker of the replaced set survives replacement.

#include "app/menus/CommandString.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const CommandString parsed = ParseCommandString(text);
    const QString trimmed = text.trimmed();
    if (!trimmed.endsWith(parsed.command) || parsed.command.size() > trimmed.size())
        std::abort();
    if (parsed.definitionFile.contains(u']') || parsed.scriptFile.contains(u']'))
        std::abort();
    const CommandAction action = ClassifyCommand(parsed.command);
    if (parsed.command.isEmpty() != (action.kind == CommandKind::Nothing))
        std::abort();
    if (parsed.command.startsWith(u'!') && action.kind != CommandKind::Component)
        std::abort();
    for (const QString& piece : SplitCommand(parsed.command))
        if (piece.contains(u':'))
            std::abort();
    const QString inserted = ReplaceInsertMarkers(action.argument, QStringLiteral("\n"));
    // An apostrophe comes only from "#cc#"; the colon marker never stays.
    if (inserted.contains(QChar(0x02D9)) || (inserted.contains(u'\'') && !action.argument.contains(QLatin1String("#cc#"), Qt::CaseInsensitive)))
        std::abort();
    (void)WrapSnippet(parsed.command);
    (void)ScriptCandidates(parsed.definitionFile, parsed.scriptFile, QStringLiteral("/opt/taldrix/"));
    return 0;
}
