#pragma once

namespace platform {

// SIGINT, SIGTERM and SIGHUP for a data utility. The first one during a run
// is that run's Cancel: the run ends with what it made so far, and once the
// program has finished its ending it ends by that very signal, so that a
// shell or a batch system sees the interruption. Outside a run, and for any
// signal after the first, the default action ends the program at once.
class InterruptSignals {
public:
    // Once, at the start of the program.
    static void Install();
    // The signal taken as Cancel; 0 while none came.
    static int Received();
    // Becomes readable once a signal came: a wait polls it beside its stream.
    // -1 when it could not be had; the run's pumps still see the signal.
    static int WakeDescriptor();
    // Marks the span of a run, in which a signal cancels instead of ending
    // the program.
    static void SetRunGoing(bool going);
};

} // namespace platform
