#include "platform/WidgetPrompt.h"

#include "platform/StandardTexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

int WidgetUserPrompt::Ask(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons)
{
    QMessageBox box(QApplication::activeWindow());
    // Questions carry file names and other outside text: shown as written, never as mark-up.
    box.setTextFormat(Qt::PlainText);
    box.setText(message);
    switch (type) {
    case mtWarning:
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(PolishStandardText(u"Warning"));
        break;
    case mtError:
        box.setIcon(QMessageBox::Critical);
        box.setWindowTitle(PolishStandardText(u"Error"));
        break;
    case mtInformation:
        box.setIcon(QMessageBox::Information);
        box.setWindowTitle(PolishStandardText(u"Information"));
        break;
    case mtConfirmation:
        box.setIcon(QMessageBox::Question);
        box.setWindowTitle(PolishStandardText(u"Confirm"));
        break;
    case mtCustom: box.setWindowTitle(QApplication::applicationDisplayName()); break;
    }
    struct Map {
        TMsgDlgBtn ours;
        QMessageBox::StandardButton qt;
        int result;
        QStringView library;  // the button's text in the table of standard texts
    };
    // "All" means "yes, and the same for every later question of this kind".
    static const Map kButtons[] = {
        {mbYes, QMessageBox::Yes, mrYes, u"&Yes"},        {mbNo, QMessageBox::No, mrNo, u"&No"},
        {mbAll, QMessageBox::YesToAll, mrAll, u"&All"},   {mbOK, QMessageBox::Ok, mrOk, u"OK"},
        {mbCancel, QMessageBox::Cancel, mrCancel, u"Cancel"},
        {mbYesToAll, QMessageBox::YesToAll, mrAll, {}},
    };
    QMessageBox::StandardButtons shown;
    for (const Map& m : kButtons)
        if (buttons & m.ours)
            shown |= m.qt;
    if (!shown)
        shown = QMessageBox::Ok;
    box.setStandardButtons(shown);
    // Our own words on every button, whatever translations Qt found: the box reads the same
    // on a system without Qt's Polish texts.
    for (const Map& m : kButtons)
        if (QAbstractButton* button = box.button(m.qt); button && (buttons & m.ours))
            button->setText(m.library.isEmpty() ? QStringLiteral("Tak dla wszystkich") : PolishStandardText(m.library));
    box.setEscapeButton(shown & QMessageBox::Cancel ? QMessageBox::Cancel
                        : shown & QMessageBox::No   ? QMessageBox::No
                                                    : QMessageBox::NoButton);
    const int chosen = box.exec();
    for (const Map& m : kButtons)
        if (chosen == m.qt)
            return m.result;
    return CautiousAnswer(buttons);
}

std::optional<QString> WidgetFolderPrompt::ChooseFolder(const QString& title, const QString& start)
{
    QFileDialog dialog(QApplication::activeWindow(), title, start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

bool WidgetUserPrompt::AskText(const QString& caption, const QString& prompt, QString& value)
{
    bool ok = false;
    const QString answer =
        QInputDialog::getText(QApplication::activeWindow(), caption, prompt, QLineEdit::Normal, value, &ok);
    if (ok)
        value = answer;
    return ok;
}
