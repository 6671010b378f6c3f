#pragma once
// Values crossing between scripts and the program's objects: arguments by their type words,
// and the published properties a script reads and writes by name.

#include "scripting/pascal/PascalValue.h"

class QObject;
class TPropInfo;
class TScriptAdapter;

// Converts `value` in place to what `word` asks for; raises (EConvertError, ERangeError,
// EInvalidCast, EScriptError) when it does not convert, leaving the call unmade.
void ConvertScriptArg(int word, PascalValue& value);
// A set value's mask, or the mask an array of ordinals 0..31 stands for.
quint32 ScriptSetMask(const PascalValue& value);

// Published properties: whether the script can read/write this one by name (ordinals,
// enumerations, Booleans, characters, floats, strings, sets, objects).
bool IsScriptProperty(const TPropInfo& prop);
PascalValue ReadScriptProperty(const TScriptAdapter& adapter, QObject* object, const TPropInfo& prop);
// Raises, the property unchanged, for an empty text to a character, an object of another
// class, a non-object value to an object property, or a value out of the property's range.
void WriteScriptProperty(QObject* object, const TPropInfo& prop, const PascalValue& value);
