#pragma once

#include <QProcess>

#include <csignal>

#include <sys/prctl.h>

// A server started by a test goes when the test process goes, also when it dies early: else it
// would outlive the test and keep ctest waiting on its output.
inline void dieWithTest(QProcess& process)
{
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}
