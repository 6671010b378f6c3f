#pragma once
// What the user reads when a document cannot be opened or saved: Polish, the names shown
// exactly as they are (mark-up with every name escaped once), the cause the system gives,
// and the folder named where the folder is at fault.

#include <QString>

class Exception;

// Why Path cannot be opened: Error is the system's answer (OpenErrorOf); with none (0) the
// reading itself failed and Detail, the error's own text, is added for the record.
QString OpenFailureMessage(const QString& Path, int Error, const QString& Detail = QString());

// Why Path was not saved; Existed says whether a file of that name was there before, which
// the failed save left as it was.
QString SaveFailureMessage(const QString& Path, int Error, bool Existed, const QString& Detail = QString());

// The messages for a failure just caught: the system is asked again what stands in the way.
QString OpenFailureMessage(const QString& Path, const Exception& Error);
QString SaveFailureMessage(const QString& Path, qint64 Bytes, bool Existed, const Exception& Error);

// The document's side data (settings, backup copies) in Folder was not written; AfterSave
// says the document itself was just saved.
QString SideDataFailureMessage(const QString& Folder, const Exception& Error, bool AfterSave);

// The end of a message whose writing to Path failed: ": " and the system's reason, or, when
// it names none, the error's own text as a detail. Mark-up, like the messages above.
QString WriteFailureEnding(const QString& Path, const Exception& Error);
