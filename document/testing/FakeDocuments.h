#pragma once
// The documents role for tests: answers from fields the test sets and keeps what it was
// asked. A host's stand-in that logs all it is asked in one list points DocumentsLog at it
// and gets the openings, the redraw locks and the activations there too.

#include "document/DocumentRoles.h"
#include "document/Okno.h"
#include "editor/ecSyntMemo.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <vector>

class FakeDocuments : public virtual DocumentsRole {
public:
    QPointer<TfOkno> active;
    QPointer<TfOkno> last;
    QPointer<TCustomSyntaxMemo> lastEditor;
    QList<TfOkno*> documents[2];  // DocumentWindows() of each tab set, by page
    TSyntaxManager* syntaxManager = nullptr;  // not owned
    TCheckTextCodingEvent detectEncoding;
    QString filter;
    // Every file asked to open in turn, and OtworzPlik's answer (null without it).
    QStringList openedFiles;
    std::function<TfOkno*(const QString& fileName)> openFile;
    // What OtworzDokument was asked, every argument, in turn; it answers as openFile.
    struct Made {
        QString fileName;
        bool linkedTab = false;
        QString showName;
        bool isTemplate = false;
        int place = 0;
    };
    std::vector<Made> made;
    // The redraw lock as the calls left it, every SetLastOkno in turn, and how often the
    // last window was activated.
    int lockDepth = 0;
    QList<TfOkno*> lastSet;
    int activations = 0;
    QStringList* DocumentsLog = nullptr;

    TfOkno* ActiveOkno() const override { return active; }
    TfOkno* lastOkno() const override { return last; }
    void SetLastOkno(TfOkno* Okno) override
    {
        lastSet << Okno;
        last = Okno;
    }
    TCustomSyntaxMemo* lastEdytor() const override { return lastEditor; }
    QList<TfOkno*> DocumentWindows(int TabSet) const override
    {
        return TabSet == 0 || TabSet == 1 ? documents[TabSet] : QList<TfOkno*>();
    }
    TfOkno* OtworzPlik(const QString& FileName, qint64 = -1, int = 0) override
    {
        openedFiles << FileName;
        log(QStringLiteral("OtworzPlik(%1)").arg(FileName));
        return openFile ? openFile(FileName) : nullptr;
    }
    TfOkno* OtworzDokument(const QString& FileName, bool LinkedTab = false, const QString& ShowName = {},
                           bool IsTemplate = false, int Place = 0) override
    {
        made.push_back({FileName, LinkedTab, ShowName, IsTemplate, Place});
        log(QStringLiteral("OtworzDokument(%1)").arg(FileName));
        return openFile ? openFile(FileName) : nullptr;
    }
    void MLockWindowUpdate(bool Lock) override
    {
        lockDepth += Lock ? 1 : -1;
        log(QStringLiteral("MLockWindowUpdate(%1)").arg(Lock ? QStringLiteral("true") : QStringLiteral("false")));
    }
    void ActivateLastWindow() override
    {
        ++activations;
        log(QStringLiteral("ActivateLastWindow"));
    }
    TSyntaxManager* SyntaxManager() const override { return syntaxManager; }
    TCheckTextCodingEvent DetectEncodingHandler() const override { return detectEncoding; }
    QString GenFilter() const override { return filter; }

private:
    void log(const QString& Entry)
    {
        if (DocumentsLog)
            *DocumentsLog << Entry;
    }
};
