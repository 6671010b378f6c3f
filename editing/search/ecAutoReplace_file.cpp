// The list file: one entry per line, read in the coding its byte-order mark names (the
// system ANSI code page without one), written back in that coding with CR LF after every
// line.

#include "editing/search/ecAutoReplace.h"

#include "engine/ecMemoStrings.h"
#include "platform/Exception.h"
#include "platform/Stream.h"
#include "engine/ecStrUtils_text.h"

namespace {

void WriteList(const QString& FileName, const QString& Text, TTextCoding Coding)
{
    TSyntMemoStrings store;
    store.SetTextStr(Text);
    store.TextCoding = Coding;
    store.SkipSignature = false;
    TFileStream stream(FileName, TFileStream::fmCreate);
    store.SaveToStream(stream, TCharLoss::Refuse);
    stream.Commit();
}

}  // namespace

void TSyntAutoReplace::LoadFromFile(const QString& FileName)
{
    TSyntMemoStrings store;
    try {
        TFileStream stream(FileName, TFileStream::fmOpenRead);
        store.LoadFromStream(stream);
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("Nie udało się odczytać listy Auto-Replace z pliku %1: %2")
                            .arg(FileName, e.Message()));
    }
    FFileCoding = store.TextCoding;
    FLoadedLossy = store.LossyLoad();
    SetItems(SplitLines(store.GetTextStr()));
}

void TSyntAutoReplace::SaveToFile(const QString& FileName) const
{
    QString text;
    qsizetype size = 0;
    for (const QString& line : FItems)
        size += line.size() + 2;
    text.reserve(size);
    for (const QString& line : FItems) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    // A list never read from a file, or one that gained characters its file's code page
    // cannot hold, is written as UTF-8 rather than with those characters lost.
    const TTextCoding coding = FFileCoding.value_or(tcUTF8);
    try {
        try {
            WriteList(FileName, text, coding);
        } catch (const ELostCharsError&) {
            WriteList(FileName, text, tcUTF8);
        }
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("Nie udało się zapisać listy Auto-Replace do pliku %1: %2")
                            .arg(FileName, e.Message()));
    }
}
