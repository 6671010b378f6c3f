#pragma once
// The interfaces through which a document's text, its analysis and the editor controls
// tell each other about changes. Implementers are plain objects (editor controls, the
// text source, the tree view); nothing here counts references or frees anything. A holder
// that must survive its client being destroyed first keeps a TClientRef, which turns null
// at the client's destruction.


#include <QString>
#include <QtCore/qnamespace.h>
#include <QtGlobal>
#include <memory>

class TSyntMemoStrings;
class TStyleEntries;

// The common base: a token whose weak references TClientRef holds.
class IecClientBase {
public:
    IecClientBase() = default;
    // A copy is another object: it gets its own token.
    IecClientBase(const IecClientBase&) {}
    IecClientBase& operator=(const IecClientBase&) { return *this; }

protected:
    virtual ~IecClientBase() = default;

private:
    template <class T>
    friend class TClientRef;
    std::shared_ptr<const bool> FAlive = std::make_shared<const bool>(true);
};

// A reference to a client the holder does not own: null once the client is destroyed.
template <class T>
class TClientRef {
public:
    TClientRef() = default;
    TClientRef(T* Client) { Set(Client); }
    void Set(T* Client)
    {
        FClient = Client;
        FAlive = Client ? std::weak_ptr<const bool>(static_cast<const IecClientBase*>(Client)->FAlive)
                        : std::weak_ptr<const bool>();
    }
    TClientRef& operator=(T* Client)
    {
        Set(Client);
        return *this;
    }
    T* Get() const { return FAlive.expired() ? nullptr : FClient; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    T* FClient = nullptr;
    std::weak_ptr<const bool> FAlive;
};

// Told that the text changed.
class IecTextClient : public virtual IecClientBase {
public:
    // Sender: the text store that changed. Pos: offset of the change, -1 when the whole
    // text was replaced. Count: characters inserted (positive) or deleted (negative).
    // LineChange: lines added (positive) or removed (negative).
    virtual void TextChanged(TSyntMemoStrings* Sender, int Pos, int Count, int LineChange) = 0;
};

// Told about an analysis: styles changed (repaint), or a pass reached the end of the text.
class IecSyntClient : public virtual IecClientBase {
public:
    virtual void FormatChanged() = 0;
    virtual void Finished() = 0;
    // A pass failed and no Finished follows it; Message says why (already reported to the
    // user). The results of the last finished pass still answer.
    virtual void AnalysisFailed(const QString& Message) { Q_UNUSED(Message) }
};

// What an editor control asks the clients registered with it.

class IecSyntMemoClient : public virtual IecClientBase {
public:
    // The caret moved; true ends the asking of further clients and repaints everything.
    virtual bool CaretPosChanged() = 0;
};

class IecSyntMemoPlugIn : public virtual IecClientBase {
public:
    // Shortcut: the 16-bit key value (virtual-key code with the shift, ctrl and alt bits).
    virtual bool KeyDownHook(quint16 ShortCut) = 0;
    virtual bool MouseDownHook(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) = 0;
    virtual void CursorHook(int X, int Y, Qt::KeyboardModifiers Shift, Qt::CursorShape& Cursor) = 0;
};

class IecSyntMemoPlugIn2 : public virtual IecClientBase {
public:
    // The editor has scrolled.
    virtual void ScrolledNotice() = 0;
};

class IecExternalFormatter : public virtual IecClientBase {
public:
    // Appends the style entries covering Pos; returns the next position where they change,
    // or -1.
    virtual int GetStyleEntries(int Pos, TStyleEntries& Entries) = 0;
    // Brings the formatter's own analysis up to Pos.
    virtual void AnalyzeTo(int Pos) = 0;
};

class IecCommandHook : public virtual IecClientBase {
public:
    // Data: the command's argument (a caret position, a character or a string), or none.
    virtual void BeforeExecute(int Command, void* Data, bool& Handled) = 0;
    virtual void AfterExecute(int Command, void* Data, bool& Handled) = 0;
    virtual void QueryEnabled(int Command, void* Data, bool& Enabled) = 0;
};
