#pragma once
// The text form of component streams: the format of lexer files, the lexer library, the
// user styles file and multi-replace sets. A file is one object (header, property lines,
// child objects, end); property values are numbers, names, quoted strings with #nn codes,
// sets, lists of lines, collections and binary blocks.
//
// Writing walks the published properties of the objects (platform/Reflection.h) and
// leaves out what is not stored. Reading happens in two steps: the whole text is parsed
// into a TFormObject tree first, so text that is not in the text form fails with the line
// of the fault before anything is touched; then the tree is applied to the objects,
// with component references resolved by name once everything is read.

#include "platform/Exception.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QMetaObject;
class QObject;

// Text that is not in the text form; the message starts with the line number.
TALDRIX_DECLARE_EXCEPTION(EParserError, EReadError)
// A class the file kind does not allow, or one nobody registered.
TALDRIX_DECLARE_EXCEPTION(EClassNotFound, EReadError)

// Objects, collections and lists nest at most this deep; real files need about six levels.
inline constexpr int TextFormMaxDepth = 32;
// A string of more characters starts on a new line; a quoted run ends there too.
inline constexpr int TextFormLineLength = 64;

// ---- the parsed form ----

enum class TFormValueType { Integer, Float, String, Ident, Set, List, Collection, Binary, Nil };

struct TFormProperty;

struct TFormItem {
    std::vector<TFormProperty> Props;
    int Line = 0;
};

struct TFormValue {
    TFormValueType Type = TFormValueType::Nil;
    qint64 Int = 0;
    double Float = 0;
    QString Text;                  // String, Ident
    QStringList Names;             // Set elements
    std::vector<TFormValue> List;  // List
    std::vector<TFormItem> Items;  // Collection
    QByteArray Bytes;              // Binary
    int Line = 0;
};

struct TFormProperty {
    QString Name;  // dotted for sub-objects: "Font.Color"
    TFormValue Value;
    int Line = 0;
};

struct TFormObject {
    QString Name;  // empty when the header names only the class
    QString ClassName;
    std::vector<TFormProperty> Props;
    std::vector<TFormObject> Children;
    int Line = 0;
};

// Parses a whole file (bytes as stored: ASCII, UTF-8 with or without byte-order mark;
// bytes that are not UTF-8 are taken in the system ANSI code page). Raises EParserError.
TFormObject ParseTextForm(const QByteArray& data);

// ---- writing ----

// The text form of `component` with the children it lists for `root` (GetChildren),
// lines ending in CR LF; UTF-8 with a byte-order mark only when a name needs it.
QByteArray WriteTextForm(const QObject* component, const QObject* root);
// The value of a string as the text form writes it, for a value that starts on a line
// at `level` (continuation lines stay at the level where the string starts).
QString TextFormString(const QString& value, int level);

// ---- reading ----

// An error the reader can skip (an unknown property, a value that does not fit). The
// handler sets `handled` to skip it; otherwise the read fails with EReadError.
using TReadErrorHandler = std::function<void(const QString& message, bool& handled)>;

struct TTextFormReadOptions {
    // The owner of created child objects, and where references are looked up besides the
    // objects of the file itself (its direct children and itself); null: the component.
    QObject* Root = nullptr;
    // The classes a child object of the file may be; none by default.
    QList<const QMetaObject*> AllowedChildClasses;
    TReadErrorHandler OnError;
};

// Applies a parsed object to an existing `component`: its properties, then its child
// objects, created by class name (ClassRegistry) with the root as owner and joined to
// their stream parent (SetParentComponent). References name components of the file
// (under the names the file gives them, even when a clash renamed one) or of the root,
// and must fit the property's class; names found nowhere leave the reference empty.
// Every component read is in the loading state until its Loaded(), which runs after the
// references are resolved, also when the read fails. Raises EReadError (or a derived
// error) for an error not handled; a header of another class or a child class not
// allowed fails before anything is applied.
void ReadTextForm(QObject* component, const TFormObject& form, const TTextFormReadOptions& options);
