#pragma once
// The program's settings as every layer may see them: typed values by section and name, and
// the file they are kept in. The settings store of storage/ implements it; code below
// storage reaches the settings only through this (App().Config()), so it never depends on
// how or where the store keeps them. Code that needs the store itself (its database, a
// transaction over many rows) is in storage/ or above and uses storage/database/MainConfig.h.
//
// Section and name ignore the case of ASCII letters; values are kept whole.

#include <QString>

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // The stored value, or D when there is none (or, for the typed reads, when the stored
    // text is not of that type).
    virtual QString GetValue(const QString& S, const QString& N, const QString& D) = 0;
    virtual int GetValueInt(const QString& S, const QString& N, int D) = 0;
    // True exactly when the stored text is "1".
    virtual bool GetValueBool(const QString& S, const QString& N, bool D) = 0;

    // Writes raise the store's error (a full disk, a file locked for too long).
    virtual void SetValue(const QString& S, const QString& N, const QString& V) = 0;
    virtual void SetValueInt(const QString& S, const QString& N, int V) = 0;
    // Stored as "1" or "0".
    virtual void SetValueBool(const QString& S, const QString& N, bool V) = 0;

    // The file in use.
    virtual const QString& FileName() const = 0;
};
