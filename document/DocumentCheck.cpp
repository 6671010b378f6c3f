#include "document/DocumentCheck.h"

#include "document/run/XParser.h"

#include <QTimer>

DocumentCheck::~DocumentCheck() = default;

XParserCheck::XParserCheck(const ITextView& Okno, TWariantyConfigFile& Warianty, QObject* Parent)
    : FParser(new TXParser(Okno, Warianty, Parent))
{
    FParser->onParseDone = [this](TXParser*) {
        if (OnDone)
            OnDone();
    };
}

XParserCheck::~XParserCheck()
{
    FParser->onParseDone = nullptr;
    delete FParser;
}

bool XParserCheck::Active() const { return FParser->Active(); }

bool XParserCheck::Run() { return FParser->Run(); }

void XParserCheck::RequestStop(std::function<void()> Stopped)
{
    // The checker's stop ends its program and gives its thread a short time; a thread still
    // running then ends on its own without touching the checker. Either way the check is over
    // for the window, which hears of it from the event loop, not from inside this call.
    FParser->Terminate();
    QTimer::singleShot(0, FParser, std::move(Stopped));
}

const QStringList& XParserCheck::Messages() const { return FParser->LA(); }

const QStringList& XParserCheck::LineNumbers() const { return FParser->LB(); }

void XParserCheck::ClearFindings() { FParser->ClearFindings(); }
