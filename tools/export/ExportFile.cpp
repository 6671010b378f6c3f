#include "tools/export/ExportFile.h"

#include "editing/print/ecSyntExport.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal.h"
#include "platform/Stream.h"
#include "platform/TextCodings.h"

#include <memory>

namespace {

std::unique_ptr<TPlainTextSyntExport> ExporterFor(ExportFileFormat Format)
{
    switch (Format) {
    case ExportFileFormat::Html: return std::make_unique<THTMLSyntExport>();
    case ExportFileFormat::Rtf: return std::make_unique<TRTFSyntExport>();
    case ExportFileFormat::Text: break;
    }
    return std::make_unique<TPlainTextSyntExport>();
}

}  // namespace

void ExportFile(const QString& Library, const QString& File, ExportFileFormat Format, const QString& Out)
{
    RegisterLexerClasses();
    TSyntaxManager lexers;
    // The lexers of the other kinds of file would only be read, compiled and freed again.
    lexers.LoadForFile(Library, File);
    TSyntMemoCore memo;
    {
        TFileStream stream(File, TFileStream::fmOpenRead);
        memo.Lines()->LoadFromStream(stream, QStringConverter::Utf8);
    }
    // Read as UTF-8, so plain text goes out the same way.
    memo.Lines()->TextCoding = tcUTF8;
    // A file no lexer takes is still exported, as plain text.
    memo.SetSyntaxAnalyzer(lexers.AnalyzerForFile(File));
    const std::unique_ptr<TPlainTextSyntExport> exporter = ExporterFor(Format);
    exporter->SetSyntMemo(&memo);
    exporter->SetExportType(etAllText);
    // The output is made again by any run: a crash costs no more than the run, while
    // waiting until several megabytes are on the disk took longer than the export.
    TFileStream out(Out, TFileStream::fmRewrite);
    // Written as it is made: a large document is never held whole.
    exporter->SaveToStreamAsMade(out);
    out.Commit();
}
