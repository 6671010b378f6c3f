// The character sets of the .kod files, the "Strona kodowa" menu and the coding detection
// every document's text store runs on load.

#include "app/Glowny.h"
#include "document/encoding/CharacterSets.h"
#include "document/encoding/CodePageList.h"
#include "document/encoding/EncodingDetection.h"
#include "platform/AppFolders.h"

#include <QMenu>
#include <QPointer>

// Fills one list of character sets from the program folder and hands it, together with
// LockChangeCodePage, to the free DetectEncoding function each time the handler made here is
// called; the code page menu is built on its own from a separate table of entries.
void TfGlowny::WczytajKodowaniaZnakow()
{
    FListaKodowanie->WczytajKodowaniaZnakow(Folders().programFolder + QStringLiteral("data/charset"));
}

void TfGlowny::WczytajMenuCodePages()
{
    for (const CodePageMenuEntry& entry : CodePageMenuEntries()) {
        if (entry.IsSeparator()) {
            mnStronaKodowa->addSeparator()->setData(-1);
            continue;
        }
        QAction* item = mnStronaKodowa->addAction(entry.Caption);
        item->setObjectName(QStringLiteral("mnCodePage%1").arg(entry.Tag));
        item->setData(entry.Tag);
        item->setCheckable(true);
    }
}

void TfGlowny::DetectEncoding(TSyntMemoStrings* Sender, TStream& Stream, TTextCoding& TextCoding)
{
    ::DetectEncoding(*FListaKodowanie, LockChangeCodePage, Sender, Stream, TextCoding);
}

TCheckTextCodingEvent TfGlowny::DetectEncodingHandler()
{
    // The handler holds a guarded pointer, so a call that comes after the window is gone does
    // nothing and leaves TextCoding as it was passed in.
    return [window = QPointer<TfGlowny>(this)](TSyntMemoStrings* Sender, TStream& Stream, TTextCoding& TextCoding) {
        if (window)
            window->DetectEncoding(Sender, Stream, TextCoding);
    };
}
