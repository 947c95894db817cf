// The sensitivity tests of the hidden "GPS-101" page, against a simulated signal generator that
// sets the simulated receiver's signal of one satellite. Timer2's ticks are driven by the test.
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "console/sentences.h"
#include "tests/console/command_util.h"
#include "tools/simreceiver/sim_generator.h"

using namespace consoletest;

namespace {

constexpr int kSv = 14;  // the page's default satellite

class SensitivityTest : public CommandTest {
 protected:
  // Satellite cycles stay fresh until a test moves the clock.
  void SetUp() override { CommandTest::SetUp(), UseFakeClock(); }
  void TearDown() override {
    if (generator) generator->Stop();
    CommandTest::TearDown();
  }

  // The generator on its own pty, opened by the console's "Open" of the page.
  void OpenGenerator(sim::GeneratorOptions options = sim::GeneratorOptions()) {
    generator = std::make_unique<sim::Generator>(
        [this](int prn, int snr) {
          if (link) link->WithModel([&](sim::SimReceiver& m) { m.OverrideSnr(prn, snr); });
        },
        options);
    std::string error;
    ASSERT_TRUE(generator->StartPty(&error)) << error;
    form->Cmb101Com->Text = generator->SlavePath();
    form->Btn101OpenClick(form->Btn101Open);
    ASSERT_NE(form->GeneratorHandle, 0);
    ASSERT_TRUE(generator->WaitCommands(2, 2000ms));
    EXPECT_EQ(generator->Received(), "MAIN:TEST 1\r\nMAIN:SV 14\r\n");
    EXPECT_TRUE(form->Btn101Close->Visible);
    EXPECT_TRUE(form->BtnTestTrack->Enabled);
  }

  // Presses a start button and takes Timer2 over: the test ticks it from here on.
  void Start(platform::TButton* button) {
    button->Click();
    ASSERT_TRUE(form->Timer2->Enabled);
    ASSERT_TRUE(form->BtnTestStop->Enabled);
    EXPECT_FALSE(form->BtnTestAll->Enabled);
    form->Timer2->Enabled = false;
  }

  void Tick() { form->Timer2Timer(form->Timer2); }

  // The simulated satellite's signal in the reader's table; -1 when not listed.
  int Signal() const {
    if (!form->ReaderThread) return -1;
    for (const reader::SatelliteSignal& s : form->ReaderThread->Signals())
      if (s.Prn == kSv) return s.Snr;
    return -1;
  }

  // Sends epochs until the reader shows the satellite at snr.
  void ExpectSignal(int snr) {
    bool shown = false;
    for (int i = 0; i < 10 && !shown; ++i) {
      link->EmitCycleNow();
      shown = WaitUntil([&] { return Signal() == snr; }, 300);
    }
    ASSERT_TRUE(shown) << "expected " << snr << ", the reader shows " << Signal();
  }

  std::string Levels(const std::vector<int>& levels) const {
    std::string out = "MAIN:TEST 1\r\nMAIN:SV 14\r\n";
    for (int l : levels) out += "MAIN:RFLVL " + std::to_string(l) + "\r\n";
    return out;
  }

  std::unique_ptr<sim::Generator> generator;
};

struct Step {
  int signal;  // shown before the step
  int level;   // after it
};

TEST_F(SensitivityTest, TrackOnlyHalvesTheDistanceAfterTheDuration) {
  StartPtyReceiver();
  OpenPort();
  ASSERT_NO_FATAL_FAILURE(OpenGenerator());
  form->CmbTrackDur->Text = "1";
  ASSERT_NO_FATAL_FAILURE(Start(form->BtnTestTrack));
  EXPECT_EQ(form->TestPhase, 2);
  EXPECT_EQ(std::string(form->LabelTrackResult->Caption), "?");

  // Signal 45 at -85 dBm, target 15: 15 dB down, then 7, then 4. A step needs more than one
  // tick held; the tick of a step counts as the first of the next.
  const Step steps[] = {{45, -100}, {30, -107}, {23, -111}};
  int before = -85;
  int held = 2;
  for (const Step& s : steps) {
    ASSERT_NO_FATAL_FAILURE(ExpectSignal(s.signal));
    for (int i = 0; i < held; ++i) Tick();
    EXPECT_EQ(form->GenLevel, before) << "held, but not longer than the duration";
    Tick();
    EXPECT_EQ(form->GenLevel, s.level);
    before = s.level;
    held = 1;
  }
  ASSERT_TRUE(generator->WaitCommands(6, 1000ms));
  EXPECT_EQ(generator->Received(), Levels({-85, -100, -107, -111}));

  form->BtnTestStop->Click();
  EXPECT_FALSE(form->Timer2->Enabled);
  EXPECT_FALSE(form->BtnTestStop->Enabled);
  EXPECT_TRUE(form->BtnTestTrack->Enabled);
  EXPECT_EQ(std::string(form->LabelTrackResult->Caption), "?");
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(SensitivityTest, TrackOnlyStepsOneDbNearTheTargetUntilLost) {
  StartPtyReceiver();
  OpenPort();
  sim::GeneratorOptions options;
  options.snr_offset_db = 102;  // signal 17 at -85 dBm
  options.loss_level_dbm = -87;
  ASSERT_NO_FATAL_FAILURE(OpenGenerator(options));
  form->CmbTrackDur->Text = "0";
  ASSERT_NO_FATAL_FAILURE(Start(form->BtnTestTrack));
  ASSERT_NO_FATAL_FAILURE(ExpectSignal(17));
  Tick();
  EXPECT_EQ(form->GenLevel, -85);
  const Step steps[] = {{17, -86}, {16, -87}, {15, -88}};
  for (const Step& s : steps) {
    ASSERT_NO_FATAL_FAILURE(ExpectSignal(s.signal));
    Tick();
    EXPECT_EQ(form->GenLevel, s.level);
  }
  ASSERT_NO_FATAL_FAILURE(ExpectSignal(0));
  form->Timer2->Enabled = true;
  Tick();
  EXPECT_EQ(std::string(form->LabelTrackResult->Caption), "-127");
  EXPECT_FALSE(form->Timer2->Enabled);
  EXPECT_TRUE(form->BtnTestTrack->Enabled);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Tracking Sensitivity Test Finish!"});
  EXPECT_EQ(generator->Received(), Levels({-85, -86, -87, -88}));
}

// Seen on the last complete cycle while the receiver keeps its own pace: a new cycle's first
// message without it is no loss; no sentence for 2 s, or no GSV for twice its interval (GSV every
// 5 s, on the fives), is; a new reader takes the link's last interval.
TEST_F(SensitivityTest, SeenOnTheLastCompleteCycleAtTheReceiversPace) {
  StartPtyReceiver(), OpenPort();
  ASSERT_NO_FATAL_FAILURE(OpenGenerator());
  ASSERT_NO_FATAL_FAILURE(Start(form->BtnTestTrack));
  ASSERT_NO_FATAL_FAILURE(ExpectSignal(45));
  ASSERT_TRUE(Deliver(Sentence("GPGSV,3,1,09,01,40,083,41")));
  for (const auto after : {0ms, 1999ms, 1ms}) fakeNow = fakeNow.load() + after, Tick();
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Tracking Sensitivity Test Finish!"});
  form->CmbTrackDur->Text = "99";
  // Silent from, GSV until, a new reader at (seconds, a tick each), lost at.
  const int cases[][4] = {{99, 99, -1, -1}, {12, 99, -1, 13}, {99, 15, -1, 25}, {99, 15, 15, 25}};
  for (const auto& [silentFrom, gsvUntil, newReaderAt, lostAt] : cases) {
    ASSERT_NO_FATAL_FAILURE(Start(form->BtnTestTrack));
    int lost = -1;
    for (int t = 0; t <= 30 && lost < 0; ++t) {
      fakeNow = fakeNow.load() + (t ? 1s : 5s);
      if (t == newReaderAt) form->StopReader(), form->StartReader();
      const bool gsv = t % 5 == 0 && t <= gsvUntil;
      if (t < silentFrom && !Deliver(gsv ? Sentence("GPGSV,1,1,01,14,40,083,45") : "")) FAIL();
      if (Tick(), !TakeMessages().empty()) lost = t;
    }
    EXPECT_EQ(lost, lostAt) << silentFrom << " " << gsvUntil << " " << newReaderAt;
    form->BtnTestStop->Click();
  }
}

// The generator's port goes away after it took -85 dBm: the test ends saying so, on that level;
// a start then says so too, and nothing starts.
TEST_F(SensitivityTest, FailedGeneratorWriteEndsTheTest) {
  StartPtyReceiver(), OpenPort();
  ASSERT_NO_FATAL_FAILURE(OpenGenerator());
  form->CmbTrackDur->Text = "0";
  ASSERT_NO_FATAL_FAILURE(Start(form->BtnTestTrack));
  ASSERT_NO_FATAL_FAILURE(ExpectSignal(45));
  generator->Stop(), Tick(), Tick();  // held: the step to -100 dBm
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Signal Generator Write Error!! " +
                                                     std::system_category().message(EIO)});
  EXPECT_EQ(std::string(form->LabelTrackResult->Caption) + " " + std::to_string(form->GenLevel),
            "-125 -85");
  form->BtnTestAll->Click();
  EXPECT_TRUE(TakeMessages().size() == 1 && !form->Timer2->Enabled && !form->BtnTestStop->Enabled);
}

TEST_F(SensitivityTest, TrackingEndsAtTheFloor) {
  StartPtyReceiver();
  OpenPort();
  sim::GeneratorOptions options;
  options.snr_offset_db = 230;  // still held at -145 dBm
  options.loss_level_dbm = -150;
  ASSERT_NO_FATAL_FAILURE(OpenGenerator(options));
  form->CmbTrackDur->Text = "0";
  ASSERT_NO_FATAL_FAILURE(Start(form->BtnTestTrack));
  ASSERT_NO_FATAL_FAILURE(ExpectSignal(99));
  Tick();
  const Step steps[] = {{99, -127}, {99, -145}};
  for (const Step& s : steps) {
    ASSERT_NO_FATAL_FAILURE(ExpectSignal(s.signal));
    Tick();
    EXPECT_EQ(form->GenLevel, s.level);
  }
  ASSERT_NO_FATAL_FAILURE(ExpectSignal(85));
  form->Timer2->Enabled = true;
  Tick();
  EXPECT_EQ(std::string(form->LabelTrackResult->Caption), "-185");
  EXPECT_FALSE(form->Timer2->Enabled);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Tracking Sensitivity Test Finish!"});
  EXPECT_EQ(generator->Received(), Levels({-85, -127, -145}));
}

TEST_F(SensitivityTest, AcquisitionWithoutTheSatelliteTimesOut) {
  StartPtyReceiver();
  OpenPort();
  sim::GeneratorOptions options;
  options.loss_level_dbm = -80;  // never acquired at -85 dBm
  ASSERT_NO_FATAL_FAILURE(OpenGenerator(options));
  form->CmbAcqTime->Text = "0";
  ASSERT_NO_FATAL_FAILURE(Start(form->BtnTestAcq));
  EXPECT_EQ(form->TestPhase, 1);
  EXPECT_EQ(std::string(form->LabelAcqResult->Caption), "?");
  ASSERT_NO_FATAL_FAILURE(ExpectSignal(0));
  link->ClearRecords();

  Tick();  // tick 0: a cold start, and a new reader
  ASSERT_TRUE(link->WaitReceived([](const std::string& r) { return r.size() >= 14; }, 1000ms));
  EXPECT_EQ(link->Received(), std::string(console::kColdStart) + '\0');
  ASSERT_NE(form->ReaderThread, nullptr);
  ASSERT_NO_FATAL_FAILURE(ExpectSignal(0));
  // Time-out 0 + 10 ticks after tick 0.
  for (int i = 1; i <= 10; ++i) {
    Tick();
    EXPECT_EQ(std::string(form->LabelAcqResult->Caption), "?") << "tick " << i;
  }
  EXPECT_TRUE(TakeMessages().empty());
  form->Timer2->Enabled = true;
  Tick();
  EXPECT_EQ(std::string(form->LabelAcqResult->Caption), "?") << "no level worked";
  EXPECT_FALSE(form->Timer2->Enabled);
  EXPECT_TRUE(form->BtnTestAcq->Enabled);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Acquisition Sensitivity Test Finish!"});
  EXPECT_EQ(generator->Received(), Levels({-85}));
}

TEST_F(SensitivityTest, TestAllTracksFirstThenAcquires) {
  StartPtyReceiver();
  OpenPort();
  sim::GeneratorOptions options;
  options.loss_level_dbm = -100;
  ASSERT_NO_FATAL_FAILURE(OpenGenerator(options));
  form->CmbTrackDur->Text = "0";
  form->LabelTrackResult->Caption = "old";
  form->LabelAcqResult->Caption = "old";
  ASSERT_NO_FATAL_FAILURE(Start(form->BtnTestAll));
  EXPECT_EQ(form->TestPhase, 3);
  EXPECT_EQ(std::string(form->LabelTrackResult->Caption), "?");
  EXPECT_EQ(std::string(form->LabelAcqResult->Caption), "old");

  ASSERT_NO_FATAL_FAILURE(ExpectSignal(45));
  Tick();
  Tick();
  EXPECT_EQ(form->GenLevel, -100);
  ASSERT_NO_FATAL_FAILURE(ExpectSignal(30));
  Tick();
  EXPECT_EQ(form->GenLevel, -107);
  ASSERT_NO_FATAL_FAILURE(ExpectSignal(0));
  Tick();  // lost: the tracking result, then acquisition from -85 dBm at tick 1
  EXPECT_EQ(std::string(form->LabelTrackResult->Caption), "-140");
  EXPECT_EQ(std::string(form->LabelAcqResult->Caption), "?");
  EXPECT_EQ(form->TestPhase, 1);
  EXPECT_EQ(form->TestTick, 1);
  EXPECT_EQ(form->GenLevel, -85);

  // Acquired at 45 against the target 20: after more than 10 ticks seen, 12 dB down and a new
  // trial.
  ASSERT_NO_FATAL_FAILURE(ExpectSignal(45));
  for (int i = 0; i < 10; ++i) Tick();
  EXPECT_EQ(form->GenLevel, -85);
  EXPECT_EQ(form->AcqSeenCount, 10);
  Tick();
  EXPECT_EQ(form->GenLevel, -97);
  EXPECT_EQ(form->TestTick, 0);
  EXPECT_EQ(form->AcqSeenCount, 0);
  ASSERT_TRUE(generator->WaitCommands(7, 1000ms));
  EXPECT_EQ(generator->Received(), Levels({-85, -100, -107, -85, -97}));
  EXPECT_TRUE(TakeMessages().empty());
  Tick();  // not acquired at -97 dBm: the time-out reports -85 dBm, the last level acquired
  link->WithModel([](sim::SimReceiver& m) { m.OverrideSnr(kSv, 0); });
  ASSERT_NO_FATAL_FAILURE(ExpectSignal(0));
  for (int i = 0; i < 71; ++i) Tick();
  EXPECT_EQ(std::string(form->LabelAcqResult->Caption), "-125");
}

// Every end of the socket ends a running test as "Close" does; one the user did not ask for is
// shown once, with the host, the port and the reason.
TEST_F(SensitivityTest, EndOfTheSocketEndsTheTestAndSaysWhy) {
  const std::string closed = "Connection closed by peer";
  auto duringConfirm = [&] {
    platform::SetLineTrace([&](const platform::LineEvent&) { link->CloseClient(); });
    form->BtnConfirm->Click();
  };
  const std::pair<std::function<void()>, std::string> ends[] = {
      {[&] { form->BtnDisconnect->Click(); }, ""},  // asked: nothing shown
      {[&] { link->CloseClient(); }, closed},
      {[&] { link->CloseClient(true); }, std::system_category().message(ECONNRESET)},
      {duringConfirm, closed}};
  for (const auto& [end, reason] : ends) {
    SCOPED_TRACE(reason);
    StartTcpReceiver(), Connect();
    ASSERT_NO_FATAL_FAILURE(OpenGenerator());
    ASSERT_NO_FATAL_FAILURE(Start(form->BtnTestTrack));
    end();
    ASSERT_TRUE(WaitUntil([&] { return !form->UseSocket.load(); }));
    const std::string peer = "127.0.0.1:" + std::to_string(link->Port()) + ": ";
    EXPECT_EQ(form->StatusBar1->Panels[0].Text() + "|" + form->StatusBar1->Panels[1].Text(),
              reason.empty() ? "|" : "Link Lost|" + peer + reason);
    EXPECT_EQ(form->GeneratorHandle, 0);
    EXPECT_FALSE(form->BtnTestStop->Enabled || form->BtnTestTrack->Enabled);
    EXPECT_TRUE(TakeMessages().empty());
    generator->Stop();
  }
}

TEST_F(SensitivityTest, BadNumbersStopTheStart) {
  ASSERT_NO_FATAL_FAILURE(OpenGenerator());
  struct Case {
    platform::TComboBox* combo;
    const char* text;
  };
  const Case cases[] = {{form->CmbTrackDur, "x"}, {form->CmbTrackCNR, ""},
                        {form->CmbDegrade, "4O"}, {form->Cmb101SV, "14a"},
                        {form->CmbAcqTime, "-"},  {form->CmbAcqCNR, "99999999999"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.combo->Name) + " '" + c.text + "'");
    const std::string saved = c.combo->Text;
    c.combo->Text = c.text;
    form->BtnTestTrack->Click();
    platform::Application->ProcessMessages();
    EXPECT_EQ(TakeMessages().size(), 1u);
    EXPECT_FALSE(form->Timer2->Enabled);
    EXPECT_FALSE(form->BtnTestStop->Enabled);
    EXPECT_TRUE(form->BtnTestTrack->Enabled);
    c.combo->Text = saved;
  }
  EXPECT_FALSE(generator->WaitCommands(3, 100ms)) << "no level was sent";
}

TEST_F(SensitivityTest, StartWithoutGeneratorDoesNothing) {
  form->CmbTrackDur->Text = "x";  // not even looked at
  for (platform::TButton* b : {form->BtnTestAll, form->BtnTestAcq, form->BtnTestTrack}) {
    b->Click();
    platform::Application->ProcessMessages();
    EXPECT_FALSE(form->Timer2->Enabled) << std::string(b->Name);
    EXPECT_FALSE(form->BtnTestStop->Enabled);
  }
  EXPECT_EQ(std::string(form->LabelTrackResult->Caption), "?");
  EXPECT_EQ(std::string(form->LabelAcqResult->Caption), "?");
  EXPECT_TRUE(TakeMessages().empty());
}

}  // namespace
