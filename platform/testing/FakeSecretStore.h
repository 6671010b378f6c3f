#pragma once
// A password store for tests: registered while it lives, it records every call and keeps
// passwords in a plain map. It answers as the program's store does, later through the
// event loop and only while the receiver lives, so code that works against it does not
// rely on an answer arriving inside its call. Run the loop (QCoreApplication::
// processEvents or QTRY_ macros) to get the answers.

#include "platform/SecretStore.h"

#include <QMetaObject>
#include <map>
#include <vector>

class FakeSecretStore : public SecretStore {
public:
    struct Call {
        QString kind;  // "store", "lookup", "remove"
        QString account;
        QString secret;  // what a store was given
    };

    std::vector<Call> calls;
    std::map<QString, QString> secrets;  // what is kept, by account; tests may fill it
    QString failure;                     // when set, every call answers with it and changes nothing
    SecretBackendKind backend = SecretBackendKind::File;

    FakeSecretStore() { FPrevious = RegisterSecretStore(this); }
    ~FakeSecretStore() override { RegisterSecretStore(FPrevious); }

    void Store(const QString& account, const QString& secret, QObject* receiver, SecretCallback done) override
    {
        calls.push_back({QStringLiteral("store"), account, secret});
        SecretAnswer answer = refusal(account);
        if (answer.Ok())
            secrets[account] = secret;
        answerLater(receiver, std::move(done), std::move(answer));
    }
    void Lookup(const QString& account, QObject* receiver, SecretCallback done) override
    {
        calls.push_back({QStringLiteral("lookup"), account, {}});
        SecretAnswer answer = refusal(account);
        if (answer.Ok())
            if (const auto kept = secrets.find(account); kept != secrets.end())
                answer = SecretAnswer::Found(SecretText(kept->second));
        answerLater(receiver, std::move(done), std::move(answer));
    }
    void Remove(const QString& account, QObject* receiver, SecretCallback done) override
    {
        calls.push_back({QStringLiteral("remove"), account, {}});
        SecretAnswer answer = refusal(account);
        if (answer.Ok())
            secrets.erase(account);
        answerLater(receiver, std::move(done), std::move(answer));
    }
    SecretBackendKind Backend() const override { return backend; }

private:
    SecretAnswer refusal(const QString& account) const
    {
        if (!failure.isEmpty())
            return SecretAnswer::Failed(failure);
        if (const QString problem = SecretAccountProblem(account); !problem.isEmpty())
            return SecretAnswer::Failed(problem);
        return {};
    }

    static void answerLater(QObject* receiver, SecretCallback done, SecretAnswer answer)
    {
        if (!receiver || !done)
            return;
        QMetaObject::invokeMethod(
            receiver, [done = std::move(done), answer = std::move(answer)] { done(answer); }, Qt::QueuedConnection);
    }

    SecretStore* FPrevious = nullptr;
};
