#pragma once
// An editor core on the select rig, with helpers for the editing tests: a read-only span
// laid over the text through the style event, and the undo records as short text.

#include "editor/tests/SelectRig.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_styles.h"

#include <QStringList>

struct EditRig : SelectRig {
    TSyntaxFormat locked;

    explicit EditRig(const QString& text = QString()) : SelectRig(text) { locked.SetReadOnly(true); }

    // Offsets From..To (exclusive) become read-only.
    void Protect(int From, int To)
    {
        core->OnGetStyleEntry = [this, From, To](TSyntMemoCore*, int pos, TStyleEntries& list, int& next) {
            if (pos >= From && pos < To) {
                list.Add(&locked, From, To);
                next = To;
            } else if (pos < From) {
                next = From;
            }
        };
    }
    QString Text() const { return core->Text(); }
    void Caret(int Pos) { core->SetCaretStrPos(Pos); }
    int CaretPos() const { return core->CaretStrPos(); }
    // "+ab@3", "-cd@1", "ab>cd@2" (replacement), one per record.
    QStringList Records() const
    {
        QStringList out;
        for (const TUndoRec& r : core->Lines()->UndoList()) {
            if (r.Operation == toDelete)
                out << QStringLiteral("-%1@%2").arg(r.DelText).arg(r.Position);
            else if (r.DelText.isEmpty())
                out << QStringLiteral("+%1@%2").arg(r.InsText).arg(r.Position);
            else
                out << QStringLiteral("%1>%2@%3").arg(r.DelText, r.InsText).arg(r.Position);
        }
        return out;
    }
};
