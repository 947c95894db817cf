/*
 * Builds the main window and ties it to its layout, its socket and the two window globals, and
 * takes it down in a safe order. The constructor binds each control field and each handler to the
 * layout entry with the same name, loads the layout, and then wires the socket's events and the
 * power box. FormCreate puts the link, the grid and the controls into their unlinked state.
 * Shutdown stops every reader before it releases the port, the log, the generator and the socket.
 * The helpers at the end switch the command controls and the test controls on or off as groups.
 */
#include "console/main_form.h"

#include "chart/component/chart.h"
#include "chart/series/series_registration.h"
#include "platform/vcl/layout_registry.h"
#include "resources/main_form_layout.h"

namespace console {

// Claimed by the first window that is built, and cleared only by that same window's destructor.
TMainForm* MainForm = nullptr;

using platform::TLayoutBindings;

// The member's own name is turned into the key, so a control renamed in the layout but not here is
// never bound to its field.
#define KV_FIELD(n) .Field(#n, n)
#define KV_EVENT(n) .Event(#n, this, &TMainForm::n)

// Only the first window takes the two globals: a later window neither replaces them nor, in its
// destructor, clears them.
TMainForm::TMainForm(platform::TComponent* Owner) : TForm(Owner) {
  if (!MainForm) MainForm = this;
  if (!detect::ScanWindow) detect::ScanWindow = this;
  TLayoutBindings b;
  // The binding is split over several statements. Every control a handler uses must be named here,
  // or its field stays nullptr.
  b KV_FIELD(PageControl1) KV_FIELD(TabSheet1) KV_FIELD(TabSheet2) KV_FIELD(TabSheet3)
      KV_FIELD(TabSheet4) KV_FIELD(TabSheet5) KV_FIELD(TabSheet6) KV_FIELD(Panel1)
          KV_FIELD(ChartSNR) KV_FIELD(ImgSV) KV_FIELD(ImgSVOrig) KV_FIELD(Image2)
              KV_FIELD(LabelDate) KV_FIELD(LabelTime) KV_FIELD(LabelLat) KV_FIELD(LabelLon)
                  KV_FIELD(LabelAlt) KV_FIELD(LabelFix) KV_FIELD(LabelSpeed) KV_FIELD(LabelTrack)
                      KV_FIELD(LabelPDOP) KV_FIELD(LabelHDOP) KV_FIELD(LabelVDOP) KV_FIELD(BtnHot)
                          KV_FIELD(BtnWarm) KV_FIELD(BtnCold) KV_FIELD(BtnFactory)
                              KV_FIELD(GrpComport) KV_FIELD(GrpSocket) KV_FIELD(GroupBox6)
                                  KV_FIELD(GroupBox15) KV_FIELD(CmbCom) KV_FIELD(CmbBaud)
                                      KV_FIELD(BtnOpen) KV_FIELD(BtnClose) KV_FIELD(BtnDetect)
                                          KV_FIELD(EditIP) KV_FIELD(EditSocket) KV_FIELD(BtnConnect)
                                              KV_FIELD(BtnDisconnect) KV_FIELD(StatusBar1)
                                                  KV_FIELD(StatusBar2);
  b KV_FIELD(CmbGLL) KV_FIELD(CmbRMC) KV_FIELD(CmbVTG) KV_FIELD(CmbGSA) KV_FIELD(CmbGSV)
      KV_FIELD(CmbGGA) KV_FIELD(CmbZDA) KV_FIELD(CmbMCHN) KV_FIELD(BtnDefault)
          KV_FIELD(BtnNMEAQuery) KV_FIELD(BtnConfirm) KV_FIELD(LabelHz) KV_FIELD(LabelPercent)
              KV_FIELD(CmbSetBaud) KV_FIELD(BtnSetBaud) KV_FIELD(CmbFixRate) KV_FIELD(BtnSetFixRate)
                  KV_FIELD(BtnQueryFixRate) KV_FIELD(BtnLog) KV_FIELD(BtnLogging) KV_FIELD(MemoNMEA)
                      KV_FIELD(RadioWAASEnable) KV_FIELD(RadioRTCMEnable) KV_FIELD(RadioBothDisable)
                          KV_FIELD(CmbRTCMBaud) KV_FIELD(BtnDGPSQuery) KV_FIELD(BtnDGPSSet)
                              KV_FIELD(CmbDatum) KV_FIELD(BtnDatumQuery) KV_FIELD(BtnDatumSet)
                                  KV_FIELD(StringGrid1);
  b KV_FIELD(BtnWakeUp) KV_FIELD(LabelCurrent) KV_FIELD(ChkBoxPower) KV_FIELD(RadioIntegrity)
      KV_FIELD(RadioTest) KV_FIELD(BtnIntegrity) KV_FIELD(BtnQIntegrity) KV_FIELD(ChkFlashProtect)
          KV_FIELD(BtnFlashSet) KV_FIELD(BtnQFlash) KV_FIELD(BtnAuth) KV_FIELD(Cmb101Com)
              KV_FIELD(Cmb101Baud) KV_FIELD(Cmb101SV) KV_FIELD(CmbDegrade) KV_FIELD(Btn101Open)
                  KV_FIELD(Btn101Close) KV_FIELD(CmbAcqCNR) KV_FIELD(CmbAcqTime)
                      KV_FIELD(CmbAcqIteration) KV_FIELD(CmbTrackCNR) KV_FIELD(CmbTrackDur)
                          KV_FIELD(CmbTrackIteration) KV_FIELD(LabelAcqResult)
                              KV_FIELD(LabelTrackResult) KV_FIELD(BtnAcqExport)
                                  KV_FIELD(BtnTrackExport) KV_FIELD(BtnTestAcq)
                                      KV_FIELD(BtnTestTrack) KV_FIELD(BtnTestAll)
                                          KV_FIELD(BtnTestStop) KV_FIELD(LabelVersion)
                                              KV_FIELD(LabelCustomer) KV_FIELD(LabelTCXO)
                                                  KV_FIELD(BtnQuery) KV_FIELD(BtnTCXO)
                                                      KV_FIELD(SaveDialog1) KV_FIELD(Timer1)
                                                          KV_FIELD(Timer2) KV_FIELD(ActionList1);
  b KV_EVENT(FormCreate) KV_EVENT(BtnOpenClick) KV_EVENT(BtnCloseClick) KV_EVENT(BtnConnectClick)
      KV_EVENT(BtnDisconnectClick) KV_EVENT(BtnDetectClick) KV_EVENT(BtnHotClick)
          KV_EVENT(BtnWarmClick) KV_EVENT(BtnColdClick) KV_EVENT(BtnFactoryClick)
              KV_EVENT(BtnAuthClick) KV_EVENT(BtnWakeUpClick) KV_EVENT(BtnQueryClick)
                  KV_EVENT(BtnTCXOClick) KV_EVENT(BtnQueryFixRateClick) KV_EVENT(BtnQIntegrityClick)
                      KV_EVENT(BtnNMEAQueryClick) KV_EVENT(BtnQFlashClick)
                          KV_EVENT(BtnDatumQueryClick) KV_EVENT(BtnDGPSQueryClick)
                              KV_EVENT(BtnSetFixRateClick) KV_EVENT(BtnSetBaudClick)
                                  KV_EVENT(BtnDGPSSetClick) KV_EVENT(BtnIntegrityClick)
                                      KV_EVENT(BtnDatumSetClick) KV_EVENT(BtnFlashSetClick)
                                          KV_EVENT(BtnConfirmClick) KV_EVENT(BtnDefaultClick);
  b KV_EVENT(CmbGLLChange) KV_EVENT(CmbRMCChange) KV_EVENT(CmbVTGChange) KV_EVENT(CmbGSAChange)
      KV_EVENT(CmbGSVChange) KV_EVENT(CmbGGAChange) KV_EVENT(CmbZDAChange) KV_EVENT(CmbMCHNChange)
          KV_EVENT(CmbFixRateChange) KV_EVENT(CmbSetBaudChange) KV_EVENT(CmbBaudChange)
              KV_EVENT(BtnLogClick) KV_EVENT(BtnLoggingClick) KV_EVENT(Timer1Timer)
                  KV_EVENT(Timer2Timer) KV_EVENT(ShowTabExecute) KV_EVENT(FactoryResetExecute)
                      KV_EVENT(SockConnectionExecute) KV_EVENT(ShowTCXOExecute)
                          KV_EVENT(ShowVersionExecute) KV_EVENT(Btn101OpenClick)
                              KV_EVENT(Btn101CloseClick) KV_EVENT(BtnTestAcqClick)
                                  KV_EVENT(BtnTestTrackClick) KV_EVENT(BtnTestAllClick)
                                      KV_EVENT(BtnTestStopClick) KV_EVENT(ChartSNRClick)
                                          KV_EVENT(ChartSNRDblClick);
  // Registered before LoadLayout, so the class names the layout uses are known when it is read.
  platform::RegisterClass("TMainForm", "TForm");
  chart::RegisterChartLayoutClasses();
  // Every control field is null until this call: the power box's handler below must be set after
  // it.
  LoadLayout(kMainFormLayout, b);

  // The socket is not in the layout: inactive, port 0, its three events bound.
  ClientSocket1.Port = 0;
  // The lambdas capture this; Shutdown sets them to nullptr before it deactivates the socket, so
  // the disconnect handler never runs on a window that is going away.
  ClientSocket1.OnConnect = [this](platform::TClientSocket& s) { ClientSocket1Connect(s); };
  ClientSocket1.OnDisconnect = [this](platform::TClientSocket& s) { ClientSocket1Disconnect(s); };
  ClientSocket1.OnError = [this](platform::TClientSocket& s, int& code) {
    ClientSocket1Error(s, code);
  };
  // Ticking the box again after a refusal lets the test be asked again; unticking leaves the
  // refusal as it is.
  ChkBoxPower->OnClick = [this](TObject*) {
    if (ChkBoxPower->Checked) powerTestRefused_ = false;
  };
}

#undef KV_FIELD
#undef KV_EVENT

// Shutdown runs while the controls and handles still exist. The globals are cleared only if they
// still point to this window.
TMainForm::~TMainForm() {
  Shutdown();
  if (MainForm == this) MainForm = nullptr;
  if (detect::ScanWindow == this) detect::ScanWindow = nullptr;
}

// The grid starts disabled with only its heading row, so ClearChannelGrid leaves it alone until a
// link enables it. Here the estimate is called without quiet, so rate texts that are no numbers
// raise the conversion error.
void TMainForm::FormCreate(TObject*) {
  ComHandle = 0;
  LogFile.Close();
  ReaderThread = nullptr;
  ShowSignalChartStart();
  DisableCommandControls();
  DisableTestControls();
  UpdateBandwidthEstimate();
  StringGrid1->Enabled = false;
  const char* heading[] = {"Channel", "SVid", "SNR", "Status"};
  for (int c = 0; c < 4; ++c) StringGrid1->SetCell(c, 0, heading[c]);
  Panel1->DoubleBuffered = true;
  BorderStyle = platform::bsSingle;
  // Takes biMaximize out of the icon set; together with the single border this gives a window of
  // fixed size.
  BorderIcons = platform::TBorderIcons(BorderIcons) >> platform::biMaximize;
  Top = 0;
  Left = 0;
}

// Stop every reader before anything it touches goes: then the port, the log, the generator
// and the socket, in that order.
void TMainForm::Shutdown() {
  // Comes first: a reader may still be reading the port or the socket that the next lines close.
  StopReader();
  platform::StopAllThreads();
  Timer1->Enabled = false;
  Timer2->Enabled = false;
  // exchange(0) makes Linked and PortOpen false before the handle is closed. A late ComPortLost
  // for the old handle then finds no match and does nothing.
  if (HANDLE h = ComHandle.exchange(0)) CloseHandle(h);
  LogFile.Close();
  if (GeneratorHandle) {
    CloseHandle(GeneratorHandle);
    GeneratorHandle = 0;
  }
  // Unbound first, so that the deactivation below cannot run ClientSocket1Disconnect, which
  // touches controls and the log.
  ClientSocket1.OnConnect = nullptr;
  ClientSocket1.OnDisconnect = nullptr;
  ClientSocket1.OnError = nullptr;
  ClientSocket1.SetActive(false);
}

namespace {

// The fold sets Enabled on each control in turn, so every pointer passed in must already be bound
// by LoadLayout.
template <class... C>
void EnableAll(bool on, C*... controls) {
  ((controls->Enabled = on), ...);
}

}  // namespace

// Switched on by ShowLinkedLook and off when either link closes. The GPS-101 open controls are in
// this list, so they can be used only while a link is up. Btn101Close is left out; CloseGenerator
// hides it.
void TMainForm::SetCommandControls(bool on) {
  EnableAll(on, BtnHot, BtnWarm, BtnCold, BtnFactory, BtnLog, BtnDGPSSet, BtnDGPSQuery,
            BtnDatumQuery, BtnDatumSet, BtnConfirm, BtnDefault, BtnNMEAQuery, BtnQuery, BtnTCXO,
            BtnWakeUp, BtnSetFixRate, BtnQueryFixRate, BtnSetBaud, ChkBoxPower, BtnIntegrity,
            BtnQIntegrity, BtnFlashSet, ChkFlashProtect, BtnQFlash, BtnAuth, Cmb101Com, Cmb101Baud,
            Cmb101SV, CmbDegrade, Btn101Open);
}

void TMainForm::DisableCommandControls() {
  SetCommandControls(false);
}
void TMainForm::EnableCommandControls() {
  SetCommandControls(true);
}

// Kept apart from the command controls: closing a link disables these only through CloseGenerator,
// and only while a generator is open.
void TMainForm::SetTestControls(bool on) {
  EnableAll(on, CmbAcqCNR, CmbAcqTime, CmbAcqIteration, BtnAcqExport, CmbTrackCNR, CmbTrackDur,
            CmbTrackIteration, BtnTrackExport, BtnTestAcq, BtnTestTrack, BtnTestAll);
}

void TMainForm::DisableTestControls() {
  SetTestControls(false);
}
void TMainForm::EnableTestControls() {
  SetTestControls(true);
}

}  // namespace console
