// Runs the command-line tool `quorvane` (its path in QUORVANE_TOOL, defined by the test's CMake) and hands
// back what it said.
#pragma once

#include "ProcessRun.h"

namespace testutil {

using ToolRun = ProcessRun;

inline ToolRun runTool(const QStringList& args, int timeoutMs = 300000)
{
    return runProcess(QStringLiteral(QUORVANE_TOOL), args, timeoutMs);
}

} // namespace testutil
