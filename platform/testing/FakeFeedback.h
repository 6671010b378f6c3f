#pragma once
// The feedback role for tests: keeps every status text and every wait-window call. A host's
// stand-in that logs all it is asked in one list points FeedbackLog at it and gets the calls
// there too, as "ShowStatusMessage(text)" and "OknoCzekaj(true,text)".

#include "platform/FeedbackRole.h"

#include <QStringList>
#include <functional>
#include <vector>

class FakeFeedback : public virtual FeedbackRole {
public:
    struct Wait {
        bool shown;
        QString text;
    };
    std::vector<Wait> waits;  // every OknoCzekaj call in turn
    bool waitShown = false;   // the wait window as the calls left it
    QStringList statusMessages;
    QStringList* FeedbackLog = nullptr;
    // Runs at each status text, once it is kept: a driven point of the caller's run.
    std::function<void(const QString&)> onStatus;

    void ShowStatusMessage(const QString& Msg) override
    {
        statusMessages << Msg;
        if (FeedbackLog)
            *FeedbackLog << QStringLiteral("ShowStatusMessage(%1)").arg(Msg);
        if (onStatus)
            onStatus(Msg);
    }
    void OknoCzekaj(bool Pokaz, const QString& Kom = {}) override
    {
        waits.push_back({Pokaz, Kom});
        waitShown = Pokaz;
        if (FeedbackLog)
            *FeedbackLog << QStringLiteral("OknoCzekaj(%1,%2)").arg(Pokaz ? QStringLiteral("true") : QStringLiteral("false"), Kom);
    }
};
