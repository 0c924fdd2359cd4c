// The verbs of tq47. Each lives in its own file; main only dispatches.
// A verb gets its own arguments (argv[0] is the verb) and returns the exit
// code: 0 success, 1 failure (message printed), 2 bad usage, 130 cancelled.
#pragma once

namespace tq47::cli {

int RunNew(int argc, char** argv);
int RunInfo(int argc, char** argv);
int RunChannels(int argc, char** argv);
int RunEdit(int argc, char** argv);
int RunHexdump(int argc, char** argv);
int RunRead(int argc, char** argv);
int RunWrite(int argc, char** argv);
int RunVerify(int argc, char** argv);
int RunAlign(int argc, char** argv);
int RunSetAccessCode(int argc, char** argv);
int RunSettings(int argc, char** argv);
int RunReport(int argc, char** argv);
int RunExport(int argc, char** argv);
int RunImport(int argc, char** argv);
int RunDiff(int argc, char** argv);
int RunApplyPlan(int argc, char** argv);
int RunPorts(int argc, char** argv);
int RunFleet(int argc, char** argv);

}  // namespace tq47::cli
