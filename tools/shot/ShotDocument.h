#pragma once
// The main window as the document shots show it (tabs, side panels folded) and a document
// opened in it from given bytes, its analysis finished so the picture shows every colour.

#include <QByteArray>
#include <QSize>
#include <QString>

class TfGlowny;
class TfOkno;

TfGlowny* NewDocumentShotWindow(QSize Size);
// Writes Bytes to Path, making its folder; answers Path.
QString WriteShotFile(const QString& Path, const QByteArray& Bytes);
// Writes Bytes as Name into the user folder and opens it; null when the window refused.
TfOkno* OpenShotDocument(TfGlowny* Window, const QString& Name, const QByteArray& Bytes);
