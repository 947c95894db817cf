#include "reader/nmea_thread.h"

#include <poll.h>

#include <cstring>
#include <exception>

#include "platform/core/client_socket.h"
#include "platform/core/serial.h"

namespace reader {

TNMEAThread::TNMEAThread(bool CreateSuspended, ReaderOwner& owner)
    : TThread(CreateSuspended), owner_(owner) {
  owner_.PowerTestAcked = false;
  // What waited while no reader ran belongs to the state before: a running log must hold it,
  // the new state never sees it. The socket is read for it, as the port is without a log.
  if (owner_.UseSocket.load()) {
    if (platform::TClientSocket* socket = owner_.ClientSocket())
      SkipWaitingBytes([socket](char* buf, int n) { return socket->ReceiveWaiting(buf, n); });
  } else if (HANDLE h = owner_.ComHandle.load()) {
    if (owner_.LogFile.IsOpen())
      LogWaitingBytes(h);
    else
      PurgeComm(h, PURGE_RXCLEAR);
  }
}

void TNMEAThread::LogWaitingBytes(HANDLE port) {
  COMMTIMEOUTS kept{};
  if (!GetCommTimeouts(port, &kept)) return;
  COMMTIMEOUTS atOnce{};
  atOnce.ReadIntervalTimeout = MAXDWORD;  // a read returns at once with what is there
  SetCommTimeouts(port, &atOnce);
  SkipWaitingBytes([port](char* buf, int n) {
    DWORD got = 0;
    return ReadFile(port, buf, static_cast<DWORD>(n), &got, nullptr) ? static_cast<int>(got) : 0;
  });
  SetCommTimeouts(port, &kept);
}

void TNMEAThread::SkipWaitingBytes(const std::function<int(char*, int)>& read) {
  char buf[4096];
  // Bounded: whatever a fast line adds meanwhile is the new reader's to read.
  for (int i = 0, got = 0; i < 16 && (got = read(buf, sizeof buf)) > 0; ++i) {
    if (const int error = owner_.LogFile.Write(buf, static_cast<std::size_t>(got)))
      owner_.LogWriteFailed(error);
  }
}

std::optional<TNMEAThread::TimePoint> TNMEAThread::FirstFixAt() const {
  if (!firstFixKnown_.load(std::memory_order_acquire)) return std::nullopt;
  return firstFixAt_;
}

SatelliteSnapshot TNMEAThread::Signals() const {
  std::lock_guard<std::mutex> lock(signalsMutex_);
  return signals_;
}

ReceiverPace TNMEAThread::Pace() const {
  std::lock_guard<std::mutex> lock(signalsMutex_);
  return pace_;
}

void TNMEAThread::SatellitesComplete(const ReceiverState& s) {
  const TimePoint now = owner_.Now();
  std::lock_guard<std::mutex> lock(signalsMutex_);
  for (int i = 0; i < kMaxSatellites; ++i) signals_[i] = {s.Satellites[i].Prn, s.Satellites[i].Snr};
  if (pace_.lastCycle) pace_.cycleInterval = now - *pace_.lastCycle;
  pace_.lastCycle = pace_.lastSentence = now;
  linesHeard_ = s.GoodLines;
}

void TNMEAThread::StampHeard() {
  if (GoodLines == linesHeard_) return;
  linesHeard_ = GoodLines;
  const TimePoint now = owner_.Now();
  std::lock_guard<std::mutex> lock(signalsMutex_);
  pace_.lastSentence = now;
}

int TNMEAThread::ReadChunk(char* buf, int count) {
  if (owner_.UseSocket.load()) {
    platform::TClientSocket* socket = owner_.ClientSocket();
    int n = socket ? socket->ReceiveBuf(buf, count) : 0;
    if (n > 0) return n;
  } else {
    DWORD got = 0;
    HANDLE h = owner_.ComHandle.load();
    if (h && h != lostPort_) {
      if (ReadFile(h, buf, static_cast<DWORD>(count), &got, nullptr)) return static_cast<int>(got);
      // A port closed by the window under the read is no loss; a hang-up or an error is.
      const DWORD code = GetLastError();
      if (code != ERROR_OPERATION_ABORTED && code != ERROR_INVALID_HANDLE && !Terminated()) {
        lostPort_ = h;
        owner_.PortReadFailed(h, platform::LastSystemError());
      }
    }
  }
  // No port, a closed one or a dead link: wait out a read time-out (or the stop request)
  // instead of spinning.
  pollfd p{StopFd(), POLLIN, 0};
  poll(&p, 1, 30);
  return 0;
}

void TNMEAThread::Publish() {
  if (Fix.Dimension != 0 && !firstFixKnown_.load(std::memory_order_relaxed)) {
    firstFixAt_ = owner_.Now();
    firstFixKnown_.store(true, std::memory_order_release);
  }
  fixDimension_.store(Fix.Dimension, std::memory_order_release);
  StampHeard();
}

std::function<void()> TNMEAThread::TakeRawStep() {
  if (!rawDue_) return nullptr;
  rawDue_ = false;
  return [this] { owner_.ShowRawSentences(rawText_); };
}

void TNMEAThread::Step(void (ReaderOwner::*step)(const ReceiverState&)) {
  if (Terminated()) return;
  Synchronize({TakeRawStep(), [this, step] { (owner_.*step)(*this); }});
}

void TNMEAThread::Execute() {
  NameThreadForDebugger("NMEAThread");
  char buf[128];
  while (!Terminated()) {
    try {
      platform::Sleep(0);
      int n = ReadChunk(buf, kChunkMax);
      if (n <= 0) continue;
      buf[n] = '\0';
      if (const int error = owner_.LogFile.Write(buf, static_cast<std::size_t>(n)))
        owner_.LogWriteFailed(error);
      AppendChunk(*this, buf, static_cast<std::size_t>(n), *this);
      rawDue_ = !Scanning();
      if (rawDue_) std::memcpy(rawText_, SentenceBuffer, std::strlen(SentenceBuffer) + 1);
      DispatchSentences(*this, *this);
      MarkUsedSatellites(*this);
      Publish();
      std::function<void()> refresh;
      if (!Scanning()) refresh = [this] { owner_.RefreshDisplay(*this); };
      if (!Terminated()) Synchronize({TakeRawStep(), refresh});
      rawDue_ = false;
    } catch (...) {
      // The reader outlives a bad turn: the error is shown and the next chunk is read.
      platform::ReportException(std::current_exception());
    }
  }
}

bool TNMEAThread::Scanning() {
  return owner_.Scanning().load() != 0;
}

void TNMEAThread::ScanFound() {
  // A terminated reader's find belongs to a port the scan has already left.
  if (Terminated()) return;
  int expected = 1;
  owner_.Scanning().compare_exchange_strong(expected, 0);
}

void TNMEAThread::Acknowledged(std::int32_t command, bool ok) {
  (ok ? owner_.AckOkCommand : owner_.AckFailCommand).store(command);
}

void TNMEAThread::Reply(ReplyStep step) {
  StampHeard();
  using R = ReaderOwner;
  static constexpr void (R::*steps[])(const ReceiverState&) = {
      &R::ShowFixRate,   &R::ShowDgpsSbas,        &R::ShowDgpsRtcm,      &R::ShowDgpsNone,
      &R::ShowNmeaRates, &R::ShowSbasTest,        &R::ShowSbasIntegrity, &R::ShowDatum,
      &R::ShowTcxo,      &R::ShowFlashWritesLeft, &R::ShowRtcmBaud,      &R::ShowFirmwareInfo,
  };
  Step(steps[static_cast<int>(step)]);
}

}  // namespace reader
