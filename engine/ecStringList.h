#pragma once
// A list of lines held as an owned sub-object, so files keep it as "<Property>.Strings"
// (SampleText.Strings, Notes.Strings, TagList.Strings).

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

Q_SIGNALS:
    void Changed();

private:
    QStringList FStrings;
};
