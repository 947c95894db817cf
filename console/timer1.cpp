// The one-second heartbeat: acknowledgements, time to first fix, the pending reopen after a
// baud-rate change, and the current-test command.
#include <chrono>

#include "console/main_form.h"
#include "console/number_format.h"
#include "console/sentences.h"

namespace console {

namespace {

// Success acknowledgements the timer reports; any other stays stored.
bool Reported(std::int32_t command) {
  switch (command) {
    case -1:
    case 160:
    case 188:
    case 220:
    case 301:
    case 314:
    case 319:
    case 330:
    case 390:
      return true;
    default:
      return false;
  }
}

}  // namespace

void TMainForm::Timer1Timer(TObject*) {
  Timer1->Tag = Timer1->Tag + 1;
  if (!ReaderThread) return;
  const unsigned interval = static_cast<unsigned>(int(Timer1->Interval));

  if (interval * static_cast<unsigned>(int(Timer1->Tag)) >= 9000u) {
    Timer1->Tag = 0;
    MemoNMEA->Lines->Clear();
  }

  if (AckOkCommand.load() != -1) {
    static const char* const kNames[] = {"", "Hot Start", "Warm Start", "Cold Start",
                                         "Factory Reset"};
    if (RestartKind >= 1 && RestartKind <= 4) StatusBar1->Panels[0].Text = kNames[RestartKind];
    if (RestartKind != 0) {
      // Once the reader has decoded the first fix, the time shown is the time it did so.
      const auto fix = ReaderThread->FirstFixAt();
      const double t = std::chrono::duration<double>(fix.value_or(Now()) - RestartTime).count();
      StatusBar1->Panels[1].Text =
          t >= 1000 ? std::string("TimeOut 1000 sec(s)") : FloatToStrF(t, 7, 1) + " sec(s)";
      if (fix || t >= 1000) {
        Timer1->Interval = 1000;
        RestartKind = 0;
      }
    }
  }

  // Taken and cleared in one step, so an acknowledgement that arrives meanwhile is not lost.
  std::int32_t ok = AckOkCommand.load();
  if (ok != 0 && Reported(ok) && AckOkCommand.compare_exchange_strong(ok, 0)) {
    switch (ok) {
      case -1:
        if (Timer1->Tag % 3 == 1) {
          StatusBar1->Panels[0].Text = "";
          StatusBar1->Panels[1].Text = "";
        } else {
          StatusBar1->Panels[0].Text = "Problem   IC";
          StatusBar1->Panels[1].Text = "Please   Contact   QVU";
        }
        for (platform::TButton* b : {BtnHot, BtnWarm, BtnCold, BtnFactory}) b->Enabled = false;
        break;
      case 160:
        PowerTestAcked = true;
        LabelCurrent->Caption = "Enable";
        break;
      case 220:
        platform::ShowMessage("Fix Update Rate Change!!");
        break;
      case 301:
        platform::ShowMessage(RadioWAASEnable->Checked   ? "WAAS Enable!!"
                              : RadioRTCMEnable->Checked ? "RTCM Enable!!"
                                                         : "Disable All DGPS Correction!!");
        break;
      case 314:
        platform::ShowMessage("NMEA Setting OK!!");
        break;
      case 319:
        platform::ShowMessage(RadioIntegrity->Checked ? "WAAS Integrity Mode Enable!!"
                                                      : "WAAS Test Mode Enable!!");
        break;
      case 330:
        platform::ShowMessage("Datum Change!!");
        break;
      case 390:
        platform::ShowMessage("Write Settings into Flash OK!!");
        break;
      default:
        break;
    }
  }

  std::int32_t fail = AckFailCommand.exchange(0);
  switch (fail) {
    case 0:
      break;
    case 160:
      // Refused: asking every second would only be refused every second.
      powerTestRefused_ = true;
      platform::ShowMessage("Unknown Cmd!!");
      break;
    case 220:
      platform::ShowMessage("Change Fix Update Rate Fail!!");
      break;
    case 251:
      ReopenPending = 0;
      platform::ShowMessage("Change Baudrate Fail!!");
      break;
    case 314:
      platform::ShowMessage("NMEA Setting Fail!!");
      break;
    case 390:
      ReopenPending = 0;
      platform::ShowMessage("Write Settings into Flash Fail!!");
      break;
    default:
      platform::ShowMessage("Unknown Cmd!!");
      break;
  }

  // After the acknowledgements: a refusal that came in first cancels the reopen, and one
  // accepted is reported before the new link clears it.
  if (ReopenPending) {
    if (interval * ReopenWaitTicks < 3000u) {
      ++ReopenWaitTicks;
    } else {
      ReopenWaitTicks = 0;
      ReopenPending = 0;
      // The rate sent was the text: a typed rate leaves the previously chosen item selected.
      const int sent = CmbBaud->Items->IndexOf(CmbSetBaud->Text);
      CmbBaud->ItemIndex = sent >= 0 ? sent : int(CmbSetBaud->ItemIndex);
      CloseComLink(true);
      platform::Sleep(500);
      BtnOpenClick(this);
      // A reopen that failed ends the link as "Close" does, the raw log with it.
      if (!ComHandle.load()) CloseComLink(false);
      // A reopen that failed leaves no link to send on.
      if (!ReaderThread) return;
    }
  } else {
    ReopenWaitTicks = 0;
  }

  if (!PowerTestAcked && !powerTestRefused_ && int(Timer1->Interval) >= 1000 &&
      ChkBoxPower->Checked)
    SendSentence(kCurrentTest, true);
}

}  // namespace console
