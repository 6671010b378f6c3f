#pragma once
// What the update service sends is taken only when it proves itself: addresses are https,
// the answer carries a signature of the service's key, every file its SHA-256 and its size,
// and every path stays inside the update folder.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QUrl>

// An answer's or a line's address as https: blanks become "%20"; anything but a well-formed
// https address with a host gives an invalid address.
QUrl HttpsUpdateUrl(const QString& Text);

// Whether Signature (base64 of 64 bytes) is the Ed25519 signature of Body under PublicKey
// (base64 of the raw 32-byte key). Any malformed part is no.
bool VerifyUpdateSignature(const QByteArray& Body, const QByteArray& Signature, const QString& PublicKey);

// Lower-case hex of the SHA-256 of everything a device holds, read from its start.
QString DeviceSha256(QIODevice& Device);
// Whether Text is a SHA-256 written as 64 hex digits (any case).
bool IsSha256Text(const QString& Text);
// A file's size in bytes as a "get" line gives it: decimal digits alone, at most 2^40;
// -1 for anything else.
qint64 UpdateFileSize(const QString& Text);

// The target of a relative path under UpdateFolder ("/" or "\" between names); empty with
// Error set when the path is empty, absolute, too long, leaves the folder ("..") or passes
// through a link.
QString ConfinedUpdatePath(const QString& UpdateFolder, const QString& Relative, QString* Error = nullptr);
