#pragma once
// What a project needs of the FTP window: its file fetched from a server and sent back, a
// connection to its server, and its folder kept in step with the server's. Addresses never
// hold a password: the FTP window takes it from the secret store by the address's account.
// Every answer comes later, through the event loop, once. The program's is made over the
// FTP window; tests answer by hand.

#include <QString>
#include <functional>
#include <memory>

class TfGlowny;

class ProjectFtp {
public:
    virtual ~ProjectFtp() = default;

    // Whether FTP support is on (the folders panel shows its page "FTP").
    virtual bool Enabled() const = 0;
    // Downloads Url into a new private copy: its name, or empty when that failed (the
    // failure was told).
    virtual void Download(const QString& Url, std::function<void(const QString& Copy)> Done) = 0;
    // Whether the server has the file Url.
    virtual void Exists(const QString& Url, std::function<void(bool)> Done) = 0;
    // Sends File to Url; true only when the server took it.
    virtual void Upload(const QString& Url, const QString& File, std::function<void(bool)> Done) = 0;
    // Connects the FTP window to Address.
    virtual void Connect(const QString& Address) = 0;
    // Keeps LocalFolder and the server's RemoteFolder in step in both directions.
    virtual void Synchronize(const QString& Address, const QString& LocalFolder, const QString& RemoteFolder) = 0;
};

std::unique_ptr<ProjectFtp> MakeWindowProjectFtp(TfGlowny& Glowny);
