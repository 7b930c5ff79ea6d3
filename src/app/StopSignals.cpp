#include "app/StopSignals.h"

#include <csignal>
#include <initializer_list>

namespace app {

namespace {

// A handler can reach nothing but a global, and may only store to a sig_atomic_t.
volatile std::sig_atomic_t caught = 0;

void NoteStopSignal(int signal) {
    caught = signal;
}

} // namespace

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = NoteStopSignal;
    sigemptyset(&action.sa_mask);
    // A read or write the signal interrupts carries on: the run ends at the next frame, not in
    // the middle of printing a document.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        // An ignored signal stays ignored: nohup, or a shell starting a background job, asked
        // for that.
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) {
            continue;
        }
        sigaction(signal, &action, nullptr);
    }
}

int CaughtStopSignal() {
    return caught;
}

const char* StopSignalName(int signal) {
    switch (signal) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
}

} // namespace app
