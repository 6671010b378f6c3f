/*
 * Moves the text of the slots between memory and their files. Load reads a whole file, works out
 * its coding, decodes it and splits it into lines; Save joins the lines and writes them in the
 * coding the slot remembers. The two are tied by keepFile: Load sets it when the file was not read
 * exactly, Save then returns without writing, and SetText clears it. A slot index outside 0 to 9
 * makes FSlots.at throw std::out_of_range.
 */
#include "app/ClipboardSlots.h"

#include "platform/Exception.h"
#include "engine/ecStrUtils_text.h"

#include <QBuffer>
#include <QFile>
#include "platform/AtomicFileWriter.h"
#include <algorithm>

namespace {

constexpr int kDefaultCharset = 1;  // the ANSI code page setting
constexpr int kHintLength = 200;

}  // namespace

QString ClipboardSlots::FileName(const QString& DataFolder, int Index)
{
    return DataFolder + QStringLiteral("data/clipboard%1.txt").arg(Index);
}

QString ClipboardSlots::Text(int Index) const { return FSlots.at(Index).lines.join(QStringLiteral("\r\n")); }

void ClipboardSlots::SetText(int Index, const QString& Text)
{
    Slot& slot = FSlots.at(Index);
    // The coding stays as Load left it, so new text goes out in the coding of the old file.
    slot.lines = SplitLines(Text);
    slot.keepFile = false;
}

void ClipboardSlots::Load(int Index, const QString& FileName)
{
    Slot& slot = FSlots.at(Index);
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        slot.keepFile = true;
        throw Exception(QStringLiteral("Nie udało się odczytać pliku %1: %2").arg(FileName, file.errorString()));
    }
    QByteArray bytes = file.readAll();
    // After a failure readAll still returns the bytes it got, so only error() tells a partial read
    // from a whole one.
    if (file.error() != QFileDevice::NoError) {
        slot.keepFile = true;
        throw Exception(QStringLiteral("Nie udało się odczytać pliku %1: %2").arg(FileName, file.errorString()));
    }
    file.close();

    QBuffer mark(&bytes);
    mark.open(QIODevice::ReadOnly);
    const TTextCoding coding = DetectTextCoding(mark);
    // The position after detection is taken as the mark's length, 3 for the UTF-8 mark EF BB BF.
    const qsizetype markSize = mark.pos();
    mark.close();
    TDecodeResult decoded = DecodeTextByCoding(bytes.sliced(markSize), coding, kDefaultCharset, 0);
    bytes = QByteArray();

    slot.lines = SplitLines(decoded.Text);
    // Read without a mark: written back as UTF-8 with one, so no character of the slot is
    // lost to the code page.
    slot.coding = coding == tcAnsi ? tcUTF8 : coding;
    slot.keepFile = decoded.Lossy;
    if (decoded.Lossy)
        throw Exception(QStringLiteral("Plik %1 zawiera bajty, które nie są znakami jego kodowania. "
                                       "Schowek %2 nie zostanie w nim zapisany, aby niczego nie utracić.")
                            .arg(FileName)
                            .arg(Index));
}

void ClipboardSlots::Save(int Index, const QString& FileName) const
{
    const Slot& slot = FSlots.at(Index);
    if (slot.keepFile)
        return;
    QString text;
    qsizetype size = 0;
    for (const QString& line : slot.lines)
        size += line.size() + 2;
    text.reserve(size);
    for (const QString& line : slot.lines) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    TAtomicFileWriter file(FileName);
    try {
        if (!file.Open())
            throw Exception(file.Reason());
        WriteTextSignature(file.Device(), slot.coding);
        WriteTextByCoding(text, file.Device(), slot.coding, kDefaultCharset, 0);
        if (!file.Commit())
            throw Exception(file.Reason());
    } catch (const Exception& e) {
        // Failures of Open, of the writing and of Commit all end here, so each drops the
        // unfinished output and names the file.
        file.Cancel();
        throw Exception(QStringLiteral("Nie udało się zapisać pliku %1: %2").arg(FileName, e.Message()));
    }
}

QString ClipboardSlots::Hint(int Index) const
{
    const QStringList& lines = FSlots.at(Index).lines;
    QString prefix;
    qsizetype total = 0;
    // The total counts the whole text while the prefix stops growing near the limit, so a huge
    // slot is walked but not copied.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            total += 2;
            if (prefix.size() < kHintLength)
                prefix += QStringLiteral("\r\n");
        }
        total += lines[i].size();
        if (prefix.size() < kHintLength)
            prefix += QStringView(lines[i]).left(kHintLength - prefix.size());
    }
    // 199 characters come back whole; exactly 200 already get the dots.
    if (total < kHintLength)
        return prefix;
    // A line break added at 199 characters makes the prefix 201 long, hence the cut.
    return prefix.left(kHintLength) + QStringLiteral("...");
}

bool ClipboardSlots::HasContent(int Index) const
{
    // Blanks and control characters are everything up to the space.
    for (const QString& line : FSlots.at(Index).lines)
        if (std::any_of(line.cbegin(), line.cend(), [](QChar c) { return c.unicode() > u' '; }))
            return true;
    return false;
}
