#pragma once
// How one FTP session connects.

#include <QString>

struct FtpOptions {
    QString host;
    int port = 21;
    QString user;
    QString password;  // handed to the transfer library as a credential, never put in a URL
    bool passive = true;
    // Explicit TLS: AUTH TLS before USER, then every data connection protected as well.
    // The server must present a certificate valid for the host, from a trusted CA.
    bool tls = false;
    // With tls: a server that does not offer AUTH TLS is used in the clear. One that offers
    // it is held to a verified certificate all the same.
    bool tlsOptional = false;
    QString caFile;  // PEM file of the CAs to trust; empty: the system's
    int connectTimeoutMs = 30000;
    // A command, reply or transfer that moves nothing for this long is given up.
    int stallTimeoutMs = 60000;
};
