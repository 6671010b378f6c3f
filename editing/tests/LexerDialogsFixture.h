#pragma once
// The shipped lexer library, read once per test program under a main-window-like owner,
// and copies of its lexers for tests that change them.

#include "engine/ecSyntAnal_library.h"
#include "platform/Component.h"
#include "platform/ExceptionReport.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

struct ShippedLibrary {
    TComponent owner;
    TSyntaxManager* library = nullptr;

    ShippedLibrary()
    {
        RegisterLexerClasses();
        library = new TSyntaxManager(&owner);
        library->LoadFromFile(QStringLiteral(TALDRIX_SOURCE_DIR "/data/LexLib.lxl"));
    }

    static ShippedLibrary& Get()
    {
        static ShippedLibrary shipped;
        return shipped;
    }

    TSyntAnalyzer* Lexer(const QString& Name) const { return library->FindAnalyzer(Name); }
};

// A lexer of its own holding a copy of a shipped lexer.
inline std::unique_ptr<TSyntAnalyzer> CopyOfShippedLexer(const QString& Name)
{
    TSyntAnalyzer* source = ShippedLibrary::Get().Lexer(Name);
    if (!source)
        return nullptr;
    auto copy = std::make_unique<TSyntAnalyzer>();
    copy->Assign(source);
    return copy;
}

// Collects what the application's error report would show, for the life of the object.
struct ReportedErrors {
    QStringList messages;
    ExceptionReportHandler previous;
    ReportedErrors()
    {
        previous = SetExceptionReportHandler([this](const QString& message) { messages << message; });
    }
    ~ReportedErrors() { SetExceptionReportHandler(previous); }
};
