#pragma once
// Components that save themselves to and load themselves from the text form of component
// streams (engine/ecTextForm.h): lexers, the lexer library and the user styles. Loading
// asks the user about errors it can skip (Yes, No, All) and renames child components
// whose names clash with components their owner already has.

#include "engine/ecTextForm.h"
#include "platform/Component.h"

#include <QString>
#include <functional>

class QIODevice;

// Given the whole parsed file before anything of it is read: may drop child objects that
// the reading component does not need.
using TFormSelector = std::function<void(TFormObject& Form)>;

class TLoadableComponent : public TComponent {
    Q_OBJECT
    // A component placed on a form at design time keeps its position there; files keep it
    // after the other properties.
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_CLASSINFO("stored:Left", "IsDesignInfoStored")
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_CLASSINFO("stored:Top", "IsDesignInfoStored")
    Q_CLASSINFO("streamLast", "Left,Top")

public:
    explicit TLoadableComponent(QObject* owner = nullptr);

    // Ignored while this component loads itself (it keeps its name). While any loadable
    // component is loading, a name the owner already uses becomes the class name without
    // its first letter and the first free number (LibSyntAnalyzer1).
    void SetName(const QString& Value) override;

    // Raise EFOpenError / EFCreateError / EWriteError for files that cannot be used, and
    // EReadError (EParserError for text that is not in the text form) for bad content.
    // A save writes beside the file and renames, so a failed save leaves the old file.
    virtual void SaveToFile(const QString& FileName);
    virtual void SaveToStream(QIODevice& Stream);
    virtual void LoadFromFile(const QString& FileName);
    // A file compiled into the program (a Qt resource path such as ":/lexers/x.lxl").
    virtual void LoadFromResourceName(const QString& ResName);
    virtual void LoadFromStream(QIODevice& Stream);

    QString FileName() const { return FFileName; }

    int Left() const { return FLeft; }
    void SetLeft(int Value) { FLeft = Value; }
    int Top() const { return FTop; }
    void SetTop(int Value) { FTop = Value; }
    Q_INVOKABLE bool IsDesignInfoStored() const { return FLeft != 0 || FTop != 0; }

    bool IsSaving() const { return FSaving; }
    bool IsLoadingItself() const { return FSkipNewName; }

protected:
    // The reader's error callback: asks "Ignore this error?" with Yes, No and All; All
    // ignores every later error of the same load.
    virtual void OnReadError(const QString& Message, bool& Handled);
    // The classes the file may hold as child objects; none unless a container says so.
    virtual QList<const QMetaObject*> AllowedChildClasses() const { return {}; }
    // LoadFromStream reading only what `Select` leaves of the parsed file.
    void LoadSelectedFromStream(QIODevice& Stream, const TFormSelector& Select);

    QString FFileName;

private:
    bool FSkipNewName = false;
    bool FIgnoreAll = false;
    bool FSaving = false;
    int FLeft = 0;
    int FTop = 0;
};

// True while any loadable component reads a stream.
bool IsLoadableComponentLoading();

// Writes `Component` as text: with an owner, the owner is the root (sibling references
// go by name) and the component's children for that root are written inside it.
void SaveComponentToStream(const QObject* Component, QIODevice& Stream);
// Writes beside `FileName` and renames over it.
void SaveComponentToFile(const QObject* Component, const QString& FileName);

// Reads the text form into the existing `Component`. With an owner, the owner is the root:
// child objects (only of `AllowedChildClasses`) are created with it as owner and
// references are looked up among the file's objects and the owner's components.
// `Select`, when given, sees the parsed file first.
void LoadComponentFromStream(QObject* Component, QIODevice& Stream, const TReadErrorHandler& OnError,
                             const QList<const QMetaObject*>& AllowedChildClasses = {},
                             const TFormSelector& Select = {});
void LoadComponentFromFile(QObject* Component, const QString& FileName, const TReadErrorHandler& OnError,
                           const QList<const QMetaObject*>& AllowedChildClasses = {});
