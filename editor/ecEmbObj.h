#pragma once
// A text source that adds rich formatting and embedded objects to the text it shares with
// its editors. Formatting: ranges of text with a style laid over the lexer's highlighting,
// kept in a private style table and saved to a small binary stream. Objects: pictures,
// icons of an image list and live controls anchored before a character; each takes one
// caret column, is measured and drawn by the line layout and follows the text through edits.
//
// Controls are widgets and live in the widget library (editor/ecEmbObjControls.h); the
// core sees them through the virtual hooks of TecCustomEmbeddedObject.

#include "engine/ecLists.h"
#include "engine/ecSyntAnal_clients.h"
#include "engine/ecSyntAnal_styles.h"
#include "engine/ecSyntAnal_textsource.h"

#include <QFlags>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QMimeData;
class TCanvas;
class TImageList;
class TStream;
class TSyntMemoCore;
class TecEmbeddedObjects;

enum TecEmbeddedObjectFlag { efOpaque = 0x1, efSizable = 0x2, efControl = 0x4 };
Q_DECLARE_FLAGS(TecEmbeddedObjectFlags, TecEmbeddedObjectFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TecEmbeddedObjectFlags)

// Pictures larger than this many megabytes are refused when read, so a huge picture on
// the clipboard or in a file cannot exhaust memory.
inline constexpr int EmbeddedPictureAllocationLimitMB = 128;

// Reads a picture from bytes in any format the image plugins know; false (and Image left
// null) for bytes that are no picture, an empty picture or one above the allocation limit.
bool ReadEmbeddedPicture(const QByteArray& Bytes, QImage& Image, const QByteArray& Format = QByteArray());

class TecCustomEmbeddedObject {
public:
    TecCustomEmbeddedObject() = default;
    virtual ~TecCustomEmbeddedObject() = default;
    TecCustomEmbeddedObject(const TecCustomEmbeddedObject&) = delete;
    TecCustomEmbeddedObject& operator=(const TecCustomEmbeddedObject&) = delete;

    int Index() const;  // -1 without owner
    TecEmbeddedObjects* Owner() const { return FOwner; }

    virtual TecEmbeddedObjectFlags GetFlags() const { return FFlags; }
    virtual void SetFlags(TecEmbeddedObjectFlags Value) { FFlags = Value; }
    virtual QString GetHint() const { return FHint; }
    virtual void SetHint(const QString& Value) { FHint = Value; }
    // Setting it directly does not re-sort the owner's list: use ChangePosition.
    virtual int GetPosition() const { return FPosition; }
    virtual void SetPosition(int Value) { FPosition = Value; }
    virtual void SetOwner(TecEmbeddedObjects* Value) { FOwner = Value; }

    // Clipboard formats are MIME types; Data is the clipboard's content.
    virtual bool LoadFromClipboardFormat(const QMimeData& Data, const QString& Format);
    // Objects are never streamed.
    virtual void SaveToStream(TStream&) {}
    virtual void LoadFromStream(TStream&) {}

    // Target: the editor that shows the object (may be none); R its cell.
    virtual void Draw(TSyntMemoCore* Target, TCanvas& Canvas, const QRect& R) = 0;
    // Size in pixels; Canvas none: (0, 0) for every kind that draws.
    virtual QSize GetSize(TSyntMemoCore* Target, TCanvas* Canvas) const = 0;
    virtual void SetSize(TSyntMemoCore*, TCanvas*, QSize) {}

    // --- live controls (efControl): placed by the owner's LayoutControls
    // Moves the control onto the site's text area (or off any when Site is none).
    virtual void AttachToSite(TSyntMemoCore* Site) { Q_UNUSED(Site) }
    // Shows the control at R and refreshes it; hides it.
    virtual void ShowAt(const QRect& R) { Q_UNUSED(R) }
    virtual void HideControl() {}

protected:
    int FPosition = 0;
    QString FHint;
    TecEmbeddedObjectFlags FFlags;
    TecEmbeddedObjects* FOwner = nullptr;
};

// A picture, stretched into its cell; its size follows the canvas's resolution.
class TecEmbeddedImage : public TecCustomEmbeddedObject {
public:
    TecEmbeddedImage();
    static bool SupportsClipboardFormat(const QString& Format);
    bool LoadFromClipboardFormat(const QMimeData& Data, const QString& Format) override;
    void Draw(TSyntMemoCore* Target, TCanvas& Canvas, const QRect& R) override;
    QSize GetSize(TSyntMemoCore* Target, TCanvas* Canvas) const override;
    const QImage& Picture() const { return FPicture; }
    void SetPicture(const QImage& Value) { FPicture = Value; }

private:
    QImage FPicture;
};

// An image of the owner's image list, drawn unstretched.
class TecEmbeddedImageIdx : public TecCustomEmbeddedObject {
public:
    TecEmbeddedImageIdx();
    void Draw(TSyntMemoCore* Target, TCanvas& Canvas, const QRect& R) override;
    QSize GetSize(TSyntMemoCore* Target, TCanvas* Canvas) const override;
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value) { FImageIndex = Value; }

private:
    int FImageIndex = -1;
};

// A kind of object in the paste registry: whether it takes a clipboard format, and how to
// make an empty one.
struct TEmbeddedObjectKind {
    std::function<bool(const QString& Format)> SupportsClipboardFormat;
    std::function<std::unique_ptr<TecCustomEmbeddedObject>()> Create;
};
// The kinds in registry order: pictures, then icons; the control kind adds itself when the
// widget library registers it.
std::vector<TEmbeddedObjectKind>& EmbeddedObjectKinds();

// A formatting range: [StartPos, EndPos) with an index into the owner's style table.
class TFormatRange : public TRange {
public:
    TFormatRange(int AStartPos, int AEndPos, int AStyleIdx) : TRange(AStartPos, AEndPos), FStyleIdx(AStyleIdx) {}
    int StyleIdx() const { return FStyleIdx; }
    std::unique_ptr<TRange> CreateLike(int AStartPos, int AEndPos) const override
    {
        return std::make_unique<TFormatRange>(AStartPos, AEndPos, FStyleIdx);
    }

private:
    friend class TecEmbeddedObjects;
    void SetStart(int Value) { FStartPos = Value; }
    void SetEnd(int Value) { FEndPos = Value; }
    int FStyleIdx;
};

class TecEmbeddedObjects : public TSyntTextSource, public IecExternalFormatter, public IecSyntMemoPlugIn2 {
    Q_OBJECT
    Q_PROPERTY(bool FormatEnabled READ FormatEnabled WRITE SetFormatEnabled)
    Q_CLASSINFO("default:FormatEnabled", "True")

public:
    Q_INVOKABLE explicit TecEmbeddedObjects(QObject* AOwner = nullptr);
    ~TecEmbeddedObjects() override;

    // --- the object list (indexes outside it raise EListError)
    int Count() const { return int(FList.size()); }
    TecCustomEmbeddedObject* Items(int Index) const;
    bool HasControls() const { return FHasControls; }
    int Add(std::unique_ptr<TecCustomEmbeddedObject> Obj);
    void Delete(int Index);
    int Remove(TecCustomEmbeddedObject* Obj);
    int IndexOf(const TecCustomEmbeddedObject* Obj) const;
    void ChangePosition(TecCustomEmbeddedObject* Obj, int NewPos);
    // Objects at Pos: the first (First) or the last of them; else the last before Pos; -1.
    int PriorAt(int Pos, bool First) const;
    // Objects with FromPos <= position <= ToPos, in list order (owned here).
    std::vector<TecCustomEmbeddedObject*> GetObjectsInRange(int FromPos, int ToPos) const;
    // The objects of a line, its break included; none past the last line.
    std::vector<TecCustomEmbeddedObject*> ObjectsAtLine(int Line) const;
    TecEmbeddedImage* InsertPicture(const QImage& Graphic, int Position);
    TecEmbeddedImageIdx* InsertIcon(int ImageIndex, int Position);
    // Takes an object made by the widget library (a control); lays the controls out.
    TecCustomEmbeddedObject* InsertControl(std::unique_ptr<TecCustomEmbeddedObject> Control, int Position);
    bool CanPaste() const;
    // Sender: the editor whose caret the object goes to (none: offset 0).
    bool Paste(TSyntMemoCore* Sender);

    // --- caret mapping: an object takes a caret column before its character
    int CaretPosToStrPos(TCaretPos P) const override;
    TCaretPos StrPosToCaretPos(int Pos) const override;
    int LineLength(int Index) const override;
    int ObjectAtCaret(TCaretPos Cp) const;
    TCaretPos ObjectCaretPos(int Index) const;
    void TextChanged(TSyntMemoStrings* Sender, int Pos, int Count, int LineChange) override;
    void AddClient(QObject* Item) override;
    void RemoveClient(QObject* Client) override;

    // --- formatting (Style is the caller's)
    void FormatRange(int StartPos, int EndPos, const TSyntaxFormat* Style);
    // True when [StartPos, EndPos) is formatted throughout; Style (new when none, owned by
    // the caller) is narrowed to what the styles met have in common.
    bool RangeStyle(int StartPos, int EndPos, std::unique_ptr<TSyntaxFormat>& Style) const;
    void ClearFormatting();
    void ClearFormatting(int StartPos, int EndPos);
    bool HasFormatting() const { return FFormatRanges.Count() > 0; }
    int RangeCount() const { return FFormatRanges.Count(); }
    TFormatRange* Ranges(int Index) const;  // EListError outside the list
    int StyleCount() const { return FStyles.Count(); }
    TSyntaxFormat* Styles(int Index) const { return FStyles.Items(Index); }
    // The formatting stream at the stream's position. Loading checks everything first and
    // changes nothing on a stream it cannot take (EReadError "Invalid stream format").
    void SaveFormatting(TStream& Stream) const;
    void LoadFormatting(TStream& Stream);
    // The file is replaced as a whole (a link at the name is replaced, not followed).
    void SaveFormatting(const QString& FileName) const;
    void LoadFormatting(const QString& FileName);

    bool FormatEnabled() const { return FFormatEnabled; }
    void SetFormatEnabled(bool Value);
    TImageList* ImageList() const { return FInTextImageList; }
    void SetImageList(TImageList* Value) { FInTextImageList = Value; }
    TSyntMemoCore* ControlSite() const;
    // None, or one of the clients; anything else is ignored.
    void SetControlSite(TSyntMemoCore* Value);
    void LayoutControls();
    // A control object whose widget was destroyed elsewhere keeps its place in the text.

    // IecExternalFormatter, IecSyntMemoPlugIn2
    int GetStyleEntries(int Pos, TStyleEntries& Entries) override;
    void AnalyzeTo(int) override {}
    void ScrolledNotice() override { LayoutControls(); }

private:
    void Normalize();
    int CopyOf(const TSyntaxFormat* Style, int& Cache);
    int MergedStyle(int StyleIdx, const TSyntaxFormat* Style);
    void InsertRange(int Start, int End, int StyleIdx);
    void RepaintLineOf(int Pos);
    // The text source's ClientCount/Clients that are editor cores.
    std::vector<TSyntMemoCore*> Editors() const;

    std::vector<std::unique_ptr<TecCustomEmbeddedObject>> FList;
    TImageList* FInTextImageList = nullptr;
    TStyleCache FStyles;
    TRangeList FFormatRanges{false};
    bool FFormatEnabled = true;
    QPointer<QObject> FControlSite;  // an editor core; a QObject so this header needs no core
    bool FHasControls = false;
};
