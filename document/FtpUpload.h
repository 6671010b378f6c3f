#pragma once
// What saving a remote document needs of the main window's FTP window: the connection for
// an address and the upload of the local copy. The FTP window implements it beside being a
// QObject; the document finds it through DocumentHost::fFTP().

#include <QString>

class FtpUpload {
public:
    virtual ~FtpUpload() = default;
    // The connection for the address, opened when there is none; below 0 when none can be had.
    virtual int FindOrOpenURL(const QString& Url, int Connection) = 0;
    // Uploads LocalFile to Url over the connection; whether the server has it.
    virtual bool PutFile(int Connection, const QString& Url, const QString& LocalFile) = 0;
};
