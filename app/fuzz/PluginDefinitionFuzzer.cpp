// A definition file's text read into menus and toolbars, without widgets. Whatever the text,
// reading ends, stays within the depth limit and keeps the command rules: a ":" of an
// inserted text never reaches a command, and every toolbar command carries "^^".

#include "app/menus/PluginDefinition.h"
#include "platform/Exception.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

int depthOf(const QList<MenuEntryDefinition>& entries)
{
    int deepest = 0;
    for (const MenuEntryDefinition& entry : entries) {
        if (entry.command.contains(QStringLiteral("]insert:")) &&
            entry.command.mid(entry.command.indexOf(QStringLiteral("]insert:")) + 8).contains(u':'))
            std::abort();
        deepest = std::max(deepest, 1 + depthOf(entry.children));
    }
    return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    DefinitionEnvironment environment;
    environment.expandOpen = [](const QString& open) { return open; };
    environment.exists = [](const QString& path) { return path.size() % 2 == 0; };
    PluginDefinition definition;
    try {
        definition = ParsePluginDefinition(text, QStringLiteral("/p/plugin.xml"), environment);
    } catch (const Exception&) {
        return 0;
    }
    if (depthOf(definition.menus) > MaxMenuDepth)
        std::abort();
    for (const ToolbarDefinition& toolbar : definition.toolbars)
        for (const ToolbarItemDefinition& item : toolbar.items) {
            if (!item.command.contains(QStringLiteral("^^")) || item.icon < -1)
                std::abort();
            if (depthOf(item.menu) > MaxMenuDepth)
                std::abort();
        }
    return 0;
}
