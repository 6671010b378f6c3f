#pragma once
// "System pluginów": the plug-in manager's window. It lists the plug-in folders the program
// found at start, each with whether its menus were taken, and opens the user's own plug-in
// folder; the main window shows it modally while it keeps it in fPlugin, and frees it
// afterwards.

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;

class TfPlugin : public QDialog {
    Q_OBJECT

public:
    explicit TfPlugin(QWidget* Owner = nullptr);

    struct Row {
        QString name;
        QString folder;
        QString state;
    };
    // Fills the list; an empty list says that no plug-in is installed and where one goes.
    void SetPlugins(const QList<Row>& Rows, const QString& UserFolder);

    QTreeWidget* lvPluginy = nullptr;
    QLabel* lInfo = nullptr;
    QPushButton* btnOtworzFolder = nullptr;
    QPushButton* btnZamknij = nullptr;
    // Opens the user's plug-in folder (the main window shows it in the desktop's file manager).
    std::function<void()> OnOtworzFolder;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
};

// The window while the main window shows it; null otherwise.
extern TfPlugin* fPlugin;
