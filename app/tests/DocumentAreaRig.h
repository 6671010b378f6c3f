#pragma once
// The main window with its document area, files in a temporary folder, and the window's own
// questions answered in turn (the program box's heading and text are kept for checking).

#include "app/GlownyDocumentHost.h"
#include "app/tests/MainWindowRig.h"
#include "storage/database/LumConfig.h"
#include "workspace/TfMessageBox.h"

#include <QDialog>
#include <algorithm>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QMdiArea>
#include <QMenu>
#include <QTabWidget>

#include <deque>

// A menu's items as "caption|hint", the way the recent-file menus show and keep them.
inline QStringList MenuEntries(QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions())
        out << a->text() + u'|' + a->toolTip();
    return out;
}

struct DocumentAreaRig : MainWindowRig {
    struct Asked {
        QString heading;
        QString text;
    };
    std::vector<Asked> asked;
    std::deque<int> replies;  // mrNo when none is left
    TfGlowny::DialogRunner previousRunner;
    QStringList recent;

    void SetUp() override
    {
        MainWindowRig::SetUp();
        previousRunner = TfGlowny::SetDialogRunner([this](QDialog& dialog) {
            if (auto* box = qobject_cast<TfMessageBox*>(&dialog))
                asked.push_back({box->lTytul->text(), box->PlainText()});
            else if (auto* plain = qobject_cast<QMessageBox*>(&dialog))
                asked.push_back({plain->windowTitle(), plain->text()});
            else
                asked.push_back({dialog.windowTitle(), QString()});
            if (replies.empty())
                return int(mrNo);
            const int reply = replies.front();
            replies.pop_front();
            return reply;
        });
        window->OnMRU1Add = [this](const QString& name) { recent << name; };
    }
    void TearDown() override
    {
        TfGlowny::SetDialogRunner(previousRunner);
        MainWindowRig::TearDown();
    }

#ifdef TALDRIX_SOURCE_DATA
    // The vocabularies and data files the program ships, read from the source tree, and the
    // window's own settings for the documents, as in the program.
    void UseShippedData()
    {
        AppFolders f = Folders();
        f.programFolder = QStringLiteral(TALDRIX_SOURCE_DATA "/../");
        SetFolders(f);
        services.config = window->Config();
    }
#endif

    GlownyDocumentHost& host() { return static_cast<GlownyDocumentHost&>(window->Documents()); }
    QTabWidget* first() { return host().MDITabSet(); }
    QTabWidget* second() { return host().MDITabSet2(); }
    QMdiArea* mdi() { return host().MdiArea(); }

    // A file of `size` bytes (lines of text) under the temporary folder.
    QString file(const QString& name, qint64 size = 4)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        const QByteArray line(63, 'x');
        QByteArray block;
        while (block.size() < (1 << 20))
            block += line + '\n';
        for (qint64 left = size; left > 0; left -= block.size())
            f.write(block.constData(), std::min<qint64>(left, block.size()));
        return path;
    }
    void deleteLater() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};
