#include "editing/commands/ScreenCaptions.h"

#include "editing/commands/CommandItems.h"

namespace {

struct Caption {
    int command;
    const char* table;
    const char* polish;
};

// The standard actions, which the editor's own context menu lists; the mnemonics stay
// unique within that menu.
constexpr Caption kCaptions[] = {
    {301, "&Copy", "&Kopiuj"},
    {302, "Cu&t", "Wy&tnij"},
    {303, "&Paste", "Wk&lej"},
    {304, "&Undo", "&Cofnij"},
    {305, "&Redo", "&Ponów"},
    {306, "Select &All", "Zaznacz &wszystko"},
    {307, "&Delete", "&Usuń"},
    {308, "Copy As RTF", "Kopiuj jako RTF"},
};

}  // namespace

QString ScreenCaption(const TecCommandItem& item)
{
    const QString caption = item.Caption();
    for (const Caption& c : kCaptions)
        if (c.command == item.Command() && caption == QLatin1String(c.table))
            return QString::fromUtf8(c.polish);
    return caption;
}
