#pragma once
// Marks shown in the gutter beside a text line: an image from a list, colours for the
// line, a hint, a menu and a click handler. Bookmarks are such marks too.
//
// The image list and the menu are referred to, not owned: when either is destroyed the
// reference clears itself. The painter's list of the objects of the line being drawn
// holds them by QPointer, so an object freed while a line paints drops out of it.

#include "editor/EditorUnits.h"
#include "platform/Collection.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Cursors.h"
#include "platform/ImageList.h"
#include "platform/MenuItem.h"

#include <QRect>
#include <functional>

class TCustomGutterObject : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(int Margin READ Margin WRITE SetMargin)
    Q_CLASSINFO("default:Margin", "-1")
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_CLASSINFO("default:ImageIndex", "-1")
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(TImageList* ImageList READ ImageList WRITE SetImageList)
    Q_PROPERTY(bool SelInvertColors READ SelInvertColors WRITE SetSelInvertColors)
    Q_CLASSINFO("default:SelInvertColors", "False")
    Q_PROPERTY(TColor BgColor READ BgColor WRITE SetBgColor)
    Q_CLASSINFO("default:BgColor", "clNone")
    Q_PROPERTY(TColor ForeColor READ ForeColor WRITE SetForeColor)
    Q_CLASSINFO("default:ForeColor", "clNone")
    Q_PROPERTY(int Band READ Band WRITE SetBand)
    Q_CLASSINFO("default:Band", "-1")
    Q_PROPERTY(TMenuItem* PopupMenu READ PopupMenu WRITE SetPopupMenu)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_CLASSINFO("default:Tag", "0")
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(qint16 Cursor READ Cursor WRITE SetCursor)
    Q_CLASSINFO("default:Cursor", "0")

public:
    // (Sender, Line, var Show): may change whether the object shows on Line.
    using TOnCheckLine = std::function<void(TCustomGutterObject* Sender, TextLine Line, bool& Show)>;
    // (Sender, Line, Shift): the object was clicked.
    using TOnGutterObjectClick = std::function<void(TCustomGutterObject* Sender, TextLine Line, Qt::KeyboardModifiers Shift)>;

    TCustomGutterObject();
    // Leaves the editor's list of the objects of the line being painted.
    ~TCustomGutterObject() override;
    // An object outside any collection, owned by whoever made it.
    static std::unique_ptr<TCustomGutterObject> CreateObj(TextLine ALine, int AImageIndex);

    // Horizontal offset of the image in its band; -1 the default place.
    int Margin() const { return FMargin; }
    void SetMargin(int Value);
    // The text line it belongs to; -1 none.
    TextLine Line() const { return FLine; }
    void SetLine(TextLine Value);
    // The image in ImageList (or the gutter's images); -1 none.
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    const QString& Hint() const { return FHint; }
    void SetHint(const QString& Value);
    TImageList* ImageList() const { return FImageList.Get(); }
    void SetImageList(TImageList* Value);
    // The line's colours are inverted as for selected text.
    bool SelInvertColors() const { return FSelInvertColors; }
    void SetSelInvertColors(bool Value);
    // Colours of the object's text line; clNone leaves them.
    TColor BgColor() const { return FBgColor; }
    void SetBgColor(TColor Value);
    TColor ForeColor() const { return FForeColor; }
    void SetForeColor(TColor Value);
    // The band holding the image; -1 the default one.
    int Band() const { return FBand; }
    void SetBand(int Value);
    // Takes a menu only inside a collection.
    TMenuItem* PopupMenu() const { return FPopupMenu.Get(); }
    void SetPopupMenu(TMenuItem* Value);
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }
    const QString& Name() const { return FName; }
    void SetName(const QString& Value) { FName = Value; }
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    // The word-wrap sub-line the image is centred on: -1 (or past the last) the whole
    // line, -2 every continuation sub-line.
    int SubLine() const { return FSubLine; }
    void SetSubLine(int Value);
    // Where the painter last drew it, for hit tests.
    QRect Bounds() const { return FBounds; }
    void SetBounds(const QRect& Value) { FBounds = Value; }

    TOnCheckLine OnCheckLine;
    TOnGutterObjectClick OnClick;

    // Whether it shows on Line: on its own line, unless OnCheckLine decides otherwise.
    virtual bool CheckLine(TextLine Line);

    // From another gutter object: Line, ImageIndex, Margin, ImageList, Hint, ForeColor,
    // BgColor, SelInvertColors, Name and Cursor; other sources are ignored.
    void Assign(const TPersistent* Source) override;

private:
    template <typename T>
    void Store(T& field, const T& value);

    int FMargin = -1;
    TextLine FLine{-1};
    int FImageIndex = -1;
    QString FHint;
    TComponentRef<TImageList> FImageList;
    bool FSelInvertColors = false;
    TColor FBgColor = clNone;
    TColor FForeColor = clNone;
    int FBand = -1;
    TComponentRef<TMenuItem> FPopupMenu;
    QRect FBounds;
    int FTag = 0;
    QString FName;
    TCursor FCursor = crDefault;
    int FSubLine = -1;
};

// The gutter object as a gutter's collection holds it.
class TGutterObject : public TCustomGutterObject {
    Q_OBJECT
    Q_PROPERTY(int Line READ LineValue WRITE SetLineValue)
    Q_CLASSINFO("default:Line", "-1")
    Q_PROPERTY(int SubLine READ SubLine WRITE SetSubLine)
    Q_CLASSINFO("default:SubLine", "-1")

public:
    TGutterObject() = default;

private:
    int LineValue() const { return Line().Value(); }
    void SetLineValue(int Value) { SetLine(TextLine(Value)); }
};

// The gutter objects of a gutter. A change of one is painted with the editor's next
// repaint; nothing is repainted for it at once.
class TGutterObjects : public TCollection {
    Q_OBJECT

public:
    explicit TGutterObjects(QObject* Gutter = nullptr);

    TGutterObject* Items(int Index) const { return static_cast<TGutterObject*>(TCollection::Items(Index)); }
    // Copies Value into the object at Index.
    void SetItems(int Index, const TGutterObject* Value) { Items(Index)->Assign(Value); }
    TGutterObject* Add() { return static_cast<TGutterObject*>(TCollection::Add()); }

protected:
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override;
};

// An object leaving a collection of the gutter (or of the editor itself, as bookmarks do)
// leaves the editor's list of the objects of the line being painted.
void LeavePaintedLine(const TCollectionItem* Object, const TCollection* Collection);
