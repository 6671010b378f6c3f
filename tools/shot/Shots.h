#pragma once
// The windows taldrix-shot can show. Each entry builds its window from the arguments that
// follow its name and gives it back to be shown and grabbed; the tool owns it afterwards.

#include <QSize>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

struct ShotEntry {
    const char* name;
    const char* usage;  // the arguments after the name
    QSize size;         // the window's size unless --size is given
    std::function<std::unique_ptr<QWidget>(const QStringList& args)> make;
};

std::unique_ptr<QWidget> MakeMainWindowShot(const QStringList& args);
