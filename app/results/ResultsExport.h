#pragma once
// The "Wyniki" table saved to a file: CSV, HTML, a spreadsheet (the XML workbook format
// spreadsheet programs open as .xls) and a word-processor document (an RTF table, which
// they open as .doc). Cell texts come from compiler output and database rows, so each
// format gets them escaped: no cell can add mark-up, cells or control words.
//
// The file is written beside its target and renamed over it only when complete: a failed
// export leaves whatever was there.

#include <QString>

class QAbstractItemModel;

enum class ResultsFormat { Csv, Html, Xls, Doc };

// The file's whole text, UTF-8 (the RTF is 7-bit with escapes): the header line, then the rows.
QByteArray ResultsExportText(const QAbstractItemModel& Model, ResultsFormat Format);

// Writes the export to FileName; raises Exception with a message for the user on failure.
void ExportResults(const QAbstractItemModel& Model, ResultsFormat Format, const QString& FileName);
