/*
 * Keeps the one services pointer behind App(), which falls back to a default object while the
 * pointer is null, so callers never test for it. The default prints messages to stderr and answers
 * questions without waiting. The pointer is not owned: whoever registers an object must unregister
 * it before destroying it.
 */
#include "platform/AppServices.h"

#include "platform/FeedbackRole.h"

#include <cstdio>
#include <utility>

namespace {

// Before the main window exists nothing can be shown; say it where a developer sees it
// and answer questions with the cautious choice.
class DefaultServices final : public AppServices {
public:
    void MyShowMessage(const QString& body, const QString& title, int) override
    {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title.isEmpty() ? QStringLiteral("Uwaga!") : title),
                     qUtf8Printable(body));
    }
    void ShowMessageError(const QString& body, const QString& title) override
    {
        MyShowMessage(body, title, MB_ICONERROR);
    }
    int MyMessageBox(const QString& text, const QString& title, int flags, const QString&, bool, bool) override
    {
        MyShowMessage(text, title, flags);
        // The low bits decide: MB_YESNOCANCEL (3) and MB_OKCANCEL (1) both have bit 0 set and give
        // mrCancel, while MB_YESNO (4) falls through to mrNo. Icon flags start at 0x10 and do not
        // disturb the tests.
        if ((flags & 3) == MB_YESNOCANCEL || (flags & 1))
            return mrCancel;
        if (flags & MB_YESNO)
            return mrNo;
        return mrOk;
    }
    void RunCommand(const QString&) override {}
    void RegisterCreateWindow(QWidget*) override {}
    void DefaultFormKeyDown(QWidget*, QKeyEvent*) override {}
};

class QuietFeedbackRole final : public FeedbackRole {
public:
    void ShowStatusMessage(const QString&) override {}
    void OknoCzekaj(bool, const QString&) override {}
};

DefaultServices g_default;
AppServices* g_services = nullptr;

}  // namespace

FeedbackRole& QuietFeedback()
{
    static QuietFeedbackRole quiet;
    return quiet;
}

FeedbackRole& AppServices::Feedback() { return QuietFeedback(); }

AppServices& App() { return g_services ? *g_services : g_default; }

// Handing back the previous pointer lets a caller restore it later.
AppServices* RegisterAppServices(AppServices* services) { return std::exchange(g_services, services); }
