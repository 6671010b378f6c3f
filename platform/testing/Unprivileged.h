#pragma once
// File modes bind every user but root, and the suite often runs as root. A test of what a
// refused file does starts with TALDRIX_UNPRIVILEGED_ONLY(): as any other user it runs on
// as usual; as root it runs again, alone, in a child process as the unprivileged user that
// TALDRIX_TEST_USER names (scripts/test.sh makes a throw-away one) and takes that run's
// outcome; with no such user it is skipped, and the reason is printed. Folders closed to
// the user above the test program and the project's sources are opened to it for the run
// (FolderPassage.h), so a checkout in root's own home runs these tests too.

#include <QString>
#include <gtest/gtest.h>

struct UnprivilegedRun {
    enum Outcome { RunHere, Passed, Failed, Skipped } outcome = RunHere;
    QString report;  // the child's output, or why the test was skipped
};

// Runs the current test as the unprivileged user when this process is root.
UnprivilegedRun RunCurrentTestUnprivileged();

#define TALDRIX_UNPRIVILEGED_ONLY()                                                   \
    do {                                                                              \
        const UnprivilegedRun taldrixRun_ = RunCurrentTestUnprivileged();             \
        if (taldrixRun_.outcome == UnprivilegedRun::Skipped)                          \
            GTEST_SKIP() << taldrixRun_.report.toStdString();                         \
        if (taldrixRun_.outcome == UnprivilegedRun::Failed)                           \
            ADD_FAILURE() << "as the unprivileged user:\n" << taldrixRun_.report.toStdString(); \
        if (taldrixRun_.outcome != UnprivilegedRun::RunHere)                          \
            return;                                                                   \
    } while (false)
