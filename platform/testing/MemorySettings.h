#pragma once
// The program's settings in memory, for tests and pictures that set a few values and read
// back what a window stored. Section and name ignore case, as in the real store.

#include "platform/SettingsStore.h"

#include <QHash>

class MemorySettings final : public SettingsStore {
public:
    QHash<QString, QString> values;

    QString GetValue(const QString& S, const QString& N, const QString& D) override
    {
        return values.value(key(S, N), D);
    }
    int GetValueInt(const QString& S, const QString& N, int D) override
    {
        bool ok = false;
        const int v = values.value(key(S, N)).toInt(&ok);
        return ok ? v : D;
    }
    bool GetValueBool(const QString& S, const QString& N, bool D) override
    {
        return values.contains(key(S, N)) ? values.value(key(S, N)) == QStringLiteral("1") : D;
    }
    void SetValue(const QString& S, const QString& N, const QString& V) override { values.insert(key(S, N), V); }
    void SetValueInt(const QString& S, const QString& N, int V) override { SetValue(S, N, QString::number(V)); }
    void SetValueBool(const QString& S, const QString& N, bool V) override
    {
        SetValue(S, N, V ? QStringLiteral("1") : QStringLiteral("0"));
    }
    const QString& FileName() const override { return FName; }

private:
    static QString key(const QString& s, const QString& n) { return (s + u'/' + n).toLower(); }
    QString FName;
};
