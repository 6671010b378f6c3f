#pragma once
// What the uploads a scripted server received put in place. An upload from the window goes
// up under a temporary name of its own beside the target, is asked its size and is renamed
// onto its name; anything else (a STOR of the name itself, a temporary name left without
// its check or its rename) fails the test.

#include "remote/testing/ScriptedFtpServer.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

// The targets, in the order their uploads were sent.
inline QStringList PlacedUploads(const ScriptedFtpServer& server)
{
    static const QRegularExpression temporary(QStringLiteral("^\\.upload-[0-9a-z]+-(.+)\\.part$"));
    // The commands that touch files; folder changes, types and data ports between them do not count.
    static const QList<QByteArray> fileVerbs = {"STOR", "RETR", "SIZE", "MDTM", "RNFR", "RNTO",
                                                "DELE", "MKD",  "RMD",  "LIST", "MLSD", "NLST"};
    QList<QByteArray> commands;
    for (const QByteArray& c : server.Commands())
        if (fileVerbs.contains(c.left(c.indexOf(' '))))
            commands << c;
    QStringList placed;
    for (qsizetype i = 0; i < commands.size(); ++i) {
        if (!commands[i].startsWith("STOR "))
            continue;
        const QString sent = QString::fromUtf8(commands[i].mid(5));
        const QRegularExpressionMatch match = temporary.match(sent);
        if (!match.hasMatch()) {
            ADD_FAILURE() << "stored under its own name: " << sent.toStdString();
            continue;
        }
        const QString target = match.captured(1);
        const QList<QByteArray> expected = {"SIZE " + sent.toUtf8(), "RNFR " + sent.toUtf8(), "RNTO " + target.toUtf8()};
        const QList<QByteArray> next = commands.mid(i + 1, expected.size());
        EXPECT_EQ(next, expected) << "after STOR " << sent.toStdString();
        placed << target;
    }
    return placed;
}
