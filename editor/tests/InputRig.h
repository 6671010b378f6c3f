#pragma once
// An editor control whose core records the commands it is asked to run. Typed characters
// (341, 342) also go into the text through the insertion primitive, so tests read real text
// and real undo records.

#include "editor/ecSyntMemo.h"
#include "engine/ecMemoStrings.h"

#include <QStringList>

class RecordingCore : public TSyntMemoCore {
public:
    // "341:a", "342:text", or the number of any other command.
    QStringList calls;

    void ExecCommand(int Command, void* Data) override
    {
        if (Command == 341 && Data) {
            const QChar c = *static_cast<QChar*>(Data);
            calls << QStringLiteral("341:") + c;
            InsertText(QString(c));
        } else if (Command == 342 && Data) {
            const QString s = QString::fromUtf16(static_cast<const char16_t*>(Data));
            calls << QStringLiteral("342:") + s;
            InsertText(s);
        } else {
            calls << QString::number(Command);
        }
    }
};

class RecordingMemo : public TCustomSyntaxMemo {
public:
    RecordingCore* core;
    explicit RecordingMemo(QWidget* Parent = nullptr) : RecordingMemo(Parent, new RecordingCore) {}

private:
    RecordingMemo(QWidget* Parent, RecordingCore* Core) : TCustomSyntaxMemo(Parent, Core), core(Core) {}
};
