// The raw log of the receiver stream; the reader writes it, the window opens and closes it.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "console/main_form.h"

namespace console {

void TMainForm::ShowLogging(bool on) {
  ShowCovering(BtnLogging, BtnLog, on);
}

void TMainForm::BtnLogClick(TObject*) {
  // Asked again once the dialog and the question have returned: the link may have gone
  // meanwhile, and a log with no link would be written by the next one.
  auto refused = [this] {
    if (Linked()) return false;
    platform::ShowMessage("Please Open Com port First");
    return true;
  };
  if (refused() || !SaveDialog1->Execute()) return;
  const std::string path = SaveDialog1->FileName;
  struct stat st;
  if (stat(path.c_str(), &st) == 0 &&
      platform::Application->MessageBox("File exists. Overwrite this file?", "Save File",
                                        platform::MB_YESNO) != platform::IDYES)
    return;
  if (refused()) return;
  if (!LogFile.Open(path)) {
    // Not logging must not look like logging.
    platform::ShowMessage("Can't Open Log File!! " + std::string(std::strerror(errno)));
    return;
  }
  ShowLogging(true);
}

void TMainForm::LogWriteFailed(int error) {
  PostToWindow([this, error] {
    // The failed file is closed already; a log opened since keeps running.
    if (!LogFile.IsOpen()) ShowLogging(false);
    platform::ShowMessage("Log File Write Error!! " + std::system_category().message(error));
  });
}

void TMainForm::BtnLoggingClick(TObject*) {
  if (!LogFile.IsOpen()) return;
  LogFile.Close();
  ShowLogging(false);
}

}  // namespace console
