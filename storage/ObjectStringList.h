#pragma once
// A sorted list of captions, each carrying one owned object: the container behind the
// query cache and the XML file cache. Captions may repeat; lookups ignore letter case
// and settle on the first of equal captions, so the most recently added one wins.

#include "platform/Exception.h"

#include <QString>
#include <algorithm>
#include <memory>
#include <vector>

template <class T>
class TObjectStringList {
public:
    TObjectStringList() = default;
    ~TObjectStringList() { Clear(); }
    TObjectStringList(const TObjectStringList&) = delete;
    TObjectStringList& operator=(const TObjectStringList&) = delete;

    // Inserts before any line with an equal caption (or appends while unsorted).
    int Add(const QString& lCaption, T* O)
    {
        const int at = FSorted ? lowerBound(lCaption) : Count();
        fList.insert(fList.begin() + at, Line{lCaption, std::unique_ptr<T>(O)});
        return at;
    }

    T* find(const QString& lCaption) const
    {
        const int i = firstIndex(lCaption);
        return i < 0 ? nullptr : fList[i].object.get();
    }

    // Remembers the caption and the answer for Next().
    int IndexOf(const QString& lCaption)
    {
        fLastFindIndexOf = lCaption;
        fLastFindIndexOfIndex = firstIndex(lCaption);
        return fLastFindIndexOfIndex;
    }

    int IndexOf(const T* O) const
    {
        for (int i = 0; i < Count(); ++i)
            if (fList[i].object.get() == O)
                return i;
        return -1;
    }

    bool ContainsKey(const QString& lCaption) const { return firstIndex(lCaption) >= 0; }

    // Walks on from the last IndexOf by caption while the following lines carry that
    // caption in the same spelling. Every call advances, hit or miss.
    int Next()
    {
        if (fLastFindIndexOfIndex < 0 || fLastFindIndexOf.isEmpty())
            return -1;
        ++fLastFindIndexOfIndex;
        if (fLastFindIndexOfIndex < Count() && fList[fLastFindIndexOfIndex].caption == fLastFindIndexOf)
            return fLastFindIndexOfIndex;
        return -1;
    }

    int Count() const { return static_cast<int>(fList.size()); }

    void Clear() { fList.clear(); }

    void Delete(int i)
    {
        if (i < 0 || i >= Count())
            return;
        fList.erase(fList.begin() + i);
    }

    void Delete(const T* O) { Delete(IndexOf(O)); }

    void Remove(const QString& lCaption) { Delete(firstIndex(lCaption)); }

    T* getItem(int Key) const { return fList[checkedIndex(Key)].object.get(); }

    // The object that was on the line is handed back to the caller, who owns it now.
    T* setItem(int Key, T* O)
    {
        auto& slot = fList[checkedIndex(Key)].object;
        if (slot.get() == O)
            return nullptr;
        T* old = slot.release();
        slot.reset(O);
        return old;
    }

    QString getCaptionItem(int Key) const { return fList[checkedIndex(Key)].caption; }

    void setCaptionItem(int Key, const QString& O)
    {
        const int i = checkedIndex(Key);
        if (FSorted)
            throw EListError(QStringLiteral("Operation not allowed on sorted list"));
        fList[i].caption = O;
    }

    T* getValueItem(const QString& Key) const { return getItem(firstIndex(Key)); }

    // Attaches O to the first line with that caption (the old object goes back to the
    // caller), or adds a line when there is none.
    T* setValueItem(const QString& Key, T* O)
    {
        const int i = firstIndex(Key);
        if (i < 0) {
            Add(Key, O);
            return nullptr;
        }
        return setItem(i, O);
    }

    bool Sorted() const { return FSorted; }
    void setSorted(bool value)
    {
        if (value && !FSorted)
            std::stable_sort(fList.begin(), fList.end(),
                             [](const Line& a, const Line& b) { return compare(a.caption, b.caption) < 0; });
        FSorted = value;
    }

private:
    struct Line {
        QString caption;
        std::unique_ptr<T> object;
    };

    static int compare(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive); }

    int lowerBound(const QString& caption) const
    {
        const auto it = std::lower_bound(fList.begin(), fList.end(), caption,
                                         [](const Line& line, const QString& c) { return compare(line.caption, c) < 0; });
        return static_cast<int>(it - fList.begin());
    }

    int firstIndex(const QString& caption) const
    {
        if (FSorted) {
            const int i = lowerBound(caption);
            return i < Count() && compare(fList[i].caption, caption) == 0 ? i : -1;
        }
        for (int i = 0; i < Count(); ++i)
            if (compare(fList[i].caption, caption) == 0)
                return i;
        return -1;
    }

    int checkedIndex(int i) const
    {
        if (i < 0 || i >= Count())
            throw EListError(QStringLiteral("List index out of bounds (%1)").arg(i));
        return i;
    }

    std::vector<Line> fList;
    bool FSorted = true;
    QString fLastFindIndexOf;
    int fLastFindIndexOfIndex = -1;
};
