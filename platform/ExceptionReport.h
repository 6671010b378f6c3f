#pragma once
// The standard exception report: how an error that an operation catches instead of passing
// on (a state file that fails to load, a broken settings value) reaches the user. By default
// it goes to the main window's error message; tests and tools may take it over.

#include <QString>
#include <exception>
#include <functional>

// The message of an error: Exception's own text, what() of others (as UTF-8).
QString ExceptionMessage(const std::exception& e);

void ShowException(const std::exception& e);
// For a catch (...) block: reports whatever is being handled.
void ShowCurrentException();

using ExceptionReportHandler = std::function<void(const QString& message)>;
// Replaces the report; an empty handler restores the default. Returns the previous one.
ExceptionReportHandler SetExceptionReportHandler(ExceptionReportHandler handler);
