#pragma once
// The buttons drawn inside the border of a single-line edit (editor/ecEdits.h): their
// settings as collection items, so forms and streams keep them like any other property,
// and the collection that tells its edit about every change.

#include "platform/Collection.h"
#include "platform/Component.h"
#include "platform/Cursors.h"
#include "platform/ImageList.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <functional>
#include <memory>

class TButtonProps;
class TButtonPropsCollection;
class TCustomBtnSyntaxEdit;

namespace ecEditsTypes {
Q_NAMESPACE

// What a button shows.
enum TButtonGlyphKind {
    bgDefault,
    bgScrollDown,
    bgScrollUp,
    bgEllipsis,
    bgRadioButton,
    bgCheckBox,
    bgCustomImages,
    bgStaticImage
};
Q_ENUM_NS(TButtonGlyphKind)

// Which edge of the edit a button stands at.
enum TButtonLayout { blRight, blLeft };
Q_ENUM_NS(TButtonLayout)

// Whether a button is drawn by the desktop style or as a plain frame.
enum TThemeUsing { tuDefault, tuDoNotUse, tuAlwaysUse };
Q_ENUM_NS(TThemeUsing)

// The kind of value a spin edit holds.
enum TEditValueType { vtInteger, vtHex, vtBinary, vtFloat, vtTime, vtDate, vtDateTime };
Q_ENUM_NS(TEditValueType)

}  // namespace ecEditsTypes

using ecEditsTypes::TButtonGlyphKind;
using ecEditsTypes::TButtonLayout;
using ecEditsTypes::TEditValueType;
using ecEditsTypes::TThemeUsing;
using enum ecEditsTypes::TButtonGlyphKind;
using enum ecEditsTypes::TButtonLayout;
using enum ecEditsTypes::TEditValueType;
using enum ecEditsTypes::TThemeUsing;

// Button events; Sender is the button.
using TButtonNotifyEvent = std::function<void(TButtonProps* Sender)>;
// Drawn last over a button: its client rectangle and its state.
using TPaintButtonEvent = std::function<void(TButtonProps* Sender, QRect R, bool Pushed, bool Hot)>;

class TButtonProps : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_CLASSINFO("default:Visible", "True")
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_CLASSINFO("default:Width", "19")
    Q_PROPERTY(ecEditsTypes::TButtonGlyphKind GlyphKind READ GlyphKind WRITE SetGlyphKind)
    Q_CLASSINFO("default:GlyphKind", "bgDefault")
    Q_PROPERTY(ecEditsTypes::TButtonLayout Layout READ Layout WRITE SetLayout)
    Q_CLASSINFO("default:Layout", "blRight")
    Q_PROPERTY(TImageList* GlyphImages READ GlyphImages WRITE SetGlyphImages)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
    Q_CLASSINFO("default:Flat", "False")
    Q_PROPERTY(int TrackTime READ TrackTime WRITE SetTrackTime)
    Q_CLASSINFO("default:TrackTime", "0")
    Q_PROPERTY(bool UpDown READ UpDown WRITE SetUpDown)
    Q_CLASSINFO("default:UpDown", "False")
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_CLASSINFO("default:Checked", "False")
    Q_PROPERTY(int ImageCount READ ImageCount WRITE SetImageCount)
    Q_CLASSINFO("default:ImageCount", "1")
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_CLASSINFO("default:ImageIndex", "-1")
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_CLASSINFO("default:Enabled", "True")
    Q_PROPERTY(qint16 Cursor READ Cursor WRITE SetCursor)
    Q_CLASSINFO("default:Cursor", "0")
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(int TrackDelay READ TrackDelay WRITE SetTrackDelay)
    Q_CLASSINFO("default:TrackDelay", "500")
    Q_PROPERTY(bool AutoCheck READ AutoCheck WRITE SetAutoCheck)
    Q_CLASSINFO("default:AutoCheck", "False")
    Q_PROPERTY(ecEditsTypes::TThemeUsing ThemeUsing READ ThemeUsing WRITE SetThemeUsing)
    Q_CLASSINFO("default:ThemeUsing", "tuDefault")
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    Q_INVOKABLE TButtonProps();
    ~TButtonProps() override;

    void Assign(const TPersistent* Source) override;

    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    // Assigning copies the picture; the cells of the strip are cut again.
    QImage Glyph() const { return FGlyph; }
    void SetGlyph(const QImage& Value);
    TButtonGlyphKind GlyphKind() const { return FGlyphKind; }
    void SetGlyphKind(TButtonGlyphKind Value);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);
    // Not owned; a list is taken only when the collection belongs to a component, which is
    // then told when the list goes and clears it.
    TImageList* GlyphImages() const { return FGlyphImages.Get(); }
    void SetGlyphImages(TImageList* Value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    // Milliseconds between repeats while the button is held; 0 repeats nothing.
    int TrackTime() const { return FTrackTime; }
    void SetTrackTime(int Value);
    // This button and the next share one column, this one on top.
    bool UpDown() const { return FUpDown; }
    void SetUpDown(bool Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    // Cells of the glyph strip; values below 1 become 1.
    int ImageCount() const { return FImageCount; }
    void SetImageCount(int Value);
    // The first image in GlyphImages; -1 uses the cells of Glyph.
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value) { FCursor = Value; }
    QString Hint() const { return FHint; }
    void SetHint(const QString& Value) { FHint = Value; }
    // Milliseconds before the first repeat.
    int TrackDelay() const { return FTrackDelay; }
    void SetTrackDelay(int Value) { FTrackDelay = Value; }
    bool AutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool Value) { FAutoCheck = Value; }
    TThemeUsing ThemeUsing() const { return FThemeUsing; }
    void SetThemeUsing(TThemeUsing Value);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);

    // The cells cut from Glyph (owned); empty without a glyph.
    TImageList* IntGlyphs() const { return FIntGlyphs.get(); }
    // The button's client rectangle, set by the edit's layout (empty while invisible).
    QRect Bounds() const { return FBounds; }
    void SetBounds(const QRect& Value) { FBounds = Value; }

    // The edit the collection belongs to; none for a free collection.
    TCustomBtnSyntaxEdit* Edit() const;

    TButtonNotifyEvent OnClick;
    // Repeated while the button is held (TrackTime).
    TButtonNotifyEvent OnTrack;
    TButtonNotifyEvent OnDblClick;
    TButtonNotifyEvent OnMouseDown;
    TPaintButtonEvent OnPaint;

private:
    void GlyphChanged();
    // Reports a changed setting to the collection (and so to the edit).
    void PropChanged() { Changed(false); }

    bool FVisible = true;
    int FWidth = 19;
    QImage FGlyph;
    TButtonGlyphKind FGlyphKind = bgDefault;
    TButtonLayout FLayout = blRight;
    TComponentRef<TImageList> FGlyphImages;
    bool FFlat = false;
    int FTrackTime = 0;
    bool FUpDown = false;
    bool FChecked = false;
    int FImageCount = 1;
    int FImageIndex = -1;
    bool FEnabled = true;
    TCursor FCursor = crDefault;
    QString FHint;
    int FTrackDelay = 500;
    bool FAutoCheck = false;
    TThemeUsing FThemeUsing = tuDefault;
    QString FCaption;
    std::unique_ptr<TImageList> FIntGlyphs;
    QRect FBounds;
};

class TButtonPropsCollection : public TCollection {
    Q_OBJECT

public:
    // Owner: the edit whose ButtonChanged hears every change (none for a free collection).
    explicit TButtonPropsCollection(QObject* Owner = nullptr);

    TButtonProps* Add() { return static_cast<TButtonProps*>(TCollection::Add()); }
    TButtonProps* Buttons(int Index) const { return static_cast<TButtonProps*>(Items(Index)); }
    // Setting an element copies the given button into it.
    void SetButtons(int Index, const TButtonProps* Value) { Buttons(Index)->Assign(Value); }

protected:
    // Calls the edit's ButtonChanged with the item's index, -1 for the whole collection.
    void Update(TCollectionItem* Item) override;
};
