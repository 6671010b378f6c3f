#pragma once
// "System pluginów": the plug-in manager's window. It holds its header for now; the main
// window shows it modally while it keeps it in fPlugin, and frees it afterwards.

#include <QDialog>

class TfPlugin : public QDialog {
    Q_OBJECT

public:
    explicit TfPlugin(QWidget* Owner = nullptr);

protected:
    void keyPressEvent(QKeyEvent* Event) override;
};

// The window while the main window shows it; null otherwise.
extern TfPlugin* fPlugin;
