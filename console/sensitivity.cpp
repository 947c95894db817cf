// Sensitivity tests with an RF signal generator on a second port: the console lowers the
// generator's level while it watches the receiver's signal of the simulated satellite.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <system_error>

#include "console/main_form.h"
#include "console/number_format.h"
#include "console/sentences.h"

namespace console {

namespace {

constexpr std::int32_t kStartLevel = -85;
constexpr std::int32_t kFloorLevel = -145;

// The system error of a write that did not reach the generator whole; 0 when it did.
int WriteGenerator(HANDLE h, const std::string& text) {
  DWORD written = 0;
  const auto n = static_cast<DWORD>(text.size());
  if (WriteFile(h, text.data(), n, &written, nullptr) && written == n) return 0;
  const int error = platform::LastSystemError();
  return error != 0 ? error : EIO;
}

}  // namespace

void TMainForm::Btn101OpenClick(TObject*) {
  HANDLE h = CreateFileA(("\\\\.\\" + std::string(Cmb101Com->Text)).c_str(),
                         GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, 0);
  if (h == INVALID_HANDLE_VALUE) {
    platform::ShowMessage("Can't Open ComPort!!");
    return;
  }
  DCB dcb{};
  if (!BuildCommDCBA((std::string(Cmb101Baud->Text) + ",n,8,1").c_str(), &dcb) ||
      !SetCommState(h, &dcb)) {
    CloseHandle(h);
    GeneratorHandle = 0;
    platform::ShowMessage("ComPort Setting Error!!");
    return;
  }
  ApplyPortTimeouts(h, 32);
  GeneratorHandle = h;
  platform::Sleep(500);
  Btn101Close->Visible = true;
  Btn101Close->BringToFront();
  for (platform::TComboBox* c : {Cmb101Com, Cmb101Baud, Cmb101SV, CmbDegrade}) c->Enabled = false;
  EnableTestControls();
  WriteGenerator(h, "MAIN:TEST 1\r\n");
  platform::Sleep(400);
  WriteGenerator(h, "MAIN:SV " + std::string(Cmb101SV->Text) + "\r\n");
  platform::Sleep(400);
}

void TMainForm::Btn101CloseClick(TObject*) {
  Timer2->Enabled = false;
  if (!GeneratorHandle) return;
  CloseHandle(GeneratorHandle);
  GeneratorHandle = 0;
  Btn101Close->Visible = false;
  for (platform::TComboBox* c : {Cmb101Com, Cmb101Baud, Cmb101SV, CmbDegrade}) c->Enabled = true;
  DisableTestControls();
  BtnTestStop->Enabled = false;
}

bool TMainForm::SetGeneratorLevel(std::int32_t level) {
  generatorError_ = 0;
  if (!GeneratorHandle) return false;
  generatorError_ = WriteGenerator(GeneratorHandle, "MAIN:RFLVL " + std::to_string(level) + "\r\n");
  if (generatorError_) return false;
  platform::Sleep(400);
  return true;
}

void TMainForm::ShowGeneratorError() {
  platform::ShowMessage("Signal Generator Write Error!! " +
                        std::system_category().message(generatorError_));
}

// The generator did not take a level: the result stands on the levels it took.
void TMainForm::EndOnGeneratorError() {
  Timer2->Enabled = false;
  (TestPhase == 1 ? LabelAcqResult : LabelTrackResult)->Caption = TestResult();
  EnableTestControls();
  BtnTestStop->Enabled = false;
  ShowGeneratorError();
}

void TMainForm::StartTest(std::uint8_t phase) {
  // Without a generator nothing happens, whatever the texts hold.
  if (!GeneratorHandle) return;
  // Every number the ticks need is read once here: a bad one stops the start, not every tick.
  TestNumbers numbers;
  numbers.sv = StrToInt(Cmb101SV->Text);
  numbers.degrade = StrToInt(CmbDegrade->Text);
  numbers.acqCnr = StrToInt(CmbAcqCNR->Text);
  numbers.acqTime = StrToInt(CmbAcqTime->Text);
  numbers.trackCnr = StrToInt(CmbTrackCNR->Text);
  numbers.trackDur = StrToInt(CmbTrackDur->Text);
  if (!SetGeneratorLevel(kStartLevel)) {
    if (generatorError_) ShowGeneratorError();
    return;
  }
  testNumbers_ = numbers;
  DisableTestControls();
  TestPhase = phase;
  GenLevel = kStartLevel;
  workedLevel_.reset();
  (phase == 1 ? LabelAcqResult : LabelTrackResult)->Caption = "?";
  TestTick = 0;
  Timer2->Enabled = true;
  BtnTestStop->Enabled = true;
}

void TMainForm::BtnTestAllClick(TObject*) {
  StartTest(3);
}
void TMainForm::BtnTestAcqClick(TObject*) {
  StartTest(1);
}
void TMainForm::BtnTestTrackClick(TObject*) {
  StartTest(2);
}

void TMainForm::BtnTestStopClick(TObject*) {
  Timer2->Enabled = false;
  EnableTestControls();
  BtnTestStop->Enabled = false;
}

int TMainForm::SeenSignal() const {
  // Seen on the last complete satellite cycle (the table between a cycle's first and last
  // message lacks satellites the receiver still reports) while the receiver keeps its own pace:
  // no reader, a receiver silent for 2 s, or a cycle overdue by twice the receiver's own cycle
  // interval, holds nothing. Until a reader has seen two cycles, the link's last interval
  // stands in, or else the slowest the Setup page sets: GSV every 10th fix at 1 Hz.
  using namespace std::chrono_literals;
  if (!ReaderThread) return 0;
  const reader::ReceiverPace pace = ReaderThread->Pace();
  const auto now = Now();
  if (!pace.lastCycle || !pace.lastSentence || now - *pace.lastSentence >= 2s) return 0;
  const auto interval = pace.cycleInterval.value_or(linkCycleInterval_.value_or(10s));
  if (now - *pace.lastCycle >= std::max<std::chrono::steady_clock::duration>(2s, 2 * interval))
    return 0;
  for (const reader::SatelliteSignal& s : ReaderThread->Signals())
    if (s.Prn == testNumbers_.sv && s.Snr > 0) return s.Snr;
  return 0;
}

bool TMainForm::LevelStep(int target, int signal) {
  int d = signal - target;
  std::int32_t level = GenLevel;
  if (d < 2)
    level -= 1;
  else
    level -= static_cast<std::int32_t>(std::trunc(d * 0.5));
  level = std::max(level, kFloorLevel);
  if (!SetGeneratorLevel(level)) return false;
  GenLevel = level;
  return true;
}

// The level reached when the test ends did not work (lost, timed out) or was never tried
// further: the result is the last one that worked, and none when nothing did.
std::string TMainForm::TestResult() const {
  if (!workedLevel_) return "?";
  return std::to_string(*workedLevel_ - testNumbers_.degrade);
}

void TMainForm::Timer2Timer(TObject*) {
  if (TestPhase == 2 || TestPhase == 3) {
    const int signal = SeenSignal();
    if (signal > 0 && TestTick > testNumbers_.trackDur) {
      workedLevel_ = GenLevel;  // held for the whole duration
      TestTick = 0;
      if (GenLevel >= -144) {
        if (!LevelStep(testNumbers_.trackCnr, signal)) return EndOnGeneratorError();
        TestTick += 1;
        return;
      }
    } else if (signal > 0) {
      TestTick += 1;
      return;
    }
    // Lost, or held at the floor: the tracking phase ends.
    LabelTrackResult->Caption = TestResult();
    if (TestPhase == 2) {
      Timer2->Enabled = false;
      EnableTestControls();
      BtnTestStop->Enabled = false;
      platform::ShowMessage("Tracking Sensitivity Test Finish!");
      return;
    }
    if (SetGeneratorLevel(kStartLevel)) {
      GenLevel = kStartLevel;
      workedLevel_.reset();
      LabelAcqResult->Caption = "?";
      TestPhase = 1;
      TestTick = 0;
    } else if (generatorError_) {
      return EndOnGeneratorError();
    }
    TestTick += 1;
    return;
  }
  if (TestPhase != 1) return;

  if (TestTick == 0) {
    if (!UseSocket.load() && ComHandle.load()) {
      StopReader();
      SendSentence(kColdStart, true, 800);
      StartReader();
    }
    TestTick += 1;
    return;
  }
  auto finish = [this] {
    Timer2->Enabled = false;
    LabelAcqResult->Caption = TestResult();
    EnableTestControls();
    BtnTestStop->Enabled = false;
    platform::ShowMessage("Acquisition Sensitivity Test Finish!");
  };
  if (TestTick > testNumbers_.acqTime + 10) return finish();
  if (TestTick == 1) AcqSeenCount = 0;
  const int signal = SeenSignal();
  if (signal > 0) {
    AcqSeenCount += 1;
    if (AcqSeenCount > 10) {
      AcqSeenCount = 0;
      workedLevel_ = GenLevel;  // acquired
      if (GenLevel < -144) return finish();
      TestTick = -1;
      if (!LevelStep(testNumbers_.acqCnr, signal)) return EndOnGeneratorError();
    }
  } else {
    AcqSeenCount = 0;
  }
  TestTick += 1;
}

}  // namespace console
