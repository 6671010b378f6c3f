#pragma once
// Errors raised by the editor core and the libraries. They carry an English text for
// the log; windows that catch one show their own Polish message in front of it.

#include <QString>
#include <exception>

class Exception : public std::exception {
public:
    explicit Exception(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}
    const QString& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

#define TALDRIX_DECLARE_EXCEPTION(Name, Base)                     \
    class Name : public Base {                                    \
    public:                                                       \
        explicit Name(QString message) : Base(std::move(message)) {} \
    };

TALDRIX_DECLARE_EXCEPTION(EListError, Exception)
TALDRIX_DECLARE_EXCEPTION(EConvertError, Exception)
TALDRIX_DECLARE_EXCEPTION(EStreamError, Exception)
TALDRIX_DECLARE_EXCEPTION(EFOpenError, EStreamError)
TALDRIX_DECLARE_EXCEPTION(EFCreateError, EStreamError)
TALDRIX_DECLARE_EXCEPTION(EReadError, EStreamError)
TALDRIX_DECLARE_EXCEPTION(EWriteError, EStreamError)
TALDRIX_DECLARE_EXCEPTION(EStartupError, Exception)
// A request an object cannot carry out in its state (an image of the wrong size).
TALDRIX_DECLARE_EXCEPTION(EInvalidOperation, Exception)
// Object model: bad component names, unknown or mistyped published properties.
TALDRIX_DECLARE_EXCEPTION(EComponentError, Exception)
TALDRIX_DECLARE_EXCEPTION(EPropertyError, Exception)
