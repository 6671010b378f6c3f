#pragma once
// What saving a remote document needs of the program's FTP window: the upload of the local
// copy to the address the document is named by. The main window provides it; the document
// finds it through DocumentHost::fFTP().
//
// The upload takes its time on the server's terms: the call returns at once and the answer
// comes later through the event loop, never from inside the call.

#include <QString>
#include <functional>

class QObject;

class FtpUpload {
public:
    virtual ~FtpUpload() = default;
    // Uploads LocalFile to Url, over the address's connection or a new one. `done` hears,
    // only while `receiver` lives, whether the server has the file now; failures have been
    // shown to the user by then.
    virtual void PutFile(const QString& Url, const QString& LocalFile, QObject* receiver,
                         std::function<void(bool)> done) = 0;
    // Whether a save may replace the file the server holds at Url now: false only when the
    // user chose to keep a server file that changed since the document was read. `done`
    // hears it only while `receiver` lives. Here: yes, at once, from inside the call.
    virtual void MayReplace(const QString& Url, QObject* receiver, std::function<void(bool)> done);
};

inline void FtpUpload::MayReplace(const QString&, QObject*, std::function<void(bool)> done) { done(true); }
