#pragma once
// The background syntax check as the document window drives it: start a check, learn when
// its findings are in, and ask a running one to stop without waiting for it on the spot.
// The window's close goes on when the check reports that it stopped, so a check that takes
// its time never holds the program in a loop of its own.

#include <QStringList>
#include <functional>
#include <memory>

class ITextView;
class QObject;
class TWariantyConfigFile;
class TXParser;

class DocumentCheck {
public:
    virtual ~DocumentCheck();

    virtual bool Active() const = 0;
    // Starts a check where the document's language allows one; whether one started.
    virtual bool Run() = 0;
    // Asks a running check to stop; Stopped runs later on the user-interface thread once it
    // has. A check that never reports leaves Stopped uncalled: the caller keeps a deadline.
    virtual void RequestStop(std::function<void()> Stopped) = 0;
    virtual const QStringList& Messages() const = 0;
    // The 1-based line of each message as decimal text, in step with Messages.
    virtual const QStringList& LineNumbers() const = 0;
    // Drops the findings: an edit that added or removed lines leaves them pointing elsewhere.
    virtual void ClearFindings() = 0;

    // The findings of a finished check are in.
    std::function<void()> OnDone;
};

// The checker of document/run behind that interface.
class XParserCheck : public DocumentCheck {
public:
    XParserCheck(const ITextView& Okno, TWariantyConfigFile& Warianty, QObject* Parent);
    ~XParserCheck() override;

    bool Active() const override;
    bool Run() override;
    void RequestStop(std::function<void()> Stopped) override;
    const QStringList& Messages() const override;
    const QStringList& LineNumbers() const override;
    void ClearFindings() override;
    TXParser& Parser() { return *FParser; }

private:
    TXParser* FParser;  // owned by Parent, so that it goes with the window
};
