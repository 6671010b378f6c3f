// Building the window from a definition file: the "form" elements of the requested name,
// their header, script, bottom-bar buttons and components.

#include "scripting/forms/mRekord.h"

#include "engine/ecStringList.h"
#include "platform/AppServices.h"
#include "platform/Component.h"
#include "scripting/ScriptHost.h"
#include "scripting/forms/AnchorLayout.h"
#include "scripting/forms/FormControls.h"
#include "scripting/forms/FormNames.h"
#include "storage/LumFMXMLReader.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <atomic>

namespace {

// One counter for the whole program: generated names never repeat between windows.
std::atomic<int> g_generated{0};

QString Attr(const IXMLNode* node, const QString& name, const QString& def = {})
{
    return TXMLBuffers::GetAttr(node, name, def);
}

int IntAttr(const IXMLNode* node, const QString& name, int def) { return TXMLBuffers::GetAttr(node, name, def); }

// Only the exact word "true" is true.
bool BoolAttr(const IXMLNode* node, const QString& name, bool def)
{
    // The default goes through the same comparison as text, so with a default of true a written
    // "1" or "True" still gives false.
    return Attr(node, name, def ? QStringLiteral("true") : QStringLiteral("false")) == QLatin1String("true");
}

TFormAlign AlignOf(const QString& value)
{
    static const struct {
        const char* name;
        TFormAlign align;
    } aligns[] = {{"top", TFormAlign::Top},
                  {"bottom", TFormAlign::Bottom},
                  {"left", TFormAlign::Left},
                  {"right", TFormAlign::Right},
                  {"client", TFormAlign::Client}};
    // The comparison is exact, so "Top" is not "top" and ends as None, just like "none" or a
    // misspelt word.
    for (const auto& a : aligns)
        if (value == QLatin1String(a.name))
            return a.align;
    return TFormAlign::None;
}

void CenterOnScreen(QWidget* w)
{
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // A window of 600 by 400 on a free area of 1920 by 1040 starting at 0, 0 has its centre
        // moved to 959, 519 and so its corner to 660, 320. Without a primary screen the window
        // stays where it is.
        QRect frame(QPoint(), w->size());
        frame.moveCenter(screen->availableGeometry().center());
        w->move(frame.topLeft());
    }
}

}  // namespace

// The counter grows before use, so the first name is BITM1. A definition may spell out such a name
// itself, so the result still has to pass the check in CreateComponent.
QString TfRekord::NextGeneratedName() { return QStringLiteral("BITM%1").arg(++g_generated); }

bool TfRekord::CreateForm(const QString& XMLFile, const QString& SRCFile, const QString& FormName)
{
    if (!BuildForm(XMLFile, SRCFile, FormName))
        return false;
    // Run only after the whole window is built, so foncreate can reach its components by name.
    // Called directly and not through RunFromEvent, which would report script errors here instead
    // of passing them on.
    WykonajKod(QStringLiteral("foncreate"), false);
    return true;
}

bool TfRekord::BuildForm(const QString& XMLFile, const QString& SRCFile, const QString& FormName)
{
    fXMLFile = XMLFile;
    fSRCFile = SRCFile.isEmpty() ? XMLFile : SRCFile;
    // Kept in lower case because it is compared with the lower-cased name of each form.
    fFormName = FormName.toLower();
    // Reset for each build, so nesting that is too deep is reported once per window built and not
    // once per branch.
    FDepthReported = false;

    // The reader's own errors (a file that cannot be read) go to the caller.
    const std::shared_ptr<TXMLDocument> document = XMLBuffers()->ParseXMLFile(fSRCFile);
    if (!document)
        return false;
    bool built = false;
    if (const IXMLNode* root = document->DocumentElement()) {
        const IXMLNodeList* children = root->ChildNodes();
        for (int i = 0; i < children->Count(); ++i) {
            const IXMLNode* forms = children->Nodes(i);
            if (forms->NodeName() != QLatin1String("forms"))
                continue;
            const IXMLNodeList* list = forms->ChildNodes();
            for (int k = 0; k < list->Count(); ++k) {
                const IXMLNode* form = list->Nodes(k);
                if (form->NodeName() == QLatin1String("form") && Attr(form, QStringLiteral("name")).toLower() == fFormName) {
                    CreateForm_XML_Form(form);
                    built = true;
                    // Leaves only the inner loop: the first matching form of each "forms" element
                    // is applied. With several such elements their forms add up on the same window
                    // in file order, later sizes and captions replacing earlier ones.
                    break;
                }
            }
        }
    }
    if (!built) {
        App().ShowMessageError(QStringLiteral("Nie udało się utworzyć okna. Brak definicji \"%1\" w pliku \"%2\".")
                                   .arg(fFormName, fSRCFile));
        return false;
    }
    // Done last, since each form applied may have changed the size.
    CenterOnScreen(this);
    return true;
}

void TfRekord::CreateForm_XML_Form(const IXMLNode* Node)
{
    // A missing attribute keeps the present size, which is 543 by 342 for a fresh window.
    QSize size(ClampFormSize(IntAttr(Node, QStringLiteral("width"), width())),
               ClampFormSize(IntAttr(Node, QStringLiteral("height"), height())));
    // No larger than the screen: a window's picture is kept whole in memory while it shows.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size);
    setWindowTitle(Attr(Node, QStringLiteral("caption"), windowTitle()));

    Naglowek->SetVisible(BoolAttr(Node, QStringLiteral("title_visible"), true));
    Naglowek->SetCaption(Attr(Node, QStringLiteral("title"), Naglowek->Caption()));
    Naglowek->SetText(Attr(Node, QStringLiteral("description"), Naglowek->Text()));
    // The header may just have been hidden or shown, so the aligned parts are laid out again
    // before any component is placed.
    TAnchorLayout::Of(this)->Realign();

    // A form without a script element leaves ScriptBody alone, so the script of a form applied
    // earlier stays in force.
    if (const IXMLNode* script = Node->FindNode(QStringLiteral("script"))) {
        const QString src = Attr(script, QStringLiteral("src"));
        if (!src.isEmpty()) {
            const QString folder = QFileInfo(fSRCFile).absolutePath();
            // A relative name means a file beside the definition.
            const QString file = QDir::isRelativePath(src) && QFileInfo::exists(QDir(folder).filePath(src))
                                     ? QDir(folder).filePath(src)
                                     : src;
            ScriptHost* host = CurrentScriptHost();
            // A src without a file beside the definition reaches the host as written. Without a
            // host the body becomes empty, and the window then has no event functions.
            ScriptBody = host ? host->LoadScript(file, folder + u'/') : QString();
        } else
            ScriptBody = script->getText();
    }

    int x = 4;
    const IXMLNodeList* children = Node->ChildNodes();
    for (int i = 0; i < children->Count(); ++i) {
        const IXMLNode* button = children->Nodes(i);
        if (button->NodeName() != QLatin1String("button"))
            continue;
        auto* b = new TFormButton(panelBottom);
        // Top and height come from btnOK, so the added buttons line up with the designed ones.
        b->SetBounds(x, btnOK->y(), b->width(), btnOK->height());
        b->SetCaption(Attr(button, QStringLiteral("caption")));
        b->SetVisible(BoolAttr(button, QStringLiteral("visible"), true));
        // Hidden buttons use up their room too. A button 75 wide at 4 puts the next one at 4 + 75
        // + 10 = 89.
        x = ClampFormPosition(qint64(x) + b->width() + 10);
    }

    // Visible() tells whether the header itself was hidden, so it is right even before the window
    // shows. With the header 49 high the first component starts at 59, without it at 10.
    int y = Naglowek->Visible() ? Naglowek->height() + 10 : 10;
    if (const IXMLNode* components = Node->FindNode(QStringLiteral("components"))) {
        const IXMLNodeList* list = components->ChildNodes();
        int height = 0;
        for (int i = 0; i < list->Count(); ++i) {
            // The next default top counts from this default, not from a top the element sets
            // itself: from 59, a component 25 high moves it to 94.
            CreateComponent(this, list->Nodes(i), 10, y, height);
            // An element that builds nothing leaves the last height as it was.
            y = ClampFormPosition(qint64(y) + height + 10);
        }
    }
}

void TfRekord::CreateComponent(QWidget* Container, const IXMLNode* Node, int DefaultLeft, int DefaultTop, int& Height,
                               int Depth)
{
    // Components directly in the form have depth 1, so level 64 is still built and level 65 is
    // not. Each level is a nested call, so this also bounds the stack a definition can use.
    if (Depth > kFormMaxDepth) {
        if (!FDepthReported) {
            FDepthReported = true;
            App().ShowMessageError(
                QStringLiteral("Pominięto komponenty zagnieżdżone głębiej niż %1 poziomy.").arg(kFormMaxDepth));
        }
        return;
    }
    const QString kind = Node->NodeName();
    // A new kind must be added here and in the chain below, whose last branch makes a bevel of
    // whatever reaches it.
    static const QStringList kinds = {"page",     "panel",    "label",     "image",    "button",      "checkbox",
                                      "combobox", "edit",     "scrollbox", "groupbox", "pagecontrol", "bevel"};
    if (!kinds.contains(kind))
        return;  // an unknown kind builds nothing
    QString name = Attr(Node, QStringLiteral("name"));
    if (name.isEmpty())
        name = NextGeneratedName();
    // Checked before anything is created, so a refused element leaves no widget behind and its
    // children are skipped with it. The designed controls are in the table too: "BTNOK" is refused
    // because btnOK exists.
    if (!IsValidComponentName(name) || !FNames->Free(name)) {
        App().ShowMessageError(BadComponentNameMessage(name));
        return;
    }

    if (kind == QLatin1String("page")) {
        // Works because a page control passes itself as the container of its children; in any
        // other container the cast gives null.
        auto* pages = qobject_cast<TFormPageControl*>(Container);
        if (!pages) {
            App().ShowMessageError(QStringLiteral("Obiekt PAGE może być tylko wewnątrz obiektu PAGECONTROL!"));
            return;
        }
        auto* page = new TFormTabSheet(pages);
        page->setObjectName(name);
        // AddName reads the object name, so it must follow setObjectName.
        AddName(page);
        page->SetCaption(Attr(Node, QStringLiteral("caption")));
        page->SetVisible(BoolAttr(Node, QStringLiteral("visible"), true));
        Height = page->height();
        int top = 10;
        int childHeight = 0;
        const IXMLNodeList* children = Node->ChildNodes();
        for (int i = 0; i < children->Count(); ++i) {
            CreateComponent(page, children->Nodes(i), 10, top, childHeight, Depth + 1);
            top = ClampFormPosition(qint64(top) + childHeight + 10);
        }
        page->ChildrenBuilt();
        // Pages skip the common steps below, so position, size, anchors, align and onclick are not
        // read for them.
        return;
    }

    TFormControl* control = nullptr;
    // Cleared for group boxes, page controls and bevels, whose Clicked signal is then not
    // connected to the click functions.
    bool clicks = true;
    if (kind == QLatin1String("panel"))
        control = new TFormPanel(Container);
    else if (kind == QLatin1String("label"))
        control = new TFormLabel(Container);
    else if (kind == QLatin1String("image"))
        control = new TFormImage(Container);
    else if (kind == QLatin1String("button"))
        control = new TFormButton(Container);
    else if (kind == QLatin1String("checkbox"))
        control = new TFormCheckBox(Container);
    else if (kind == QLatin1String("combobox"))
        control = new TFormComboBox(Container);
    else if (kind == QLatin1String("edit"))
        control = new TFormEdit(Container);
    else if (kind == QLatin1String("scrollbox"))
        control = new TFormScrollBox(Container);
    else if (kind == QLatin1String("groupbox")) {
        control = new TFormGroupBox(Container);
        clicks = false;
    } else if (kind == QLatin1String("pagecontrol")) {
        control = new TFormPageControl(Container);
        clicks = false;
    } else {
        control = new TFormBevel(Container);
        clicks = false;
    }

    control->setObjectName(name);
    AddName(control);
    // Left and top fall back to the caller's running position, the size to the one the kind starts
    // with. SetBounds clamps whatever the definition says.
    control->SetBounds(IntAttr(Node, QStringLiteral("left"), DefaultLeft), IntAttr(Node, QStringLiteral("top"), DefaultTop),
                       IntAttr(Node, QStringLiteral("width"), control->width()),
                       IntAttr(Node, QStringLiteral("height"), control->height()));

    if (kind == QLatin1String("panel") || kind == QLatin1String("label") || kind == QLatin1String("button") ||
        kind == QLatin1String("checkbox") || kind == QLatin1String("groupbox"))
        control->SetCaption(Attr(Node, QStringLiteral("caption")));
    else if (kind == QLatin1String("edit"))
        control->SetText(Attr(Node, QStringLiteral("text")));
    else if (auto* image = qobject_cast<TFormImage*>(control)) {
        image->LoadPicture(Attr(Node, QStringLiteral("src")));
        // The picture has to be loaded first: TFormImage keeps no field for autosize, so it can
        // take effect only during this call.
        image->SetDrawing(BoolAttr(Node, QStringLiteral("proportional"), true), BoolAttr(Node, QStringLiteral("stretch"), false),
                          BoolAttr(Node, QStringLiteral("center"), false), BoolAttr(Node, QStringLiteral("autosize"), false));
    } else if (auto* combo = qobject_cast<TFormComboBox*>(control)) {
        combo->SetDropDownList(BoolAttr(Node, QStringLiteral("dropdownlist"), false));
        const QString items = Attr(Node, QStringLiteral("items"));
        // Splitting an empty string would give one blank line, hence the separate case. "a|b"
        // gives two lines, and "a||b" gives three with a blank one between.
        combo->Items()->SetStrings(items.isEmpty() ? QStringList() : items.split(u'|'));
        combo->SetText(Attr(Node, QStringLiteral("text")));
        // Set after the items, which it counts into; without the attribute it is -1, no line
        // chosen.
        combo->SetItemIndex(IntAttr(Node, QStringLiteral("itemindex"), -1));
    } else if (auto* bevel = qobject_cast<TFormBevel*>(control))
        bevel->SetShape(TFormBevel::ShapeOf(Attr(Node, QStringLiteral("shape"), QStringLiteral("box"))));

    control->AnchorLeft = BoolAttr(Node, QStringLiteral("anchor_left"), true);
    control->AnchorTop = BoolAttr(Node, QStringLiteral("anchor_top"), true);
    control->AnchorRight = BoolAttr(Node, QStringLiteral("anchor_right"), false);
    control->AnchorBottom = BoolAttr(Node, QStringLiteral("anchor_bottom"), false);
    control->Align = AlignOf(Attr(Node, QStringLiteral("align"), QStringLiteral("none")));
    TAnchorLayout::Of(Container)->Set(control, {control->AnchorLeft, control->AnchorTop, control->AnchorRight,
                                                control->AnchorBottom, control->Align});
    control->SetVisible(BoolAttr(Node, QStringLiteral("visible"), true));
    if (clicks)
        connect(control, &TFormControl::Clicked, this, [this](TFormControl* sender) { ClickComponent(sender); });

    // Read once bounds, picture and layout are set, because the caller places its next default top
    // by it. A hidden control counts with its height as well.
    Height = control->height();

    // The pair is replaced first, so a Windows line end becomes one space and not two.
    const QString onclick = Attr(Node, QStringLiteral("onclick")).replace(QLatin1String("\r\n"), QLatin1String(" "))
                                .replace(u'\r', u' ')
                                .replace(u'\n', u' ');
    if (!onclick.isEmpty())
        fClickList.push_back({onclick, control});

    if (QWidget* inner = control->Container()) {
        int top = 10;
        // The children get a height of their own, so the value already given to the caller is not
        // overwritten.
        int childHeight = 0;
        const IXMLNodeList* children = Node->ChildNodes();
        for (int i = 0; i < children->Count(); ++i) {
            CreateComponent(inner, children->Nodes(i), 10, top, childHeight, Depth + 1);
            top = ClampFormPosition(qint64(top) + childHeight + 10);
        }
        control->ChildrenBuilt();
    } else if (kind == QLatin1String("pagecontrol")) {
        // Container() is null for a page control, so its children are built here with the control
        // itself as container, which the page branch requires. Pages ignore the default position
        // passed along.
        int top = 10;
        int childHeight = 0;
        const IXMLNodeList* children = Node->ChildNodes();
        for (int i = 0; i < children->Count(); ++i) {
            CreateComponent(control, children->Nodes(i), 10, top, childHeight, Depth + 1);
            top = ClampFormPosition(qint64(top) + childHeight + 10);
        }
    }
}
