#pragma once
// The Polish words of the standard dialogs: the titles of message boxes, the texts of their
// buttons and the clipboard's failure. One table serves the program's own prompt
// (WidgetPrompt) and a translator that answers Qt's standard buttons with the same words, so
// a box made anywhere speaks as the program does. The Polish texts carry no "&" accelerators.

#include <QString>
#include <QStringView>
#include <span>

class QCoreApplication;
class QTranslator;

struct StandardText {
    QStringView library;  // the English text of the library, with its "&" marks
    QStringView polish;
};

// The eighteen pairs, in the order they are replaced at start.
std::span<const StandardText> StandardTexts();

// The Polish text of a library text, matched exactly; empty when the table has none.
QString PolishStandardText(QStringView library);

// The clipboard's failure: "Nie mogę otworzyć schowka " and the reason as given (no colon,
// no place-holders expanded in it).
QString ClipboardFailureText(const QString& reason);

// Installs, once per application, the translator of Qt's standard buttons, on top of the
// translators installed before it. A second call puts the same translator back on top
// instead of adding another. The application owns it.
QTranslator* InstallStandardTexts(QCoreApplication& app);
