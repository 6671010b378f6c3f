/*
 * Forwards a folder question to the registered prompt; with none registered, it writes the title
 * to stderr and returns nullopt.
 */
#include "platform/FolderPrompt.h"

#include <cstdio>

namespace {

FolderPrompt* g_prompt = nullptr;

}  // namespace

std::optional<QString> ChooseFolder(const QString& title, const QString& start)
{
    if (g_prompt)
        return g_prompt->ChooseFolder(title, start);
    std::fprintf(stderr, "%s\n", qUtf8Printable(title));
    return std::nullopt;
}

void RegisterFolderPrompt(FolderPrompt* prompt) { g_prompt = prompt; }
