#pragma once
// The program's settings as every layer may see them: typed values by section and name,
// writes that belong together (Batch), and the file they are kept in. The settings store of
// storage/ implements it; every window reaches the settings values only through this
// (App().Config()), so it never depends on how or where the store keeps them. Code that
// needs the store's other tables (profiles, recent files, lists) is in storage/ or above and
// uses storage/database/MainConfig.h. Keys that several places read are spelled once, with
// their defaults, in platform/SettingKeys.h.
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

    // Writes that belong together, all of them or none: a store failing half-way would
    // otherwise leave new settings mixed with old ones. The writes made while a Batch lives
    // are kept by Commit(); a batch left without Commit (a write raised on the way) takes
    // them back, and the write's own error is the one that reaches the caller. Batches
    // nest; the outermost one decides.
    class Batch {
    public:
        explicit Batch(SettingsStore& Store) : FStore(Store) { FStore.BeginBatch(); }
        ~Batch()
        {
            if (FOpen) {
                try {
                    FStore.RollbackBatch();
                } catch (...) {
                    // The failure that left the batch open is the one to report.
                }
            }
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        // Raises the store's error when the writes cannot be kept.
        void Commit()
        {
            FOpen = false;
            FStore.CommitBatch();
        }

    private:
        SettingsStore& FStore;
        bool FOpen = true;
    };

protected:
    // A store that keeps each write as it comes has nothing to begin or take back.
    virtual void BeginBatch() {}
    virtual void CommitBatch() {}
    virtual void RollbackBatch() {}
};
