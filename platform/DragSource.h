#pragma once
// Where a drag inside the program comes from. The program's own lists put their name beside
// the dragged paths, so that a drop target can answer a drag from one of them differently
// from files dragged in from another program, which carry the paths alone.

#include <QByteArray>
#include <QMimeData>

enum class DragSource { None, FileList, PlacesList };

inline constexpr char kDragSourceMime[] = "application/x-taldrix-drag-source";

inline void MarkDragSource(QMimeData& Data, DragSource Source)
{
    switch (Source) {
    case DragSource::FileList:
        Data.setData(QString::fromLatin1(kDragSourceMime), QByteArrayLiteral("ListaPlikow"));
        break;
    case DragSource::PlacesList:
        Data.setData(QString::fromLatin1(kDragSourceMime), QByteArrayLiteral("Miejsca"));
        break;
    case DragSource::None:
        Data.removeFormat(QString::fromLatin1(kDragSourceMime));
        break;
    }
}

inline DragSource DragSourceOf(const QMimeData* Data)
{
    if (!Data || !Data->hasFormat(QString::fromLatin1(kDragSourceMime)))
        return DragSource::None;
    const QByteArray name = Data->data(QString::fromLatin1(kDragSourceMime));
    if (name == "ListaPlikow")
        return DragSource::FileList;
    if (name == "Miejsca")
        return DragSource::PlacesList;
    return DragSource::None;
}
