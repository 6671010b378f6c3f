#pragma once
// The notices of the update answer, carried out by the start timer every fourth second:
// messages, questions, web pages, the offer of a new installer and the request to quit. A
// notice leaves the file before it is shown, so it is shown once; a pending download stops
// the walk, so that notices behind it wait for their files.

#include "app/update/UpdateAnswer.h"

#include <QUrl>

// What the notices do in the program; tests and the fuzzer record it instead.
class UpdateNoticeActions {
public:
    virtual ~UpdateNoticeActions() = default;
    virtual void ShowPlain(const QString& Text) = 0;
    // The installer offer; Html is mark-up. True for yes.
    virtual bool AskInstall(const QString& Html, const QString& Title) = 0;
    virtual void Install(const QUrl& Url, const QString& Sha256) = 0;
    // A question whether to open an address; true for yes.
    virtual bool AskOpen(const QString& Text, const QString& Title) = 0;
    virtual void OpenAddress(const QUrl& Url) = 0;
    // A web page in the message window: address, width, height, resizable, modal.
    virtual void ShowPage(const QStringList& Fields) = 0;
    // Closes the program the ordinary way (documents may ask to be saved).
    virtual void Quit() = 0;
};

// Walks the answer file once. False when the walk ended the tick: a download is pending, the
// installer was accepted or the program was asked to quit.
bool RunUpdateNotices(UpdateAnswerFile& Answer, UpdateNoticeActions& Actions);
