// The command buttons against the simulated receiver: the bytes it read, their order, the
// waits between them, over the COM port (pseudo-terminal) and the socket.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/console/command_util.h"

namespace consoletest {
namespace {

using console::TMainForm;
using platform::TButton;

// The parameter of CommandBytes. Com runs each case over the receiver's pseudo-terminal, and Tcp
// runs it over the socket.
enum class LinkKind { Com, Tcp };

// Lets gtest print the parameter by name in failure messages instead of as raw bytes.
void PrintTo(LinkKind k, std::ostream* os) {
  *os << (k == LinkKind::Com ? "COM port" : "socket");
}

// One button of a table. prepare sets the controls first, button picks the form's field to click,
// and writes lists the expected bytes as on the COM port; over the socket the same texts are
// expected without their zero bytes.
struct CommandCase {
  const char* name;
  std::function<void(TMainForm&)> prepare;
  // A pointer to member, so a table can name a button before any form exists; RunTable applies it
  // to the fixture's form.
  TButton* TMainForm::*button;
  std::vector<Write> writes;  // as on the COM port
  // Over the socket the receiver must read nothing, yet the Sleeps must still add up to
  // TotalWaitMs(writes, 0).
  bool comOnly = false;       // over the socket: nothing sent, the same waits
  // When set, ReopenPending must be 1 after the click on the COM port; over the socket it is
  // always expected to be 0.
  bool armsReopen = false;    // on the COM port
};

// The prepare step for cases that click with the controls as the start-up left them.
void Nothing(TMainForm&) {}

// Each TEST_P of this suite runs twice, once per LinkKind, on a receiver whose start-up answers
// are already settled.
class CommandBytes : public CommandTest, public ::testing::WithParamInterface<LinkKind> {
 protected:
  void SetUp() override {
    // The base SetUp must run first: it creates the form and installs the line trace that
    // OpenQuiet and ConnectQuiet rely on.
    CommandTest::SetUp();
    if (GetParam() == LinkKind::Com)
      OpenQuiet();
    else
      ConnectQuiet();
  }

  // Clicks each case in turn on the same window, so every step of the loop undoes what the case
  // left behind before the next one starts.
  void RunTable(const std::vector<CommandCase>& cases) {
    const bool com = GetParam() == LinkKind::Com;
    for (const CommandCase& c : cases) {
      SCOPED_TRACE(c.name);
      // Forget what the receiver read so far, so only this case's bytes are compared.
      link->ClearRecords();
      c.prepare(*form);
      // Cleared after prepare, so only the click's own writes, sends and Sleeps are checked, not
      // anything prepare caused.
      lines.clear();
      // Click returns only after its Sleeps, so start and end bound the whole action for the
      // lower-bound timing checks.
      const auto start = Clock::now();
      (form->*c.button)->Click();
      const auto end = Clock::now();
      if (com) {
        // On the COM port, each write marked zero carries its terminating zero byte.
        EXPECT_TRUE(SawWritesOnPort(*link, lines, c.writes, start, end));
        EXPECT_EQ(form->ReopenPending, c.armsReopen ? 1 : 0);
      } else if (c.comOnly) {
        // Nothing sent: the same waits all the same.
        EXPECT_TRUE(WroteAndWaited(lines, {}, false, start, end, TotalWaitMs(c.writes, 0)));
        EXPECT_EQ(link->Received(), "");
        EXPECT_EQ(form->ReopenPending, 0);
      } else {
        const std::string expected = AsText(c.writes);
        // Waits up to 2 s for enough bytes to arrive; the result is ignored because the EXPECT_EQ
        // below reports any difference.
        link->WaitReceived([&](const std::string& r) { return r.size() >= expected.size(); },
                           std::chrono::seconds(2));
        // Both sides go through Visible, so a mismatch in CR, LF or zero bytes shows as readable
        // escapes.
        EXPECT_EQ(Visible(link->Received()), Visible(expected));
        EXPECT_TRUE(WroteAndWaited(lines, c.writes, false, start, end));
        EXPECT_EQ(form->ReopenPending, 0);
      }
      // Reset by hand, so the next case's ReopenPending check starts from 0.
      form->ReopenPending = 0;
      // Handles posted events, so an exception box raised after the click is counted before the
      // check.
      platform::Application->ProcessMessages();
      EXPECT_EQ(CountKind(platform::mkException), 0);
      // Empties the recorded boxes for the next case.
      TakeMessages();
    }
  }
};

// Each query is one fixed sentence followed by 100 ms. Only version, TCXO, wake up and
// authorization carry the zero byte; DGPS sends two queries, each with its own 100 ms.
TEST_P(CommandBytes, QueryButtons) {
  RunTable({
      {"version", Nothing, &TMainForm::BtnQuery, {{"$PQVU605*31\r\n", true, 100}}},
      {"TCXO", Nothing, &TMainForm::BtnTCXO, {{"$PQVU456*35\r\n", true, 100}}},
      {"fix rate", Nothing, &TMainForm::BtnQueryFixRate, {{"$PQVU400*36\r\n", false, 100}}},
      {"SBAS mode", Nothing, &TMainForm::BtnQIntegrity, {{"$PQVU419*3E\r\n", false, 100}}},
      {"output rates", Nothing, &TMainForm::BtnNMEAQuery, {{"$PQVU414*33\r\n", false, 100}}},
      {"flash", Nothing, &TMainForm::BtnQFlash, {{"$PQVU490*3F\r\n", false, 100}}},
      {"datum", Nothing, &TMainForm::BtnDatumQuery, {{"$PQVU430*35\r\n", false, 100}}},
      {"DGPS",
       Nothing,
       &TMainForm::BtnDGPSQuery,
       {{"$PQVU602*36\r\n", false, 100}, {"$PQVU401*37\r\n", false, 100}}},
      {"wake up", Nothing, &TMainForm::BtnWakeUp, {{"$PQVU188*33\r\n", true, 100}}},
      {"authorization", Nothing, &TMainForm::BtnAuth, {{"$PQVU809*33\r\n", true, 100}}},
  });
}

// The fix rate goes out as an interval in ms, 1000 divided by the rate: 5 Hz gives 200, 3 Hz gives
// 333 (truncated), 1 Hz gives 1000, and a typed 1000 gives 1. Each DGPS choice is two sentences,
// the second with the zero byte.
TEST_P(CommandBytes, SettingButtons) {
  RunTable({
      {"fix rate 5 Hz",
       [](TMainForm& f) { f.CmbFixRate->ItemIndex = 4; },
       &TMainForm::BtnSetFixRate,
       {{"$PQVU220,200*2C\r\n", false, 100}}},
      {"fix rate 3 Hz",
       [](TMainForm& f) { f.CmbFixRate->ItemIndex = 2; },
       &TMainForm::BtnSetFixRate,
       {{"$PQVU220,333*2D\r\n", false, 100}}},
      {"fix rate 1 Hz",
       [](TMainForm& f) { f.CmbFixRate->ItemIndex = 0; },
       &TMainForm::BtnSetFixRate,
       {{"$PQVU220,1000*1F\r\n", false, 100}}},
      {"fix rate 0.5 Hz as the receiver reported it",
       [this](TMainForm&) { ASSERT_TRUE(Deliver(Sentence("PQVU500,2000"))); },
       &TMainForm::BtnSetFixRate,
       {{"$PQVU220,2000*1C\r\n", false, 100}}},
      {"fix rate 1000 Hz typed after it",
       [](TMainForm& f) { f.CmbFixRate->Text = "1000"; },
       &TMainForm::BtnSetFixRate,
       {{"$PQVU220,1*2F\r\n", false, 100}}},
      {"SBAS integrity",
       [](TMainForm& f) { f.RadioIntegrity->Checked = true; },
       &TMainForm::BtnIntegrity,
       {{"$PQVU319,1*24\r\n", false, 100}}},
      {"SBAS test",
       [](TMainForm& f) { f.RadioTest->Checked = true; },
       &TMainForm::BtnIntegrity,
       {{"$PQVU319,0*25\r\n", false, 100}}},
      {"DGPS SBAS",
       [](TMainForm& f) { f.RadioWAASEnable->Checked = true; },
       &TMainForm::BtnDGPSSet,
       {{"$PQVU313,1*2E\r\n", false, 100}, {"$PQVU301,2*2E\r\n", true, 100}}},
      {"DGPS RTCM",
       [](TMainForm& f) { f.RadioRTCMEnable->Checked = true; },
       &TMainForm::BtnDGPSSet,
       {{"$PQVU250,1,0,9600*17\r\n", false, 100}, {"$PQVU301,1*2D\r\n", true, 100}}},
      {"DGPS off",
       [](TMainForm& f) { f.RadioBothDisable->Checked = true; },
       &TMainForm::BtnDGPSSet,
       {{"$PQVU313,0*2F\r\n", false, 100}, {"$PQVU301,0*2C\r\n", true, 100}}},
      {"datum 5",
       [](TMainForm& f) { f.CmbDatum->ItemIndex = 5; },
       &TMainForm::BtnDatumSet,
       {{"$PQVU330,5*2B\r\n", false, 100}}},
      // At start the box shows item 0 with no item chosen: item 0 goes out, not -1.
      {"datum as at start",
       [](TMainForm& f) {
         // The start-up state: no item chosen, with item 0's text showing.
         f.CmbDatum->ItemIndex = -1;
         f.CmbDatum->Text = "(0) WGS1984 \"International\"";
       },
       &TMainForm::BtnDatumSet,
       {{"$PQVU330,0*2E\r\n", false, 100}}},
      {"flash, layout defaults",
       [](TMainForm& f) {
         // The layout's defaults for every control the flash sentence reads. The flash write has
         // no wait after it, and on the COM port it arms the reopen.
         f.CmbFixRate->ItemIndex = 0;
         f.RadioBothDisable->Checked = true;
         f.CmbDatum->ItemIndex = -1;
         f.CmbDatum->Text = "(0) WGS1984 \"International\"";
         f.CmbMCHN->ItemIndex = -1;
         f.CmbMCHN->Text = "0";
       },
       &TMainForm::BtnFlashSet,
       {{"$PQVU390,0,1,38400,1,1,1,1,1,1,0,0,0,0,9600*09\r\n", false, 0}},
       false,
       true},
      {"flash, write protected",
       [](TMainForm& f) { f.ChkFlashProtect->Checked = true; },
       &TMainForm::BtnFlashSet,
       {{"$PQVU390,1,1,38400,1,1,1,1,1,1,0,0,0,0,9600*08\r\n", false, 0}},
       false,
       true},
      {"baud rate",
       Nothing,
       &TMainForm::BtnSetBaud,
       {{"$PQVU251,38400*27\r\n", false, 100}},
       true,
       true},
  });
}

// Names the instances ComPort and Socket, which gtest appends to each test's name.
INSTANTIATE_TEST_SUITE_P(Links, CommandBytes, ::testing::Values(LinkKind::Com, LinkKind::Tcp),
                         [](const auto& info) {
                           return info.param == LinkKind::Com ? "ComPort" : "Socket";
                         });

// kind is the value RestartKind must hold afterwards; versionQuery says whether the version query
// follows the authorization.
struct RestartCase {
  const char* name;
  TButton* TMainForm::*button;
  const char* sentence;
  std::uint8_t kind;
  bool versionQuery;
};

void PrintTo(const RestartCase& c, std::ostream* os) {
  *os << c.name;
}

// COM port only. Each test opens its own link, because the cases share no SetUp.
class Restarts : public CommandTest, public ::testing::WithParamInterface<RestartCase> {};

// The restart sentence, one second, then the authorization; cold start and factory reset add
// the version query. Each goes out with its zero byte on the COM port.
TEST_P(Restarts, WritesAndWaitsOnComPort) {
  const RestartCase& c = GetParam();
  OpenQuiet();
  // The restart sentence is followed by 1000 ms and the authorization by none, so the total wait
  // is 1000 ms, or 1100 ms when the version query is added.
  std::vector<Write> writes = {{c.sentence, true, 1000}, {"$PQVU809*33\r\n", true, 0}};
  if (c.versionQuery) writes.push_back({"$PQVU605*31\r\n", true, 100});
  lines.clear();
  const auto start = Clock::now();
  (form->*c.button)->Click();
  const auto end = Clock::now();
  EXPECT_TRUE(SawWritesOnPort(*link, lines, writes, start, end));
  EXPECT_EQ(form->RestartKind, c.kind);
  // After a restart, Timer1 must have been set to 100 ms.
  EXPECT_EQ(int(form->Timer1->Interval), 100);
  EXPECT_NE(form->ReaderThread, nullptr);
}

// Kinds 1 to 4 follow the sentences' last digits, 101 to 104.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Restarts,
    ::testing::Values(RestartCase{"Hot", &TMainForm::BtnHot, "$PQVU101*32\r\n", 1, false},
                      RestartCase{"Warm", &TMainForm::BtnWarm, "$PQVU102*31\r\n", 2, false},
                      RestartCase{"Cold", &TMainForm::BtnCold, "$PQVU103*30\r\n", 3, true},
                      RestartCase{"Factory", &TMainForm::BtnFactory, "$PQVU104*37\r\n", 4, true}),
    [](const auto& info) { return std::string(info.param.name); });

// 1500 ms, then the 51 characters in pieces of 16, 16, 16 and 3, 100 ms apart, then 100 ms;
// the fix display is cleared and the receiver confirms.
TEST_F(CommandTest, ConfirmWritesTheOutputRatesInPieces) {
  OpenQuiet();
  // Fills the fix display, so the clearing by Confirm can be seen.
  form->LabelLat->Caption = "2446.1234 N";
  form->LabelPDOP->Caption = "1.5";
  const std::string sentence = "$PQVU314,1,1,1,1,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0*28\r\n";
  ASSERT_EQ(sentence.size(), 51u);
  // Pieces of 16 from offsets 0, 16 and 32, then the last 3 from 48; with 1500 ms before and 100
  // ms after each piece, the click must take at least 1900 ms.
  const std::vector<Write> writes = {{sentence.substr(0, 16), false, 100},
                                     {sentence.substr(16, 16), false, 100},
                                     {sentence.substr(32, 16), false, 100},
                                     {sentence.substr(48), false, 100}};
  // Asserted first, so a disabled button's silent click is not taken for a result.
  ASSERT_TRUE(form->BtnConfirm->Enabled);
  lines.clear();
  const auto start = Clock::now();
  form->BtnConfirm->Click();
  const auto end = Clock::now();
  EXPECT_TRUE(SawWritesOnPort(*link, lines, writes, start, end, 1500));
  EXPECT_EQ(std::string(form->LabelLat->Caption), "");
  EXPECT_EQ(std::string(form->LabelPDOP->Caption), "");
  EXPECT_NE(form->ReaderThread, nullptr);

  // Waits until the receiver has read the whole sentence, then until its acknowledgement has been
  // decoded.
  ASSERT_TRUE(AwaitAnswerTo(sentence));
  EXPECT_EQ(form->AckOkCommand.load(), 314);
  // Timer1 was turned off by SettleStartUp, so the test calls its handler to turn the
  // acknowledgement into the message box.
  form->Timer1Timer(nullptr);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"NMEA Setting OK!!"});
}

// Without a link every command button returns at once and nothing reaches the receiver; the
// output-rate "Confirm" still clears the fix display.
TEST_F(CommandTest, NoLinkSendsNothingAndDoesNotWait) {
  // Only the receiver is started; no port is opened and no socket is connected, so the window has
  // no link.
  StartPtyReceiver();
  form->LabelLat->Caption = "2446.1234 N";
  // With RTCM chosen, DGPSSet would need the RTCM baud rate; the check shows it returns before
  // that matters.
  form->RadioRTCMEnable->Checked = true;
  // Covers every command button, including the restarts and BtnDefault.
  TButton* TMainForm::*const buttons[] = {
      &TMainForm::BtnHot,        &TMainForm::BtnWarm,      &TMainForm::BtnCold,
      &TMainForm::BtnFactory,    &TMainForm::BtnAuth,      &TMainForm::BtnWakeUp,
      &TMainForm::BtnQuery,      &TMainForm::BtnTCXO,      &TMainForm::BtnQueryFixRate,
      &TMainForm::BtnQIntegrity, &TMainForm::BtnNMEAQuery, &TMainForm::BtnQFlash,
      &TMainForm::BtnDatumQuery, &TMainForm::BtnDGPSQuery, &TMainForm::BtnSetFixRate,
      &TMainForm::BtnSetBaud,    &TMainForm::BtnDGPSSet,   &TMainForm::BtnIntegrity,
      &TMainForm::BtnDatumSet,   &TMainForm::BtnFlashSet,  &TMainForm::BtnConfirm,
      &TMainForm::BtnDefault};
  for (TButton* TMainForm::*b : buttons) {
    const std::string name = (form->*b)->Name;
    SCOPED_TRACE(name);
    // ClickIsQuiet clears lines and requires the click to add no write, send or Sleep.
    EXPECT_TRUE(ClickIsQuiet(form->*b));
  }
  EXPECT_EQ(link->Received(), "");
  EXPECT_EQ(form->ReopenPending, 0);
  EXPECT_EQ(form->RestartKind, 0);
  EXPECT_EQ(form->ReaderThread, nullptr);
  EXPECT_EQ(std::string(form->LabelLat->Caption), "");
  // No box at all: with no link, nothing is refused aloud either.
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
}

// Typed texts that are no rate, or that would smuggle fields or whole sentences into the
// command: one exception box, nothing written, no wait, no reopen armed.
TEST_F(CommandTest, TypedJunkIsRefusedWhole) {
  OpenQuiet();
  // box is the one kind of modal box the case must raise; only the case of a rate above 255
  // expects a plain message.
  struct JunkCase {
    const char* name;
    std::function<void(TMainForm&)> type;
    TButton* TMainForm::*button;
    platform::TModalKind box;
  } const cases[] = {
      {"second sentence in the baud rate",
       [](TMainForm& f) { f.CmbSetBaud->Text = "9600\r\n$PQVU104"; }, &TMainForm::BtnSetBaud,
       platform::mkException},
      {"unlisted baud rate", [](TMainForm& f) { f.CmbSetBaud->Text = "230400"; },
       &TMainForm::BtnSetBaud, platform::mkException},
      {"empty baud rate", [](TMainForm& f) { f.CmbSetBaud->Text = ""; }, &TMainForm::BtnSetBaud,
       platform::mkException},
      {"fix rate x", [](TMainForm& f) { f.CmbFixRate->Text = "x"; }, &TMainForm::BtnSetFixRate,
       platform::mkException},
      {"fix rate 0", [](TMainForm& f) { f.CmbFixRate->Text = "0"; }, &TMainForm::BtnSetFixRate,
       platform::mkException},
      {"fix rate -5", [](TMainForm& f) { f.CmbFixRate->Text = "-5"; }, &TMainForm::BtnSetFixRate,
       platform::mkException},
      {"fix rate 1001, a 0 ms interval", [](TMainForm& f) { f.CmbFixRate->Text = "1001"; },
       &TMainForm::BtnSetFixRate, platform::mkException},
      {"fix rate 5000", [](TMainForm& f) { f.CmbFixRate->Text = "5000"; },
       &TMainForm::BtnSetFixRate, platform::mkException},
      {"300 characters of RTCM baud rate",
       [](TMainForm& f) {
         f.RadioRTCMEnable->Checked = true;
         // 300 digits, a text far longer than any listed rate.
         f.CmbRTCMBaud->Text = std::string(300, '9');
       },
       &TMainForm::BtnDGPSSet, platform::mkException},
      {"extra field in the RTCM baud rate",
       [](TMainForm& f) {
         f.RadioRTCMEnable->Checked = true;
         f.CmbRTCMBaud->Text = "9600,1";
       },
       &TMainForm::BtnDGPSSet, platform::mkException},
      {"checksum in an output rate", [](TMainForm& f) { f.CmbGSV->Text = "1*2"; },
       &TMainForm::BtnFlashSet, platform::mkException},
      {"flash fix rate 0", [](TMainForm& f) { f.CmbFixRate->Text = "0"; }, &TMainForm::BtnFlashSet,
       platform::mkException},
      {"flash fix rate 1001", [](TMainForm& f) { f.CmbFixRate->Text = "1001"; },
       &TMainForm::BtnFlashSet, platform::mkException},
      {"flash fix rate below 1 Hz, as the receiver reported it",
       [this](TMainForm&) { ASSERT_TRUE(Deliver(Sentence("PQVU500,2000"))); },
       &TMainForm::BtnFlashSet, platform::mkException},
      {"unlisted baud rate in the flash settings",
       [](TMainForm& f) { f.CmbSetBaud->Text = "230400"; }, &TMainForm::BtnFlashSet,
       platform::mkException},
      {"letter in an output rate", [](TMainForm& f) { f.CmbGLL->Text = "x"; },
       &TMainForm::BtnConfirm, platform::mkException},
      {"output rate above 255", [](TMainForm& f) { f.CmbGSV->Text = "256"; },
       &TMainForm::BtnConfirm, platform::mkMessage},
  };
  for (const JunkCase& c : cases) {
    SCOPED_TRACE(c.name);
    link->ClearRecords();
    c.type(*form);
    EXPECT_TRUE(ClickIsQuiet(form->*c.button));
    // Handles posted events, so the box raised by the refusal is recorded before it is counted.
    platform::Application->ProcessMessages();
    EXPECT_EQ(CountKind(c.box), 1);
    // Exactly one box in all, not one of the expected kind beside others.
    EXPECT_EQ(boxes.size(), 1u);
    // The check on boxes keeps boxes[0] from being read when the count above has already failed.
    if (c.box == platform::mkMessage && !boxes.empty()) {
      EXPECT_EQ(boxes[0].Text,
                "Warning!! The value of NMEA frequency doesn't allow more than 255.");
    }
    TakeMessages();
    EXPECT_EQ(Visible(link->Received()), "");
    EXPECT_EQ(form->ReopenPending, 0);
    // Back to the layout's texts for the next case.
    form->CmbSetBaud->Text = "38400";
    form->CmbFixRate->Text = "1";
    form->CmbRTCMBaud->Text = "9600";
    form->CmbGSV->Text = "1";
    form->CmbGLL->Text = "1";
  }
  // A datum text that is neither an item nor a number sends nothing, and says why.
  link->ClearRecords();
  // Nothing chosen, and a text that names no listed datum.
  form->CmbDatum->ItemIndex = -1;
  form->CmbDatum->Text = "(999) Nowhere";
  // Both buttons read the datum, and each must refuse it without writing.
  for (TButton* b : {form->BtnDatumSet, form->BtnFlashSet}) EXPECT_TRUE(ClickIsQuiet(b));
  EXPECT_EQ(link->Received(), "");
  // One message for each of the two clicks.
  EXPECT_EQ(TakeMessages(),
            std::vector<std::string>(
                2, "Datum Setting Error!! Choose a datum from the list or type its number."));
}

}  // namespace
}  // namespace consoletest
