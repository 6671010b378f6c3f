#pragma once
// A web view that shows nothing and records what it was asked; a test answers for the
// engine by emitting the view's signals itself.

#include "platform/WebView.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class FakeWebView final : public WebView {
public:
    explicit FakeWebView(QWidget* Parent) : FWidget(new QWidget(Parent)) { setParent(FWidget); }

    QWidget* Widget() override { return FWidget; }
    void Navigate(const QUrl& Url) override
    {
        Calls << QStringLiteral("Navigate ") + Url.toString();
        FUrl = Url;
    }
    void Reload() override { Calls << QStringLiteral("Reload"); }
    void Back() override { Calls << QStringLiteral("Back"); }
    void Forward() override { Calls << QStringLiteral("Forward"); }
    bool CanGoBack() const override { return CanBack; }
    bool CanGoForward() const override { return CanForward; }
    void Stop() override { Calls << QStringLiteral("Stop"); }
    QUrl Url() const override { return FUrl; }
    QString Title() const override { return PageTitle; }
    void PageSource(SourceCallback Done) override
    {
        Calls << QStringLiteral("PageSource");
        if (Done)
            Done(Source);
    }
    void SetHtml(const QString& Html) override
    {
        Calls << QStringLiteral("SetHtml");
        Html_ = Html;
    }
    void SetJavaScriptEnabled(bool Enabled) override { Calls << QStringLiteral("JavaScript %1").arg(Enabled); }
    void SetLocalFileAccess(bool Enabled) override { Calls << QStringLiteral("LocalFiles %1").arg(Enabled); }

    QStringList Calls;
    // What the history answers; a test sets them and emits HistoryChanged.
    bool CanBack = false;
    bool CanForward = false;
    // The title the page reports; a test sets it and emits TitleChanged.
    QString PageTitle;
    QString Source;
    QString Html_;

    // Every view made while it is registered is a FakeWebView; Last is the newest.
    static QPointer<FakeWebView>& Last()
    {
        static QPointer<FakeWebView> last;
        return last;
    }
    static void Register()
    {
        RegisterWebViewMaker([](QWidget* parent) -> WebView* { return Last() = new FakeWebView(parent); });
    }

private:
    QWidget* FWidget;
    QUrl FUrl;
};
