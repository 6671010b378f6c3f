#pragma once
// Messages and tips that carry names and answers from outside (file and element names,
// servers' replies). ShowMessageError shows its body as plain text, whatever it holds;
// these are the other forms: an error in mark-up the caller wrote with every name escaped,
// a message in plain text, and a tool tip that shows its text exactly.

#include <QString>

#include <functional>

// An error whose body is mark-up the caller wrote (bold names, line breaks), every name and
// outside text in it escaped with EscapeMarkup.
void ShowMarkupError(const QString& Markup, const QString& Title = {});
// A message shown as the plain text it is, with MyShowMessage's title and icon.
void ShowPlainMessage(const QString& Text, const QString& Title = {}, int Icon = 0);

// How the main window shows the two; until it sets them they go to App().ShowMessageError
// and App().MyShowMessage. Returns what was set before.
struct MessageForms {
    std::function<void(const QString& Markup, const QString& Title)> markupError;
    std::function<void(const QString& Text, const QString& Title, int Icon)> plainMessage;
};
MessageForms SetMessageForms(MessageForms Forms);

// A tool tip that shows the text exactly. A tip reads a text that looks like mark-up (a
// name holding "<b>", or "&lt;") as mark-up; such a text goes in escaped, any other as it is.
QString PlainToolTip(const QString& Text);
