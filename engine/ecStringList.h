#pragma once
// A list of lines held as an owned sub-object, so files keep it as "<Property>.Strings"
// (SampleText.Strings, Notes.Strings, TagList.Strings). Scripts use it as their general list
// of strings, through the editing routines below; each change signals Changed.

#include "platform/Persistent.h"

#include <QStringList>

class TStringList : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(QStringList Strings READ Strings WRITE SetStrings)

public:
    explicit TStringList(QObject* parent = nullptr) : TPersistent(parent) {}

    const QStringList& Strings() const { return FStrings; }
    // Signals Changed only when the lines differ.
    void SetStrings(const QStringList& Value)
    {
        if (Value == FStrings)
            return;
        FStrings = Value;
        Q_EMIT Changed();
    }

    void Assign(const TPersistent* source) override
    {
        if (auto* from = qobject_cast<const TStringList*>(source)) {
            SetStrings(from->FStrings);
            return;
        }
        TPersistent::Assign(source);
    }

    int Count() const { return static_cast<int>(FStrings.size()); }
    // Index outside 0..Count-1 raises EListError.
    const QString& Get(int Index) const;
    void Put(int Index, const QString& S);
    int Add(const QString& S);
    // Index 0..Count.
    void Insert(int Index, const QString& S);
    void Delete(int Index);
    void Clear();
    int IndexOf(const QString& S) const;  // compared without case; -1 when absent
    // Lines joined with "\r\n", each line ended by it; setting splits at CR LF, LF or CR.
    QString Text() const;
    void SetText(const QString& Value);
    // Comma-separated, lines with spaces, commas or quotes in double quotes.
    QString CommaText() const;
    void SetCommaText(const QString& Value);
    // "Name=Value" lines: the value of the first line with that name (without case), or empty.
    QString Value(const QString& Name) const;
    void SetValue(const QString& Name, const QString& Value);
    // Case-insensitive, stable.
    void Sort();

Q_SIGNALS:
    void Changed();

private:
    void CheckIndex(int Index, int Limit) const;
    QStringList FStrings;
};
