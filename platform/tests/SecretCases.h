/*
 * Lets a test use the callback-based SecretStore step by step and supplies difficult inputs for
 * it. StoreIn, LookupIn and RemoveFrom each pass one store call to Ask, which provides a receiver
 * and a callback and runs the event loop through WaitUntil until the answer arrives. If none comes
 * in time, the caller gets a Failed answer, so there is only one kind of result to check. A
 * QCoreApplication must exist for events to be processed.
 */
#pragma once
// Accounts and passwords every place that keeps passwords must carry unchanged, and the
// helpers the store tests share.

#include "platform/SecretStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

struct SecretCase {
    const char* what;
    QString account;
    QString secret;
};

inline std::vector<SecretCase> SecretCases()
{
    const QString tenKb = QStringLiteral("ftp://") + QString(10 * 1024, QChar(u'k')) + QStringLiteral("@host:21");
    QString large;
    // The running number makes every piece different, so lost or swapped blocks would show. The
    // size counts UTF-16 units; encoded as UTF-8 the text is longer.
    for (int i = 0; large.size() < 100 * 1024; ++i)
        large += QStringLiteral("%1-ząb🦷-").arg(i);
    return {
        {"Polish letters", FtpAccount(QStringLiteral("łukasz"), QStringLiteral("serwer.pl"), 21),
         QStringLiteral("Zażółć gęślą jaźń")},
        {"emoji", DatabaseAccount(QStringLiteral("MySQL"), QStringLiteral("root"), QStringLiteral("127.0.0.1"), 3306,
                                  QStringLiteral("baza")),
         QStringLiteral("klucz🔑😀dostępu")},
        {"100 kB password", FtpAccount(QStringLiteral("duży"), QStringLiteral("example.com"), 2121), large},
        {"separators and NUL in the password", FtpAccount(QStringLiteral("a"), QStringLiteral("b"), 21),
         QStringLiteral("pw:@/#\n\t") + QChar(u'\0') + QStringLiteral("koniec")},
        {"empty password", FtpAccount(QStringLiteral("anonymous"), QStringLiteral("ftp.example.com"), 21), QString()},
        {"line breaks in the account", QStringLiteral("ftp://a\nb\r\nc@host:21"), QStringLiteral("po-nowej-linii")},
        {"10 kB account", tenKb, QStringLiteral("długie-konto")},
    };
}

// Runs the event loop until `done` holds; false after `seconds`.
inline bool WaitUntil(const std::function<bool()>& done, int seconds = 20)
{
    QDeadlineTimer deadline(seconds * 1000);
    // The condition is tested before the deadline, so an answer that is already there succeeds
    // without running the event loop.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// One call to a store and its answer, waited for.
inline std::optional<SecretAnswer> Ask(const std::function<void(QObject*, SecretCallback)>& call)
{
    QObject receiver;
    std::optional<SecretAnswer> answer;
    call(&receiver, [&](const SecretAnswer& a) { answer = a; });
    if (!WaitUntil([&] { return answer.has_value(); }))
        return std::nullopt;
    return answer;
}

inline SecretAnswer StoreIn(SecretStore& store, const QString& account, const QString& secret)
{
    // Capturing by reference is enough, since Ask calls the lambda before it returns.
    return Ask([&](QObject* r, SecretCallback cb) { store.Store(account, secret, r, std::move(cb)); })
        .value_or(SecretAnswer::Failed(QStringLiteral("no answer")));
}

inline SecretAnswer LookupIn(SecretStore& store, const QString& account)
{
    return Ask([&](QObject* r, SecretCallback cb) { store.Lookup(account, r, std::move(cb)); })
        .value_or(SecretAnswer::Failed(QStringLiteral("no answer")));
}

inline SecretAnswer RemoveFrom(SecretStore& store, const QString& account)
{
    return Ask([&](QObject* r, SecretCallback cb) { store.Remove(account, r, std::move(cb)); })
        .value_or(SecretAnswer::Failed(QStringLiteral("no answer")));
}
