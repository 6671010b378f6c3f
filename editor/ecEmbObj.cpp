/*
 * Anchors pictures, icons and controls at character offsets of a text source and keeps them in one
 * owning list sorted by position. Inserting, pasting and moving an object all end in Add, which
 * finds its place; the binary searches elsewhere rely on that order. TextChanged then shifts or
 * drops objects and format ranges as the text is edited. An object takes one caret column but no
 * character, so the caret mapping adds or subtracts the objects of a line. Controls appear in one
 * chosen editor, the control site, where LayoutControls places or hides them.
 */
#include "editor/ecEmbObj.h"

#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "platform/Canvas.h"
#include "platform/ClipboardService.h"
#include "platform/Exception.h"
#include "platform/ImageList.h"
#include "platform/TextMeasure.h"

#include <QBuffer>
#include <QImageReader>
#include <QMimeData>
#include <algorithm>

namespace {

void CheckIndex(int Index, int Count)
{
    if (Index < 0 || Index >= Count)
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

// A size measured at the screen's resolution, scaled to the canvas's (a printer's is
// higher); rounded to the nearest pixel.
QSize ScaleToCanvas(QSize Size, const TCanvas& Canvas)
{
    // At least 1, because the value divides below.
    const int screen = std::max(1, TTextMeasure::PixelsPerInch(nullptr));
    const int target = Canvas.PixelsPerInch();
    // The 64-bit product cannot overflow for int sizes, and adding half the divisor rounds: 10
    // pixels from 96 to 120 per inch give (1200 + 48) / 96 = 13, where the exact result is 12.5.
    auto scale = [&](int v) { return int((qint64(v) * target + screen / 2) / screen); };
    return QSize(scale(Size.width()), scale(Size.height()));
}

}  // namespace

bool ReadEmbeddedPicture(const QByteArray& Bytes, QImage& Image, const QByteArray& Format)
{
    // Cleared first, so that after a failure the caller holds a null image and not the previous
    // picture.
    Image = QImage();
    QBuffer buffer;
    buffer.setData(Bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, Format);
    // Qt refuses a picture whose decoded form needs more memory than this, so a small file cannot
    // demand a huge bitmap.
    reader.setAllocationLimit(EmbeddedPictureAllocationLimitMB);
    // Decoded into a local image, so that whatever a failed read leaves behind does not reach the
    // caller.
    QImage image;
    if (!reader.read(&image) || image.isNull() || image.width() <= 0 || image.height() <= 0)
        return false;
    Image = image;
    return true;
}

// ---- objects ----

int TecCustomEmbeddedObject::Index() const { return FOwner ? FOwner->IndexOf(this) : -1; }

// The base refuses every format; a kind that can be pasted overrides this.
bool TecCustomEmbeddedObject::LoadFromClipboardFormat(const QMimeData&, const QString&) { return false; }

TecEmbeddedImage::TecEmbeddedImage() { FFlags = efOpaque | efSizable; }

bool TecEmbeddedImage::SupportsClipboardFormat(const QString& Format)
{
    return QImageReader::supportedMimeTypes().contains(Format.toLatin1());
}

bool TecEmbeddedImage::LoadFromClipboardFormat(const QMimeData& Data, const QString& Format)
{
    const QList<QByteArray> types = QImageReader::supportedMimeTypes();
    const int at = types.indexOf(Format.toLatin1());
    if (at < 0)
        return false;
    // The reader learns the format from the bytes; the MIME type only says they are a picture.
    return ReadEmbeddedPicture(Data.data(Format), FPicture);
}

void TecEmbeddedImage::Draw(TSyntMemoCore*, TCanvas& Canvas, const QRect& R)
{
    if (!FPicture.isNull() && R.isValid())
        Canvas.DrawImage(R, FPicture);
}

// One picture pixel counts as one screen pixel and is scaled from there, so the picture keeps its
// physical size on a printer. Without a canvas or a picture it takes no room.
QSize TecEmbeddedImage::GetSize(TSyntMemoCore*, TCanvas* Canvas) const
{
    if (!Canvas || FPicture.isNull())
        return QSize(0, 0);
    return ScaleToCanvas(FPicture.size(), *Canvas);
}

TecEmbeddedImageIdx::TecEmbeddedImageIdx() { FFlags = efSizable; }

void TecEmbeddedImageIdx::Draw(TSyntMemoCore*, TCanvas& Canvas, const QRect& R)
{
    const TImageList* list = FOwner ? FOwner->ImageList() : nullptr;
    // The index is checked at drawing time, since neither InsertIcon nor a change of the image
    // list checks it. A bad index draws nothing.
    if (list && FImageIndex >= 0 && FImageIndex < list->Count())
        list->Draw(Canvas, R.left(), R.top(), FImageIndex);
}

// The size comes from the list and not from the index, so an icon with a bad index still keeps its
// room in the line.
QSize TecEmbeddedImageIdx::GetSize(TSyntMemoCore*, TCanvas* Canvas) const
{
    const TImageList* list = FOwner ? FOwner->ImageList() : nullptr;
    if (!list || !Canvas)
        return QSize(0, 0);
    return ScaleToCanvas(QSize(list->Width(), list->Height()), *Canvas);
}

// Built on first use and returned by reference, so that further kinds can be added. Order counts,
// as PasteKind takes the first kind that accepts a format. The icon kind refuses every format and
// is therefore never chosen for pasting.
std::vector<TEmbeddedObjectKind>& EmbeddedObjectKinds()
{
    static std::vector<TEmbeddedObjectKind> kinds = {
        {&TecEmbeddedImage::SupportsClipboardFormat, [] { return std::make_unique<TecEmbeddedImage>(); }},
        {[](const QString&) { return false; }, [] { return std::make_unique<TecEmbeddedImageIdx>(); }},
    };
    return kinds;
}

// ---- the object list ----

TecEmbeddedObjects::TecEmbeddedObjects(QObject* AOwner) : TSyntTextSource(AOwner) {}

TecEmbeddedObjects::~TecEmbeddedObjects()
{
    // Controls go with their objects; the site no longer lays them out.
    FControlSite = nullptr;
    FList.clear();
}

TecCustomEmbeddedObject* TecEmbeddedObjects::Items(int Index) const
{
    CheckIndex(Index, Count());
    return FList[size_t(Index)].get();
}

// Compares addresses, one by one; null or an object of another list gives -1.
int TecEmbeddedObjects::IndexOf(const TecCustomEmbeddedObject* Obj) const
{
    for (size_t i = 0; i < FList.size(); ++i)
        if (FList[i].get() == Obj)
            return int(i);
    return -1;
}

// Takes ownership and returns the index the object got. Its position must be set beforehand, as it
// decides the place: with objects at 2, 5, 5 and 9, a new one at 5 gets index 3.
int TecEmbeddedObjects::Add(std::unique_ptr<TecCustomEmbeddedObject> Obj)
{
    const int pos = Obj->GetPosition();
    // After every object at or before its position: objects at one offset keep their order.
    const auto at = std::upper_bound(FList.begin(), FList.end(), pos,
                                     [](int p, const auto& o) { return p < o->GetPosition(); });
    const int index = int(at - FList.begin());
    // The unique_ptr is empty once moved into the list, so the plain pointer is kept for the steps
    // after it.
    TecCustomEmbeddedObject* obj = Obj.get();
    FList.insert(at, std::move(Obj));
    obj->SetOwner(this);
    if (obj->GetFlags().testFlag(efControl)) {
        FHasControls = true;
        obj->AttachToSite(ControlSite());
    }
    RepaintLineOf(pos);
    return index;
}

void TecEmbeddedObjects::Delete(int Index)
{
    CheckIndex(Index, Count());
    // Flags and position are read now because the erase destroys the object.
    const bool control = FList[size_t(Index)]->GetFlags().testFlag(efControl);
    const int pos = FList[size_t(Index)]->GetPosition();
    FList.erase(FList.begin() + Index);
    // Losing another kind of object cannot change the answer, so the list is searched again only
    // after a control has gone.
    if (control)
        FHasControls = std::any_of(FList.begin(), FList.end(),
                                   [](const auto& o) { return o->GetFlags().testFlag(efControl); });
    RepaintLineOf(pos);
}

int TecEmbeddedObjects::Remove(TecCustomEmbeddedObject* Obj)
{
    const int index = IndexOf(Obj);
    if (index >= 0)
        Delete(index);
    return index;
}

// The object is taken out and added again, which keeps the list sorted and pointers to the object
// valid. It lands behind objects already at the new position, even when that equals the old one.
void TecEmbeddedObjects::ChangePosition(TecCustomEmbeddedObject* Obj, int NewPos)
{
    const int index = IndexOf(Obj);
    if (index < 0)
        return;
    std::unique_ptr<TecCustomEmbeddedObject> held = std::move(FList[size_t(index)]);
    // The moved-from slot holds null and must go before Add searches the list, which reads the
    // position of the entries it meets.
    FList.erase(FList.begin() + index);
    held->SetPosition(NewPos);
    Add(std::move(held));
}

// Index of an object at Pos, the first or the last of several, or else of the nearest one before
// it. With objects at 2, 5, 5 and 9, position 5 gives 1 or 2, position 7 gives 2, and position 1
// gives -1.
int TecEmbeddedObjects::PriorAt(int Pos, bool First) const
{
    const auto lower = std::lower_bound(FList.begin(), FList.end(), Pos,
                                        [](const auto& o, int p) { return o->GetPosition() < p; });
    if (lower != FList.end() && (*lower)->GetPosition() == Pos) {
        if (First)
            return int(lower - FList.begin());
        const auto upper = std::upper_bound(lower, FList.end(), Pos,
                                            [](int p, const auto& o) { return p < o->GetPosition(); });
        return int(upper - FList.begin()) - 1;
    }
    return int(lower - FList.begin()) - 1;
}

// Both ends are included. The sorted order lets the walk stop at the first object past ToPos.
std::vector<TecCustomEmbeddedObject*> TecEmbeddedObjects::GetObjectsInRange(int FromPos, int ToPos) const
{
    std::vector<TecCustomEmbeddedObject*> result;
    const auto from = std::lower_bound(FList.begin(), FList.end(), FromPos,
                                       [](const auto& o, int p) { return o->GetPosition() < p; });
    for (auto it = from; it != FList.end() && (*it)->GetPosition() <= ToPos; ++it)
        result.push_back(it->get());
    return result;
}

std::vector<TecCustomEmbeddedObject*> TecEmbeddedObjects::ObjectsAtLine(int Line) const
{
    const TSyntMemoStrings* lines = Lines();
    if (Line < 0 || Line >= lines->Count())
        return {};
    // LineIndex counts from one and object positions from zero. In a text of ab, a one-character
    // line break and cd, the first line covers positions 0 to 2 and the second 3 to 5.
    const int start = lines->LineIndex(Line) - 1;
    // An object at the next line's first character belongs to that line only: counted here
    // too it would give this line a column past its end that designates it.
    const int end = Line + 1 < lines->Count() ? lines->LineIndex(Line + 1) - 2 : lines->TextLength();
    return GetObjectsInRange(start, end);
}

TecEmbeddedImage* TecEmbeddedObjects::InsertPicture(const QImage& Graphic, int Position)
{
    auto obj = std::make_unique<TecEmbeddedImage>();
    // A deep copy, independent of a pixel buffer the caller may have wrapped in the image.
    obj->SetPicture(Graphic.copy());
    obj->SetPosition(Position);
    TecEmbeddedImage* raw = obj.get();
    Add(std::move(obj));
    // The list owns the object; the returned pointer is good until the object is deleted.
    return raw;
}

TecEmbeddedImageIdx* TecEmbeddedObjects::InsertIcon(int ImageIndex, int Position)
{
    auto obj = std::make_unique<TecEmbeddedImageIdx>();
    obj->SetImageIndex(ImageIndex);
    obj->SetPosition(Position);
    TecEmbeddedImageIdx* raw = obj.get();
    Add(std::move(obj));
    return raw;
}

TecCustomEmbeddedObject* TecEmbeddedObjects::InsertControl(std::unique_ptr<TecCustomEmbeddedObject> Control,
                                                           int Position)
{
    Control->SetPosition(Position);
    TecCustomEmbeddedObject* raw = Control.get();
    Add(std::move(Control));
    // Add only attaches the control to the site; this gives it its place and shows it.
    LayoutControls();
    return raw;
}

namespace {

// The first registered kind that takes one of the clipboard's formats, in the
// clipboard's order; its format.
const TEmbeddedObjectKind* PasteKind(const QMimeData* Data, QString& Format)
{
    if (!Data)
        return nullptr;
    for (const QString& format : Data->formats())
        for (const TEmbeddedObjectKind& kind : EmbeddedObjectKinds())
            if (kind.SupportsClipboardFormat && kind.SupportsClipboardFormat(format)) {
                Format = format;
                return &kind;
            }
    return nullptr;
}

// Ties closing the clipboard to the end of the scope, so that early returns and exceptions close
// it too.
struct ClipboardBracket {
    ClipboardBracket() { Clipboard().Open(); }
    ~ClipboardBracket() { Clipboard().Close(); }
};

}  // namespace

// Looks at format names only. Paste can still return false when the data does not decode.
bool TecEmbeddedObjects::CanPaste() const
{
    ClipboardBracket bracket;
    QString format;
    return PasteKind(Clipboard().Data(), format) != nullptr;
}

bool TecEmbeddedObjects::Paste(TSyntMemoCore* Sender)
{
    // Declared outside the inner block so that the clipboard is closed again before the list
    // changes and editors repaint.
    std::unique_ptr<TecCustomEmbeddedObject> obj;
    {
        ClipboardBracket bracket;
        QString format;
        const QMimeData* data = Clipboard().Data();
        const TEmbeddedObjectKind* kind = PasteKind(data, format);
        if (!kind)
            return false;
        obj = kind->Create();
        // The half-made object is freed on return and the list stays untouched.
        if (!obj->LoadFromClipboardFormat(*data, format))
            return false;
    }
    obj->SetPosition(Sender ? Sender->CaretStrPos() : 0);
    Add(std::move(obj));
    return true;
}

// ---- caret mapping ----

TCaretPos TecEmbeddedObjects::StrPosToCaretPos(int Pos) const
{
    TCaretPos p = TSyntTextSource::StrPosToCaretPos(Pos);
    // The comparison is strict, so a position with an object maps to the column before it. With
    // one object at 1 in the text ab, position 1 gives column 1 and position 2 gives column 3.
    for (const TecCustomEmbeddedObject* obj : ObjectsAtLine(p.Y))
        if (obj->GetPosition() < Pos)
            ++p.X;
    return p;
}

int TecEmbeddedObjects::CaretPosToStrPos(TCaretPos P) const
{
    const TSyntMemoStrings* lines = Lines();
    if (P.Y >= lines->Count())
        return lines->TextLength();
    if (P.Y < 0)
        return 0;
    const int start = lines->LineIndex(P.Y) - 1;
    // Takes off one column for each object passed, in list order, comparing with the column
    // already reduced. With an object at 1 in ab, columns 1 and 2 both give position 1, the two
    // sides of the object, and column 3 gives 2.
    int r = P.X;
    for (const TecCustomEmbeddedObject* obj : ObjectsAtLine(P.Y))
        if (obj->GetPosition() < start + r)
            --r;
    const int length = lines->LineLength(P.Y);
    // Columns beyond the end of the line fall back to its last position.
    return start + std::min(r, length);
}

int TecEmbeddedObjects::LineLength(int Index) const
{
    if (Index < 0 || Index >= Lines()->Count())
        return 0;
    // Each object adds a column to those of the characters.
    return TSyntTextSource::LineLength(Index) + int(ObjectsAtLine(Index).size());
}

int TecEmbeddedObjects::ObjectAtCaret(TCaretPos Cp) const
{
    // Starts as if no object stood on the line and drops by one for each object passed, which
    // tells objects at one offset apart. With two at position 1 of the first line, column 1 finds
    // the first, column 2 the second, and column 3 is past both.
    int r = CaretPosToStrPos(TCaretPos{0, Cp.Y}) + Cp.X;
    for (const TecCustomEmbeddedObject* obj : ObjectsAtLine(Cp.Y)) {
        if (obj->GetPosition() > r)
            return -1;
        if (obj->GetPosition() == r)
            return IndexOf(obj);
        --r;
    }
    return -1;
}

// Counterpart of ObjectAtCaret. Counting by list index rather than by position gives objects at
// the same offset columns side by side.
TCaretPos TecEmbeddedObjects::ObjectCaretPos(int Index) const
{
    const TecCustomEmbeddedObject* target = Items(Index);
    TCaretPos p = TSyntTextSource::StrPosToCaretPos(target->GetPosition());
    // An object at the very end of a text ending in a line break stands on the last line.
    p.Y = std::min(p.Y, Lines()->Count() - 1);
    const int start = Lines()->LineIndex(p.Y) - 1;
    int before = 0;
    for (const TecCustomEmbeddedObject* obj : ObjectsAtLine(p.Y))
        if (IndexOf(obj) < Index)
            ++before;
    return TCaretPos{target->GetPosition() - start + before, p.Y};
}

// ---- clients ----

std::vector<TSyntMemoCore*> TecEmbeddedObjects::Editors() const
{
    std::vector<TSyntMemoCore*> result;
    // Clients that are not editors are passed over.
    for (int i = 0; i < ClientCount(); ++i)
        if (auto* core = qobject_cast<TSyntMemoCore*>(Clients(i)))
            result.push_back(core);
    return result;
}

void TecEmbeddedObjects::AddClient(QObject* Item) { TSyntTextSource::AddClient(Item); }

void TecEmbeddedObjects::RemoveClient(QObject* Client)
{
    // The controls are detached before the client goes, so that they do not stay tied to an editor
    // that no longer shows this text.
    if (Client && Client == FControlSite.data()) {
        FControlSite = nullptr;
        for (const auto& obj : FList)
            if (obj->GetFlags().testFlag(efControl))
                obj->AttachToSite(nullptr);
    }
    TSyntTextSource::RemoveClient(Client);
}

// The cast holds because SetControlSite takes nothing but editors.
TSyntMemoCore* TecEmbeddedObjects::ControlSite() const { return static_cast<TSyntMemoCore*>(FControlSite.data()); }

void TecEmbeddedObjects::SetControlSite(TSyntMemoCore* Value)
{
    if (Value == ControlSite())
        return;
    if (Value) {
        // An editor that is not a client of this source is ignored and the old site stays; null is
        // accepted and means no site.
        const std::vector<TSyntMemoCore*> editors = Editors();
        if (std::find(editors.begin(), editors.end(), Value) == editors.end())
            return;
    }
    FControlSite = Value;
    LayoutControls();
}

void TecEmbeddedObjects::RepaintLineOf(int Pos)
{
    for (TSyntMemoCore* editor : Editors()) {
        // The inherited mapping is enough, since objects change the column and never the line.
        const int line = TSyntTextSource::StrPosToCaretPos(std::max(0, Pos)).Y;
        // An object can make its line taller or let it shrink, so the stored height is reset
        // before the repaint.
        editor->ResetLineHeights(true, TextLine(line), TextLine(line));
        editor->Invalidate();
    }
}

void TecEmbeddedObjects::SetFormatEnabled(bool Value)
{
    if (FFormatEnabled == Value)
        return;
    FFormatEnabled = Value;
    FormatChanged();
}

// Places the controls that start within the visible lines and hides the others. Call it after a
// change of text, objects or site, since the controls do not follow by themselves.
void TecEmbeddedObjects::LayoutControls()
{
    TSyntMemoCore* site = ControlSite();
    if (!site)
        return;
    const int top = site->CaretPosToStrPos(TCaretPos{0, site->TopLine()}).Value();
    const QRect area = site->TextArea();
    const int height = area.y() + area.height();
    // Turns false at the first control below the text area. As the list is sorted, later controls
    // lie no higher and are hidden without working out their place.
    bool onScreen = true;
    for (const auto& obj : FList) {
        if (!obj->GetFlags().testFlag(efControl))
            continue;
        obj->AttachToSite(site);
        const bool candidate = obj->GetPosition() >= top && onScreen;
        if (candidate) {
            const TCaretPos cp = StrPosToCaretPos(obj->GetPosition());
            const QPoint at = site->CaretToMouse(cp.X, cp.Y);
            onScreen = at.y() < height;
            if (onScreen) {
                const QSize size = obj->GetSize(site, site->Canvas());
                const int lineHeight = site->LineHeight(cp);
                // Centred in the line's height: a control 20 high in a line of 30 starts 5 below
                // the line's top.
                obj->ShowAt(QRect(at.x(), at.y() + (lineHeight - size.height()) / 2, size.width(), size.height()));
                continue;
            }
        }
        obj->HideControl();
    }
}

// ---- following edits ----

void TecEmbeddedObjects::TextChanged(TSyntMemoStrings* Sender, int Pos, int Count, int LineChange)
{
    TSyntTextSource::TextChanged(Sender, Pos, Count, LineChange);
    // A position of -1 names no place of an edit, so there is nothing to shift by: formatting is
    // dropped and the objects keep their offsets.
    if (Pos == -1) {
        ClearFormatting();
        LayoutControls();
        return;
    }

    // Index of the first object the edit may move. When an editor's caret stands at Pos on one of
    // several objects sharing that offset, those before it stay: with two at 5 and the caret on
    // the second, typing moves only the second.
    int first = -1;
    for (TSyntMemoCore* editor : Editors())
        if (editor->CaretStrPos() == Pos) {
            const int at = ObjectAtCaret(editor->CaretPos());
            if (at >= 0)
                first = at;
        }
    if (first < 0) {
        // With no such caret, the edit starts at the first object at or after Pos.
        const auto it = std::lower_bound(FList.begin(), FList.end(), Pos,
                                         [](const auto& o, int p) { return o->GetPosition() < p; });
        first = int(it - FList.begin());
    }
    if (Count >= 0) {
        for (int i = this->Count() - 1; i >= first; --i)
            FList[size_t(i)]->SetPosition(FList[size_t(i)]->GetPosition() + Count);
    } else {
        // Count is negative for a deletion, so this is the old end of the removed text. With Pos 4
        // and Count -3 it is 7: objects at 5 and 6 go, one at 7 moves to 4 and one at 4 stays.
        const int deletedEnd = Pos - Count;
        // Runs backwards so that an erase does not shift entries still to be visited.
        for (int i = this->Count() - 1; i >= first && i < this->Count(); --i) {
            TecCustomEmbeddedObject* obj = FList[size_t(i)].get();
            const int p = obj->GetPosition();
            if (p > Pos && p < deletedEnd) {
                const bool control = obj->GetFlags().testFlag(efControl);
                FList.erase(FList.begin() + i);
                if (control)
                    FHasControls = std::any_of(FList.begin(), FList.end(),
                                               [](const auto& o) { return o->GetFlags().testFlag(efControl); });
            } else if (p >= deletedEnd) {
                obj->SetPosition(p + Count);
            }
            // An object at Pos itself stays there: it stood before the deleted text and now
            // stands before what follows it.
        }
    }

    // Walks back from the last range and stops at the first that ends at or before Pos. This
    // counts on ranges sorted by their ends. Text inserted exactly at a range's end therefore does
    // not join it.
    for (int i = FFormatRanges.Count() - 1; i >= 0; --i) {
        auto* r = static_cast<TFormatRange*>(FFormatRanges.Items(i));
        if (r->EndPos() <= Pos)
            break;
        const int deletedEnd = Pos - std::min(Count, 0);
        // An insertion, or a range wholly behind the deleted text. A range that starts before an
        // insertion grows: 2 to 8 with 3 characters inserted at 5 becomes 2 to 11, while one
        // starting at Pos moves as a whole.
        if (Count >= 0 || r->StartPos() >= deletedEnd) {
            if (r->StartPos() >= Pos)
                r->SetStart(r->StartPos() + Count);
            r->SetEnd(r->EndPos() + Count);
        } else if (r->EndPos() > deletedEnd || r->StartPos() < Pos) {
            // Part of the range survives. When positions 3 to 7 are deleted, a range of 5 to 10
            // becomes 3 to 6, and one of 2 to 5 becomes 2 to 3, its end held at Pos.
            if (r->StartPos() >= Pos)
                r->SetStart(Pos);
            r->SetEnd(std::max(Pos, r->EndPos() + Count));
        } else {
            // The range lay wholly inside the deleted text.
            FFormatRanges.Delete(i);
        }
    }
    Normalize();
    // Comes last because it reads the final positions of the objects.
    LayoutControls();
}
