// CUPS queues as printer targets: "cups:QUEUE" (or "cups:QUEUE/INSTANCE"), and "cups:" alone for
// the default destination, reached through libcups rather than by running a spooler command.
// A run sends one raw job per queue: created with its first bytes, so that a status test leaves
// no empty job behind, and finished when the target closes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// True for a target text that starts with "cups:".
bool IsCupsTarget(std::string_view target);

// What the scheduler tells of a queue, for the BIOS status byte.
struct CupsQueueState {
    bool known = false;      // the queue (or a default destination) exists
    bool stopped = false;    // printer-state stopped
    bool accepting = true;   // printer-is-accepting-jobs
    bool outOfPaper = false; // printer-state-reasons media-empty or media-needed
    bool offline = false;    // printer-state-reasons offline-report or connecting-to-device
};
// Asks the scheduler; an answer younger than a second is reused, so that a program polling the
// status does not send a request per byte.
CupsQueueState QueryCupsQueue(std::string_view target);
// The BIOS status byte for the state: ready (0x90); not selected for a stopped queue or one
// that takes no jobs; out of paper; time-out while the printer is offline or being reached;
// 0x09, as for a target that cannot be opened, for an unknown queue.
std::uint8_t CupsBiosStatus(const CupsQueueState& state);

// A queue opened as a target. Failures give an errno for the programs' own messages and the
// scheduler's reason for the diagnostic line.
class CupsJob;
struct CupsFailure {
    int err = 0;
    std::string reason;
};
// Finds the destination (no job yet); nullptr with the failure when there is none. The job is
// titled with the program's command line: the program and the file it prints.
CupsJob* OpenCupsQueue(std::string_view target, CupsFailure& failure);
// Sends bytes, creating the job with the first of them; 0 or the errno of the failure (the
// reason in failure).
int WriteCupsJob(CupsJob& job, const void* data, std::size_t count, CupsFailure& failure);
// Finishes the job (nothing to do when no byte was sent) and frees job; 0 or the errno.
int FinishCupsJob(CupsJob* job, CupsFailure& failure);

} // namespace platform
