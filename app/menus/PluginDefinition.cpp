/*
 * Turns the XML tree of a definition file into nested plain structures of menus and toolbars.
 * ParsePluginDefinition parses the text and hands the root to ReadPluginDefinition, which lets one
 * Reader walk the menus and then the toolbars; a toolbar's items lead back into the menu walk for
 * their drop-downs. Both walks build command strings through DefinitionCommand. Menus cut off for
 * depth are noted in the result's problems, which the Reader fills through a reference.
 */
#include "app/menus/PluginDefinition.h"

#include "storage/LumFMXMLReader.h"

namespace {

QString attr(const IXMLNode* node, const char* name) { return TXMLBuffers::GetAttr(node, QString::fromLatin1(name), QString()); }

// A missing attribute, text that is no number and a value too large for int all fail toInt and
// give def. A negative number passes, which is why icons go through iconIndex.
int number(const IXMLNode* node, const char* name, int def)
{
    bool ok = false;
    const int value = attr(node, name).toInt(&ok);
    return ok ? value : def;
}

int iconIndex(const IXMLNode* node)
{
    const int value = number(node, "icon", -1);
    return value >= 0 ? value : -1;
}

// Holds references, so the file name, the environment and the problem list must outlive it; the
// list it gets is the one inside the definition being returned.
class Reader {
public:
    Reader(const QString& fileName, const DefinitionEnvironment& env, QStringList& problems)
        : FFileName(fileName), FEnv(env), FProblems(problems)
    {
    }

    // Reads first and the nodes after it, recursing into child menus; depth is 0 for the top
    // level. With MaxMenuDepth 16 the last level read is depth 15: an entry there with a child
    // menu keeps hasChildren, gets no children and adds a problem line.
    QList<MenuEntryDefinition> Menus(const IXMLNode* first, int depth)
    {
        QList<MenuEntryDefinition> entries;
        for (const IXMLNode* node = first; node; node = node->Next()) {
            // Expanded before the existence test, which needs the real target. Without an
            // expandOpen function the text stays as written; without an exists function an
            // "ifexists" target counts as missing, and the entry goes with its whole submenu.
            QString open = attr(node, "open");
            if (!open.isEmpty() && FEnv.expandOpen)
                open = FEnv.expandOpen(open);
            const QString visibled = attr(node, "visibled");
            // A link to a file the installation does not have is not offered at all.
            if (!open.isEmpty() && visibled.compare(QLatin1String("ifexists"), Qt::CaseInsensitive) == 0 &&
                !(FEnv.exists && FEnv.exists(open)))
                continue;
            MenuEntryDefinition entry;
            entry.caption = attr(node, "caption");
            entry.icon = iconIndex(node);
            entry.shortCut = TextToShortCut(attr(node, "shortcut"));
            entry.command = DefinitionCommand(FFileName, attr(node, "src"), attr(node, "function"), attr(node, "code"),
                                              attr(node, "insert"), open);
            entry.position = number(node, "position", -1);
            entry.visibled = visibled;
            entry.enabled = attr(node, "enabled");
            entry.owner = attr(node, "owner");
            if (const IXMLNode* child = node->FindNode(QStringLiteral("menu"))) {
                entry.hasChildren = true;
                if (depth + 1 < MaxMenuDepth)
                    entry.children = Menus(child, depth + 1);
                else
                    FProblems << QStringLiteral("menus nested deeper than %1 levels under \"%2\" left out")
                                     .arg(MaxMenuDepth)
                                     .arg(entry.caption);
            }
            entries << entry;
        }
        return entries;
    }

    QList<ToolbarDefinition> Toolbars(const IXMLNode* first)
    {
        QList<ToolbarDefinition> toolbars;
        for (const IXMLNode* node = first; node; node = node->Next()) {
            ToolbarDefinition toolbar;
            // The fallback is repeated here because the result of GetAttr overwrites the owner the
            // struct starts with.
            toolbar.owner = TXMLBuffers::GetAttr(node, QStringLiteral("owner"), QStringLiteral("toolBarHome"));
            toolbar.caption = attr(node, "caption");
            toolbar.visibled = attr(node, "visibled");
            toolbar.enabled = attr(node, "enabled");
            toolbar.texImages = attr(node, "imagelist").compare(QLatin1String("imagelisttex"), Qt::CaseInsensitive) == 0;
            if (const IXMLNode* item = node->FindNode(QStringLiteral("item")))
                toolbar.items = Items(item);
            toolbars << toolbar;
        }
        return toolbars;
    }

private:
    QList<ToolbarItemDefinition> Items(const IXMLNode* first)
    {
        QList<ToolbarItemDefinition> items;
        for (const IXMLNode* node = first; node; node = node->Next()) {
            ToolbarItemDefinition item;
            item.caption = attr(node, "caption");
            item.icon = iconIndex(node);
            item.shortCut = TextToShortCut(attr(node, "shortcut"));
            // A button's target is taken as written: buttons are not hidden for a missing file.
            item.command = DefinitionCommand(FFileName, attr(node, "src"), attr(node, "function"), attr(node, "code"),
                                             attr(node, "insert"), attr(node, "open")) +
                           QStringLiteral("^^") + item.caption;
            item.position = number(node, "position", -1);
            item.visibled = attr(node, "visibled");
            item.enabled = attr(node, "enabled");
            if (const IXMLNode* child = node->FindNode(QStringLiteral("menu"))) {
                item.hasMenu = true;
                // Starts at depth 1: the button itself counts as a level, so its menu may hold 15
                // levels, depths 1 to 15.
                item.menu = Menus(child, 1);
            }
            items << item;
        }
        return items;
    }

    const QString& FFileName;
    const DefinitionEnvironment& FEnv;
    QStringList& FProblems;
};

}  // namespace

QString DefinitionCommand(const QString& FileName, const QString& Src, const QString& Function, const QString& Code,
                          const QString& Insert, const QString& Open)
{
    QString body;
    if (!Function.isEmpty())
        body = u'%' + Function;
    else if (!Code.isEmpty())
        body = Code;
    else if (!Insert.isEmpty())
        body = QStringLiteral("insert:") + QString(Insert).replace(u':', QChar(0x02D9));
    else if (!Open.isEmpty())
        body = QStringLiteral("open:") + Open;
    else
        return {};
    // An empty Src still leaves its "[]", so the parts keep their places: file "p.xml", no Src and
    // insert "a:b" give "[p.xml][]insert:a˙b".
    return u'[' + FileName + QStringLiteral("][") + Src + u']' + body;
}

PluginDefinition ReadPluginDefinition(const IXMLNode* Root, const QString& FileName, const DefinitionEnvironment& Env)
{
    PluginDefinition definition;
    definition.fileName = FileName;
    if (!Root)
        return definition;
    Reader reader(FileName, Env, definition.problems);
    if (const IXMLNode* menu = Root->FindNode(QStringLiteral("menu")))
        definition.menus = reader.Menus(menu, 0);
    if (const IXMLNode* toolbar = Root->FindNode(QStringLiteral("toolbar")))
        definition.toolbars = reader.Toolbars(toolbar);
    return definition;
}

PluginDefinition ParsePluginDefinition(const QString& Text, const QString& FileName, const DefinitionEnvironment& Env)
{
    // The document has to stay alive until the reader has copied what it needs, since
    // DocumentElement hands out a plain pointer into it.
    const std::unique_ptr<TXMLDocument> document = TXMLBuffers::ParseXMLCode(Text);
    return ReadPluginDefinition(document->DocumentElement(), FileName, Env);
}
