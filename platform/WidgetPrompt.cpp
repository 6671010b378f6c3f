#include "platform/WidgetPrompt.h"

#include "platform/StandardTexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLayout>
#include <QInputDialog>
#include <QMessageBox>

#include <algorithm>

void CloseOpenMenus()
{
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        // One that refuses to close is left as it is rather than asked for ever.
        if (QApplication::activePopupWidget() == popup)
            break;
    }
}

void FitTitle(QDialog& dialog)
{
    // The frame's title is drawn in the title bar's font, at most a little larger and bold
    // than the dialog's; beside it the frame keeps room for its icon and buttons.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int title = std::max(QFontMetrics(font).horizontalAdvance(dialog.windowTitle()),
                               QFontMetrics(dialog.font()).horizontalAdvance(dialog.windowTitle()) * 5 / 4);
    const int needed = title + 160;
    // A size its maker fixed stays as it is.
    QLayout* layout = dialog.layout();
    if (dialog.minimumWidth() == dialog.maximumWidth() || (layout && layout->sizeConstraint() == QLayout::SetFixedSize))
        return;
    if (dialog.minimumWidth() >= needed)
        return;
    // A layout that sets the dialog's least size itself (the question for a line of text
    // does) would take the width back at once; by default it keeps one set here.
    if (layout && layout->sizeConstraint() != QLayout::SetDefaultConstraint &&
        layout->sizeConstraint() != QLayout::SetNoConstraint)
        layout->setSizeConstraint(QLayout::SetDefaultConstraint);
    dialog.setMinimumWidth(needed);
}

int WidgetUserPrompt::Ask(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons)
{
    CloseOpenMenus();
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
    CloseOpenMenus();
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(value);
    dialog.setOkButtonText(PolishStandardText(u"OK"));
    dialog.setCancelButtonText(PolishStandardText(u"Cancel"));
    // Sized for its one line of text, the dialog would cut its own title short.
    FitTitle(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.textValue();
    return true;
}
