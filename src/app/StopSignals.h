#pragma once

namespace app {

/// Makes SIGTERM, SIGINT and SIGHUP requests to stop rather than ends of the process: each only
/// notes the signal, and the loop that runs the frames (the playtest driver, the window's)
/// ends the run in order between two frames, the store flushed. A signal the process was
/// started with ignored (nohup) stays ignored.
void CatchStopSignals();

/// The stop signal caught last, 0 while none has arrived (or none is caught).
int CaughtStopSignal();

/// "SIGTERM", "SIGINT" or "SIGHUP"; "a signal" for any other.
const char* StopSignalName(int signal);

} // namespace app
