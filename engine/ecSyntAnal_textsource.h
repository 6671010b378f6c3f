#pragma once
// A document's text and its analysis, shared by several editor controls: the source owns
// the text store and the analysis of it by the current lexer, and passes every change of
// the text and every notice of the analysis on to the objects listed as its clients.

#include "engine/CaretPos.h"
#include "engine/ecClientList.h"
#include "engine/ecSyntAnal_analysis.h"
#include "platform/Component.h"

#include <memory>
#include <vector>

class TSyntTextSource : public TComponent, public IecSyntClient {
    Q_OBJECT
    Q_PROPERTY(TSyntAnalyzer* SyntaxAnalyzer READ SyntaxAnalyzer WRITE SetSyntaxAnalyzer)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_CLASSINFO("default:ReadOnly", "False")

public:
    Q_INVOKABLE explicit TSyntTextSource(QObject* AOwner = nullptr);
    ~TSyntTextSource() override;

    // Lists an object once. Its interfaces (IecTextClient, IecSyntClient) are looked up
    // now: add a client once it is fully constructed. A destroyed client leaves the list.
    virtual void AddClient(QObject* Item);
    virtual void RemoveClient(QObject* Client);
    int ClientCount() const { return FClients.Count(); }
    QObject* Clients(int Index) const { return FClients.Items(Index); }

    virtual int CaretPosToStrPos(TCaretPos P) const;
    virtual TCaretPos StrPosToCaretPos(int Pos) const;
    virtual int LineLength(int Index) const;
    // The text store's change notice: the analysis first, then the text clients from the
    // last to the first.
    virtual void TextChanged(TSyntMemoStrings* Sender, int Pos, int Count, int LineChange);

    TSyntMemoStrings* Lines() const { return FLines.get(); }
    // Copies the lines into the own store.
    void SetLines(const TSyntMemoStrings& Value);
    TSyntAnalyzer* SyntaxAnalyzer() const { return FSyntRanges ? FSyntRanges->Owner() : nullptr; }
    // A new analysis for another lexer: every client takes the whole text anew.
    void SetSyntaxAnalyzer(TSyntAnalyzer* Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    TClientSyntAnalyzer* SyntObj() const { return FSyntRanges.get(); }

    // IecSyntClient: passed on, in list order, to the clients that take it.
    void FormatChanged() override;
    void Finished() override;
    void AnalysisFailed(const QString& Message) override;

protected:
    void Notification(QObject* AComponent, TOperation Operation) override;

private:
    std::unique_ptr<TSyntMemoStrings> FLines;
    std::unique_ptr<TClientSyntAnalyzer> FSyntRanges;
    bool FReadOnly = false;
    TSyntClientList FClients;
    // Compared only: the lexer's removal notice comes when it is half destroyed.
    const QObject* FLexer = nullptr;
};
