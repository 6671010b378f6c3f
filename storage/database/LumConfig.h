#pragma once
// Named settings as rows (section, name, value) of the table tx_config in an SQLite file,
// with typed reads that fall back to a default and writes that update or insert. The same
// file holds the tables other windows keep their rows in (connection profiles without
// their passwords, recent files, the documents open at exit, clipboards, lists); a project
// file is a settings file of the same layout.
//
// Section and name are stored with ASCII letters lowered, so reads and writes ignore their
// case; values are stored whole. A file that cannot be opened or is no database is left
// untouched and the next of config1.db ... config5.db beside it is used; a file another
// program is writing to is waited for (15 s), never replaced. Either way the user is told
// once. A store opened without alternative names (a project file) tries its own name only
// and leaves telling the user to its owner: edits must never land in a new empty file the
// user did not choose.

#include "platform/SettingsStore.h"

#include <QString>
#include <memory>

class TLumDatabase;

class TLumConfig : public SettingsStore {
public:
    enum class Names {
        WithAlternatives,  // config1.db ... config5.db when the name is unusable; the user is told
        NoAlternatives,    // the name or nothing; OpenError() tells why, nothing is shown
    };

    // Opens or creates the file (created readable by the user alone) and prepares its
    // tables; with fTestSave the counter global/licznik grows by one. Never raises: without
    // a usable file LumDB() is null, reads answer their defaults and writes do nothing.
    explicit TLumConfig(const QString& lFileName, bool fTestSave = true, Names names = Names::WithAlternatives);
    ~TLumConfig() override;
    TLumConfig(const TLumConfig&) = delete;
    TLumConfig& operator=(const TLumConfig&) = delete;

    // Writes raise the engine's error (a full disk, a file locked for longer than the wait).
    void SetValue(const QString& S, const QString& N, const QString& V) override;
    void SetValueInt(const QString& S, const QString& N, int V) override;
    // "1" or "0".
    void SetValueBool(const QString& S, const QString& N, bool V) override;
    QString GetValue(const QString& S, const QString& N, const QString& D) override;
    // D also when the stored text is not a whole number of 32 bits.
    int GetValueInt(const QString& S, const QString& N, int D) override;
    // True exactly when the stored text is "1".
    bool GetValueBool(const QString& S, const QString& N, bool D) override;

    // The open database, for the other tables and their transactions.
    TLumDatabase* LumDB() const { return fLumDB.get(); }
    // The file in use: it carries a number when the given name was unusable.
    const QString& FileName() const override { return fFileName; }
    // Without alternative names: why the file could not be used (Polish, with the engine's
    // message), empty when it is in use.
    const QString& OpenError() const { return fOpenError; }

    // Slots the owner keeps its own state in; the store never reads them.
    const QString& Value1() const { return fVal1; }
    void setValue1(const QString& v) { fVal1 = v; }
    const QString& Value2() const { return fVal2; }
    void setValue2(const QString& v) { fVal2 = v; }
    const QString& Value3() const { return fVal3; }
    void setValue3(const QString& v) { fVal3 = v; }
    bool Check1() const { return fChk1; }
    void setCheck1(bool v) { fChk1 = v; }
    bool Check2() const { return fChk2; }
    void setCheck2(bool v) { fChk2 = v; }
    bool Check3() const { return fChk3; }
    void setCheck3(bool v) { fChk3 = v; }

    // The file name of a numbered attempt: config.db, config1.db, ... config5.db.
    static QString AttemptFileName(const QString& lFileName, int attempt);

protected:
    // A batch is a transaction of the database; without a usable file the writes do
    // nothing, so there is nothing to keep or take back.
    void BeginBatch() override;
    void CommitBatch() override;
    void RollbackBatch() override;

private:
    std::unique_ptr<TLumDatabase> fLumDB;
    QString fFileName;
    QString fOpenError;
    QString fVal1;
    QString fVal2;
    QString fVal3;
    bool fChk1 = false;
    bool fChk2 = false;
    bool fChk3 = false;
};
