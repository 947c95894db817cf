// The reader thread: reads the link in chunks, logs them raw, decodes them into its own
// ReceiverState and hands each update to the window thread.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

#include "platform/core/thread.h"
#include "reader/decoders.h"
#include "reader/reader_owner.h"
#include "reader/receiver_state.h"

namespace reader {

// What the sensitivity tests read of the satellite table from the window thread.
struct SatelliteSignal {
  std::int32_t Prn = 0;
  std::int32_t Snr = 0;
};
using SatelliteSnapshot = std::array<SatelliteSignal, kMaxSatellites>;

// When the receiver was last heard and how its satellite cycles come, by the owner's clock.
struct ReceiverPace {
  std::optional<std::chrono::steady_clock::time_point> lastSentence;  // checksum passed
  std::optional<std::chrono::steady_clock::time_point> lastCycle;     // complete GSV cycle
  std::optional<std::chrono::steady_clock::duration> cycleInterval;   // between the last two
};

class TNMEAThread : public platform::TThread, public ReceiverState, private DecoderHooks {
 public:
  // Made with platform::NewThread<TNMEAThread>(false, owner); the owner outlives the thread.
  TNMEAThread(bool CreateSuspended, ReaderOwner& owner);

  using TimePoint = std::chrono::steady_clock::time_point;

  // Fix.Dimension as of the last dispatch, for restart timing on the window thread.
  std::uint8_t FixDimension() const { return fixDimension_.load(std::memory_order_acquire); }
  // When the first fix was decoded, by the owner's clock; nothing before it.
  std::optional<TimePoint> FirstFixAt() const;
  // Prn and Snr of the last complete satellites-in-view cycle (all 0 before the first).
  SatelliteSnapshot Signals() const;
  ReceiverPace Pace() const;

 protected:
  void Execute() override;

 private:
  // Drains what waited in the port into the raw log; the new state never sees it.
  void LogWaitingBytes(HANDLE port);
  // Reads what waits, by read, into the raw log when one is open; the new state never sees it.
  void SkipWaitingBytes(const std::function<int(char*, int)>& read);
  int ReadChunk(char* buf, int count);
  void Publish();
  // Notes when the receiver was last heard; before any hand-over of what it sent.
  void StampHeard();
  void Step(void (ReaderOwner::*step)(const ReceiverState&));
  // The raw step, when it is still due, for the next hand-over.
  std::function<void()> TakeRawStep();

  // DecoderHooks
  bool Scanning() override;
  void ScanFound() override;
  void Acknowledged(std::int32_t command, bool ok) override;
  void Reply(ReplyStep step) override;
  void SatellitesComplete(const ReceiverState& s) override;

  ReaderOwner& owner_;
  // The port whose read failed; it is not read again.
  HANDLE lostPort_ = 0;
  // The raw step rides with the next hand-over (a reply step's or the refresh), so that most
  // chunks cost one; it shows the text as framed, before the dispatch cut it into lines.
  bool rawDue_ = false;
  char rawText_[kBufferSize];
  std::atomic<std::uint8_t> fixDimension_{0};
  // Written once, before firstFixKnown_ is set.
  TimePoint firstFixAt_{};
  std::atomic<bool> firstFixKnown_{false};
  mutable std::mutex signalsMutex_;
  SatelliteSnapshot signals_{};
  ReceiverPace pace_;
  std::uint32_t linesHeard_ = 0;  // GoodLines when the last sentence was stamped
};

}  // namespace reader
