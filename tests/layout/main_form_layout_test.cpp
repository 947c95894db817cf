// The main window's layout, read into a bare form: controls, defaults, bindings, geometry and
// the embedded pictures.
#include "resources/main_form_layout.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAccessible>
#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "chart/component/chart.h"
#include "chart/series/series_registration.h"
#include "platform/vcl/vcl.h"

namespace {

// Before the first Qt object: no display is needed.
const bool kOffscreen = (setenv("QT_QPA_PLATFORM", "offscreen", 1), true);

using namespace platform;

// Every handler the window's controls name, control + event.
const std::vector<std::string> kHandlers = {
    "FormCreate",        "BtnHotClick",        "BtnWarmClick",         "BtnColdClick",
    "BtnFactoryClick",   "CmbBaudChange",      "BtnOpenClick",         "BtnCloseClick",
    "BtnDetectClick",    "BtnConnectClick",    "BtnDisconnectClick",   "CmbGLLChange",
    "CmbRMCChange",      "CmbVTGChange",       "CmbGSAChange",         "CmbGSVChange",
    "CmbGGAChange",      "CmbZDAChange",       "CmbMCHNChange",        "BtnDefaultClick",
    "BtnNMEAQueryClick", "BtnConfirmClick",    "CmbSetBaudChange",     "BtnSetBaudClick",
    "CmbFixRateChange",  "BtnSetFixRateClick", "BtnQueryFixRateClick", "BtnLogClick",
    "BtnLoggingClick",   "BtnDGPSQueryClick",  "BtnDGPSSetClick",      "BtnDatumQueryClick",
    "BtnDatumSetClick",  "BtnWakeUpClick",     "BtnIntegrityClick",    "BtnQIntegrityClick",
    "BtnFlashSetClick",  "BtnQFlashClick",     "BtnAuthClick",         "Btn101OpenClick",
    "Btn101CloseClick",  "BtnTestAcqClick",    "BtnTestTrackClick",    "BtnTestAllClick",
    "BtnTestStopClick",  "BtnQueryClick",      "BtnTCXOClick",         "Timer1Timer",
    "Timer2Timer",       "ShowTabExecute",     "FactoryResetExecute",  "SockConnectionExecute",
    "ShowTCXOExecute",   "ShowVersionExecute", "ChartSNRClick",        "ChartSNRDblClick",
};

// The sky plot's colours as drawn by tools/artwork/make_artwork.cpp.
constexpr TColor kCrossColor = RGB(52, 104, 80);
// The horizon ring colour; the Pictures test finds it 72 px from the plot centre on each side, and
// the screenshot test finds it again as 0x82D2A0 on screen.
constexpr TColor kHorizonColor = RGB(130, 210, 160);
// The colour of open sky between the rings; the Pictures test also paints over one sky pixel to
// show that the clean copy keeps this colour.
constexpr TColor kSkyColor = RGB(18, 42, 34);

// Each test gets a fresh form read from kMainFormLayout, with every name in kHandlers bound to a
// recorder that appends that name to calls_. Fire then reads calls_ back to tell which handler an
// event actually ran.
class MainFormLayout : public ::testing::Test {
 protected:
  // The application is initialised and the chart classes are registered before any form exists,
  // because the layout text is read inside LoadLayout and the form must end up holding ChartSNR as
  // a chart::TChart.
  void SetUp() override {
    Application->Initialize();
    chart::RegisterChartLayoutClasses();
    // The form has no owner, so the unique_ptr alone destroys it after each test; shown controls
    // or grown windows from one test never reach the next.
    form_ = std::make_unique<TForm>(nullptr);
    // LoadLayout throws EReadError when the text names a handler that the bindings lack (see
    // DamagedLayoutsAreRefused), so every name in kHandlers must be supplied here.
    form_->LoadLayout(kMainFormLayout, Bindings(kHandlers));
  }

  // Binds each given name to its own recorder. Passing a shortened list lets a test check that a
  // layout naming an absent handler is refused.
  TLayoutBindings Bindings(const std::vector<std::string>& names) {
    TLayoutBindings b;
    for (const std::string& name : names) {
      // name is captured by value so that each closure keeps its own copy after the loop variable
      // ends; this is captured so the closure appends to this fixture's calls_.
      b.Event(name, TNotifyEvent([this, name](TObject*) { calls_.push_back(name); }));
    }
    return b;
  }

  template <class T = TComponent>
  T* Find(const std::string& name) {
    // dynamic_cast gives null both when no component has the name and when it has another type, so
    // one check covers both cases.
    T* c = dynamic_cast<T*>(form_->FindComponent(name));
    // A failure here is non-fatal and the null is still returned, so callers must test it
    // themselves: they either ASSERT or skip the entry.
    EXPECT_NE(c, nullptr) << name << " missing or not a " << typeid(T).name();
    return c;
  }

  // The one handler an event ran, or "" when it is not bound.
  std::string Fire(const TNotifyEvent& event, TObject* sender) {
    // Cleared first so that calls left over from an earlier Fire or from loading are not counted.
    calls_.clear();
    // An unbound event gives "", which matches no handler name, so the caller's EXPECT_EQ fails
    // and names the handler.
    if (!event) return "";
    event(sender);
    // Anything other than exactly one recorded call gives "?", which also matches no handler name.
    return calls_.size() == 1 ? calls_[0] : "?";
  }

  // Shows the window off screen so that Qt lays out the pages.
  void ShowForm() {
    // Show alone can leave layout work pending in Qt.
    form_->Show();
    // Pending events run here, so that page sizes, tab widgets and label fonts are settled before
    // a test measures or grabs the window.
    Application->ProcessMessages();
  }

  // Top-left of a control in the window's client coordinates.
  QPoint InForm(const TControl* c) { return c->Widget()->mapTo(form_->Widget(), QPoint(0, 0)); }

  // Recreated by SetUp for every test.
  std::unique_ptr<TForm> form_;
  // Filled by the recorders from Bindings and emptied by Fire.
  std::vector<std::string> calls_;
};

// Copies the list into a vector so that a whole expected list is compared in one EXPECT_EQ, which
// prints both lists on a mismatch.
std::vector<std::string> Items(const TComboBox* c) {
  std::vector<std::string> out;
  for (int i = 0; i < c->Items->Count(); ++i) out.push_back(c->Items->Get(i));
  return out;
}

// Both ends are inclusive when step lands on to: Numbers(10, 180, 10) gives "10", "20", … "180",
// which is 18 items, and Numbers(0, 10) gives 11. step must be positive for the loop to end.
std::vector<std::string> Numbers(int from, int to, int step = 1) {
  std::vector<std::string> out;
  for (int i = from; i <= to; i += step) out.push_back(std::to_string(i));
  return out;
}

// A screen reader names each box by the caption before it: the label on its row, else its
// group's caption; a box with neither has no name. Combo boxes keep their text as value.
TEST_F(MainFormLayout, BoxesAreNamedByTheCaptionBeforeThem) {
  // Each box, a space, then its name.
  std::istringstream cases(
      "CmbCom Comport;EditIP IP;EditSocket Port;CmbGLL GLL;CmbMCHN MCHN;CmbSetBaud Baudrate;"
      "CmbFixRate Fix Update Rate;CmbRTCMBaud DGPS;CmbDatum Datum;MemoNMEA ;Cmb101Com ;"
      "CmbDegrade Degrade Signal (dB);CmbAcqIteration Acquisition (Cold Start)");
  // Each entry is split at its first space. "CmbFixRate Fix Update Rate" gives the control
  // CmbFixRate and the expected name "Fix Update Rate"; "MemoNMEA " gives MemoNMEA with nothing
  // after the space.
  for (std::string c; std::getline(cases, c, ';');) {
    SCOPED_TRACE(c);
    auto* box = Find<TControl>(c.substr(0, c.find(' ')));
    // The name is read through Qt's accessibility layer, the same source a screen reader uses,
    // rather than from the control's own properties.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box->Widget());
    EXPECT_EQ(a->text(QAccessible::Name).toStdString(), c.substr(c.find(' ') + 1));
    auto* combo = dynamic_cast<TComboBox*>(box);
    // Only combo boxes are checked for a value; for any other control the expression is true.
    EXPECT_TRUE(!combo || a->text(QAccessible::Value).toStdString() == combo->GetText());
  }
}

TEST_F(MainFormLayout, WindowAndPages) {
  EXPECT_EQ(form_->GetName(), "MainForm");
  EXPECT_EQ(form_->GetCaption(), "Korvane");
  // 302 × 438 is the client size that the screenshot and StatusBar2 tests also rely on.
  EXPECT_EQ(form_->GetClientWidth(), 302);
  EXPECT_EQ(form_->GetClientHeight(), 438);
  EXPECT_EQ(form_->GetBorderStyle(), bsSingle);
  EXPECT_EQ(form_->Font->GetName(), "MS Sans Serif");
  EXPECT_EQ(form_->Font->GetSize(), 8);
  EXPECT_TRUE(form_->GetVisible());

  auto* pc = Find<TPageControl>("PageControl1");
  ASSERT_NE(pc, nullptr);
  // The page control is larger than the client area (305 × 473 against 302 × 438), which is why
  // the geometry test leaves it out of the inside-parent check.
  EXPECT_EQ(pc->GetWidth(), 305);
  EXPECT_EQ(pc->GetHeight(), 473);
  struct Page {
    const char* name;
    const char* caption;
    bool tab;
  };
  const Page pages[] = {{"TabSheet1", "Status", true},   {"TabSheet2", "Setup", false},
                        {"TabSheet3", "Channel", false}, {"TabSheet4", "Test", false},
                        {"TabSheet5", "GPS-101", false}, {"TabSheet6", "About", true}};
  // Pages are compared by index, so their order in the layout matters as well as their count.
  ASSERT_EQ(pc->PageCount(), 6);
  // The page control's widget is taken to be a QTabWidget so that the tabs Qt actually draws can
  // be checked.
  auto* tabs = static_cast<QTabWidget*>(pc->Widget());
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(pages[i].name);
    TTabSheet* sheet = pc->Pages(i);
    EXPECT_EQ(sheet->GetName(), pages[i].name);
    EXPECT_EQ(sheet->GetCaption(), pages[i].caption);
    // The stored property and Qt's tab state are both checked, since they could disagree.
    EXPECT_EQ(sheet->GetTabVisible(), pages[i].tab);
    // What the user sees: the hidden pages have no tab at all.
    EXPECT_EQ(tabs->isTabVisible(i), pages[i].tab);
    EXPECT_EQ(tabs->tabText(i).toStdString(), pages[i].caption);
  }
  // The Status page is active after loading.
  EXPECT_EQ(pc->GetActivePage(), pc->Pages(0));
}

TEST_F(MainFormLayout, ControlsCaptionsAndStates) {
  struct Expect {
    const char* name;
    const char* cls;
    const char* caption;  // nullptr: not checked
    bool visible;
    bool enabled;
  };
  const Expect expected[] = {
      {"Panel1", "TPanel", nullptr, true, true},
      {"ImgSV", "TImage", nullptr, true, true},
      {"ImgSVOrig", "TImage", nullptr, false, true},
      {"LabelDate", "TLabel", "", true, true},
      {"LabelTime", "TLabel", "", true, true},
      {"LabelLat", "TLabel", "", true, true},
      {"LabelLon", "TLabel", "", true, true},
      {"LabelAlt", "TLabel", "", true, true},
      {"LabelFix", "TLabel", "", true, true},
      {"LabelSpeed", "TLabel", "", true, true},
      {"LabelTrack", "TLabel", "", true, true},
      {"LabelPDOP", "TLabel", "", true, true},
      {"LabelHDOP", "TLabel", "", true, true},
      {"LabelVDOP", "TLabel", "", true, true},
      {"BtnHot", "TButton", "Hot Start", true, true},
      {"BtnWarm", "TButton", "Warm Start", true, true},
      {"BtnCold", "TButton", "Cold Start", true, true},
      {"BtnFactory", "TButton", "Factory Reset", false, true},
      {"GrpComport", "TGroupBox", "Comport", true, true},
      {"CmbCom", "TComboBox", nullptr, true, true},
      {"CmbBaud", "TComboBox", nullptr, true, true},
      {"BtnOpen", "TButton", "Open", true, true},
      {"BtnClose", "TButton", "Close", false, true},
      {"BtnDetect", "TButton", "Auto Detect", true, true},
      {"GrpSocket", "TGroupBox", "Socket", false, true},
      {"EditIP", "TEdit", nullptr, true, true},
      {"EditSocket", "TEdit", nullptr, true, true},
      {"BtnConnect", "TButton", "Connect", true, true},
      {"BtnDisconnect", "TButton", "Disconnect", false, true},
      {"StatusBar1", "TStatusBar", nullptr, true, true},
      {"StatusBar2", "TStatusBar", nullptr, true, true},
      {"CmbGLL", "TComboBox", nullptr, true, true},
      {"CmbMCHN", "TComboBox", nullptr, true, true},
      {"BtnDefault", "TButton", "Default", true, false},
      {"BtnNMEAQuery", "TButton", "Query", true, true},
      {"BtnConfirm", "TButton", "Confirm", true, false},
      {"LabelHz", "TLabel", "1", true, true},
      {"LabelPercent", "TLabel", "0.0%", true, true},
      {"BtnSetBaud", "TButton", "Set", true, true},
      {"BtnSetFixRate", "TButton", "Set", true, true},
      {"BtnQueryFixRate", "TButton", "Query", true, true},
      {"BtnLog", "TButton", "NMEA Log", true, true},
      {"BtnLogging", "TButton", "Logging ...", false, true},
      {"MemoNMEA", "TMemo", nullptr, true, true},
      {"RadioWAASEnable", "TRadioButton", "SBAS(WAAS/EGNOS/MSAS)", true, true},
      {"RadioRTCMEnable", "TRadioButton", "RTCM", true, true},
      {"RadioBothDisable", "TRadioButton", "Disable", true, true},
      {"BtnDGPSQuery", "TButton", "Query", true, true},
      {"BtnDGPSSet", "TButton", "Set", true, false},
      {"BtnDatumQuery", "TButton", "Query", true, true},
      {"BtnDatumSet", "TButton", "Set", true, true},
      {"StringGrid1", "TStringGrid", nullptr, true, true},
      {"BtnWakeUp", "TButton", "Wake Up", true, false},
      {"LabelCurrent", "TLabel", "", true, true},
      {"ChkBoxPower", "TCheckBox", "Test Mode (rapidly drop current while fix)", true, true},
      {"RadioIntegrity", "TRadioButton", "Integrity", true, true},
      {"RadioTest", "TRadioButton", "Test", true, true},
      {"BtnIntegrity", "TButton", "Set", true, true},
      {"BtnQIntegrity", "TButton", "Query", true, true},
      {"GroupBox15", "TGroupBox", "Write setting into flash (remain  0  times to modify)", true,
       true},
      {"ChkFlashProtect", "TCheckBox", "Setting write protection", true, true},
      {"BtnFlashSet", "TButton", "Set", true, true},
      {"BtnQFlash", "TButton", "Query", true, true},
      {"BtnAuth", "TButton", "Send", true, true},
      {"Btn101Open", "TButton", "Open", true, true},
      {"Btn101Close", "TButton", "Close", false, true},
      {"LabelAcqResult", "TLabel", "?", true, true},
      {"LabelTrackResult", "TLabel", "?", true, true},
      {"CmbAcqIteration", "TComboBox", nullptr, false, true},
      {"BtnAcqExport", "TButton", nullptr, false, true},
      {"CmbTrackIteration", "TComboBox", nullptr, false, true},
      {"BtnTrackExport", "TButton", nullptr, false, true},
      {"BtnTestAcq", "TButton", "Acq Only", true, true},
      {"BtnTestTrack", "TButton", "Track Only", true, true},
      {"BtnTestAll", "TButton", "Test All", true, true},
      {"BtnTestStop", "TButton", "Stop !", true, false},
      {"Image2", "TImage", nullptr, true, true},
      {"LabelVersion", "TLabel", "", true, true},
      {"LabelCustomer", "TLabel", "", true, true},
      {"BtnQuery", "TButton", "Query", true, false},
      {"GroupBox6", "TGroupBox", "TCXO", false, true},
      {"LabelTCXO", "TLabel", "", true, true},
      {"BtnTCXO", "TButton", "Query", true, true},
  };
  // Each row names a control, its class, an optional caption, and whether it is visible and
  // enabled after loading.
  for (const Expect& e : expected) {
    SCOPED_TRACE(e.name);
    auto* c = Find<TControl>(e.name);
    // Find has already recorded the failure; the other checks would dereference null.
    if (!c) continue;
    // The class name is compared as a string, so a subclass of the expected class fails too.
    EXPECT_STREQ(c->ClassName(), e.cls);
    if (e.caption) {
      EXPECT_EQ(c->GetCaption(), e.caption);
    }
    EXPECT_EQ(c->GetVisible(), e.visible);
    EXPECT_EQ(c->GetEnabled(), e.enabled);
  }

  // The fix labels sit on the panel, right-aligned, beside their fixed captions.
  const std::map<std::string, std::string> captions = {
      {"LabelDate", "Date  : "},        {"LabelTime", "Time  : "},   {"LabelLat", "Lat    : "},
      {"LabelLon", "Lon   : "},         {"LabelAlt", "Alt     : "},  {"LabelFix", "Fix Type : "},
      {"LabelSpeed", "Spd (km/hr) : "}, {"LabelTrack", "Track  : "}, {"LabelPDOP", "PDOP : "},
      {"LabelHDOP", "HDOP : "},         {"LabelVDOP", "VDOP : "}};
  // Every fix value label must sit on Panel1, aligned right, on the same row as its fixed caption
  // and to the right of it.
  auto* panel = Find<TPanel>("Panel1");
  ASSERT_NE(panel, nullptr);
  for (const auto& [name, caption] : captions) {
    SCOPED_TRACE(name);
    auto* value = Find<TLabel>(name);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetParent(), panel);
    EXPECT_EQ(value->GetAlignment(), taRightJustify);
    const TLabel* fixed = nullptr;
    // The fixed caption is found by its text among the panel's controls; if two labels had the
    // same text, the last one would win.
    for (int i = 0; i < panel->ControlCount(); ++i) {
      auto* l = dynamic_cast<TLabel*>(panel->Controls(i));
      if (l && l->GetCaption() == caption) fixed = l;
    }
    ASSERT_NE(fixed, nullptr) << "no label \"" << caption << "\"";
    EXPECT_EQ(fixed->GetTop(), value->GetTop());
    // Touching is allowed: a caption whose right edge is at 60 passes beside a value label whose
    // left edge is at 60.
    EXPECT_LE(fixed->GetLeft() + fixed->GetWidth(), value->GetLeft());
  }
  // Label23 and Label24 have captions that are only spaces (an empty caption also gives npos), set
  // bold and struck out.
  for (const char* name : {"Label23", "Label24"}) {
    SCOPED_TRACE(name);
    auto* l = Find<TLabel>(name);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->GetCaption().find_first_not_of(' '), std::string::npos);
    EXPECT_TRUE(l->Font->GetStyle().Contains(fsBold));
    EXPECT_TRUE(l->Font->GetStyle().Contains(fsStrikeOut));
  }

  auto* ip = Find<TEdit>("EditIP");
  auto* port = Find<TEdit>("EditSocket");
  ASSERT_TRUE(ip && port);
  // The socket defaults are fixed text in the layout.
  EXPECT_EQ(ip->GetText(), "127.0.0.1");
  EXPECT_EQ(port->GetText(), "7005");
  // The address field lies inside the socket group, which is hidden at start.
  EXPECT_EQ(ip->GetParent(), Find<TControl>("GrpSocket"));

  struct Radio {
    const char* name;
    bool checked;
  };
  // Of the first three radios only RadioBothDisable starts checked, and of the last two only
  // RadioIntegrity.
  for (const Radio& r : {Radio{"RadioWAASEnable", false}, Radio{"RadioRTCMEnable", false},
                         Radio{"RadioBothDisable", true}, Radio{"RadioIntegrity", true},
                         Radio{"RadioTest", false}}) {
    SCOPED_TRACE(r.name);
    auto* b = Find<TRadioButton>(r.name);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetChecked(), r.checked);
  }
  for (const char* name : {"ChkBoxPower", "ChkFlashProtect"}) {
    auto* b = Find<TCheckBox>(name);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->GetChecked()) << name;
  }

  auto* memo = Find<TMemo>("MemoNMEA");
  ASSERT_NE(memo, nullptr);
  EXPECT_TRUE(memo->GetReadOnly());
  EXPECT_EQ(memo->GetScrollBars(), ssBoth);
  // The log memo starts empty; the layout carries no lines for it.
  EXPECT_EQ(memo->Lines->Count(), 0);

  auto* grid = Find<TStringGrid>("StringGrid1");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->GetColCount(), 4);
  // 33 rows, of which 1 is the fixed header, leaves 32 data rows.
  EXPECT_EQ(grid->GetRowCount(), 33);
  EXPECT_EQ(grid->GetFixedRows(), 1);
  EXPECT_EQ(grid->GetDefaultRowHeight(), 15);
  // The four column widths add up to 272 px.
  const int widths[] = {50, 50, 50, 122};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(grid->GetColWidth(i), widths[i]) << "column " << i;

  auto* all = Find<TButton>("BtnTestAll");
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->GetHint(), "Tracking test first, and then Acq test");
  // The hint is only shown because ShowHint is also set, so both are checked.
  EXPECT_TRUE(all->GetShowHint());
}

TEST_F(MainFormLayout, ComboDefaultsAndItems) {
  const std::vector<std::string> bauds = {"4800",  "9600",  "14400", "19200",
                                          "38400", "57600", "115200"};
  std::vector<std::string> coms;
  // COM1 to COM100, the list shared by CmbCom and Cmb101Com.
  for (int i = 1; i <= 100; ++i) coms.push_back("COM" + std::to_string(i));
  struct Expect {
    const char* name;
    std::vector<std::string> items;
    int index;
    const char* text;
  };
  // An index of -1 with text means nothing is selected and the text is a typed default: CmbCom
  // shows "COM1" with no selection. Where an index is given, the text is that item: CmbBaud index
  // 4 is bauds[4], "38400".
  const Expect expected[] = {
      {"CmbCom", coms, -1, "COM1"},
      {"CmbBaud", bauds, 4, "38400"},
      {"CmbGLL", Numbers(0, 10), 1, "1"},
      {"CmbRMC", Numbers(0, 10), 1, "1"},
      {"CmbVTG", Numbers(0, 10), 1, "1"},
      {"CmbGSA", Numbers(0, 10), 1, "1"},
      {"CmbGSV", Numbers(0, 10), 1, "1"},
      {"CmbGGA", Numbers(0, 10), 1, "1"},
      {"CmbZDA", Numbers(0, 10), 0, "0"},
      {"CmbMCHN", Numbers(0, 10), -1, "0"},
      {"CmbSetBaud", bauds, -1, "38400"},
      {"CmbFixRate", Numbers(1, 5), 0, "1"},
      {"CmbRTCMBaud", bauds, 1, "9600"},
      {"Cmb101Com", coms, -1, "COM1"},
      {"Cmb101Baud", bauds, -1, "19200"},
      {"Cmb101SV", Numbers(1, 37), -1, "14"},
      {"CmbDegrade", Numbers(0, 100), -1, "40"},
      {"CmbAcqCNR", Numbers(10, 60), -1, "20"},
      {"CmbAcqTime", Numbers(10, 180, 10), -1, "60"},
      {"CmbTrackCNR", Numbers(10, 60), -1, "15"},
      {"CmbTrackDur", Numbers(10, 180, 10), -1, "30"},
  };
  for (const Expect& e : expected) {
    SCOPED_TRACE(e.name);
    auto* c = Find<TComboBox>(e.name);
    if (!c) continue;
    // The whole list is compared, so its order counts too.
    EXPECT_EQ(Items(c), e.items);
    EXPECT_EQ(c->GetItemIndex(), e.index);
    EXPECT_EQ(c->GetText(), e.text);
    // Typed values are allowed (a baud rate, a time-out), so every box is editable.
    EXPECT_EQ(c->GetStyle(), csDropDown);
  }
}

TEST_F(MainFormLayout, DatumList) {
  auto* c = Find<TComboBox>("CmbDatum");
  ASSERT_NE(c, nullptr);
  // 223 items, numbered (0) to (222).
  ASSERT_EQ(c->Items->Count(), 223);
  EXPECT_EQ(c->GetItemIndex(), -1);
  // With no item selected the text still equals item 0.
  EXPECT_EQ(c->GetText(), "(0) WGS1984 \"International\"");
  const std::map<int, std::string> spot = {
      {0, "(0) WGS1984 \"International\""},
      {2, "(2) Tokyo \"Mean For Japan;South Korea;Okinawa\""},
      {3, "(3) User \"Setting\tUser Setting\""},
      {16, "(16) Antigua Island Astro1943 \"Antigua(Leeward Islands)\""},
      {32, "(32) Astro Tern Island (FRIG) 1961 \"Tern Island\""},
      {83, "(83) Hongkong 1963 Hongkong"},
      {107, "(107) M'Poraloko \"Gabon\""},
      {173, "(173) Provisional South Chilean 1963 \"Chile (Near 53 deg S) (Hito XVIII)\""},
      {180, "(180) S-42 (Pulkovo 1942) \"Hungary\""},
      {222, "(222) Zanderij \"Suriname\""},
  };
  // Spot checks of exact items, including item 3, which has a tab inside its quotes.
  for (const auto& [i, text] : spot) EXPECT_EQ(c->Items->Get(i), text) << "item " << i;
  // Each item starts with its own index and carries its region in quotes (but item 83).
  for (int i = 0; i < 223; ++i) {
    const std::string item = c->Items->Get(i);
    // For item 7 the head is "(7) "; comparing only head.size() characters checks the prefix
    // without caring about the rest.
    const std::string head = "(" + std::to_string(i) + ") ";
    EXPECT_EQ(item.compare(0, head.size(), head), 0) << item;
    const auto quotes = std::count(item.begin(), item.end(), '"');
    // Exactly two quotes, so the region is a single quoted part; item 83 has none.
    EXPECT_EQ(quotes, i == 83 ? 0 : 2) << item;
    if (i != 83) {
      // The quoted region comes last in each item.
      EXPECT_EQ(item.back(), '"') << item;
    }
  }
}

// Fires every named handler through its control's event and expects exactly that name back, then
// checks that nothing else is bound.
TEST_F(MainFormLayout, EveryHandlerIsBoundToItsControl) {
  // Each handler name is its control's name plus the event.
  std::set<std::string> fired;
  for (const std::string& h : kHandlers) {
    SCOPED_TRACE(h);
    std::string got;
    // Cuts the event suffix off the end: "BtnOpenClick" less "Click" gives "BtnOpen".
    auto strip = [&h](const std::string& suffix) { return h.substr(0, h.size() - suffix.size()); };
    // The order of these branches matters. "ChartSNRClick" ends in "Click" but belongs to the
    // chart rather than a button, and "Timer1Timer" must be caught before the generic endings.
    // FormCreate has no control of its own.
    if (h == "FormCreate") {
      got = Fire(form_->OnCreate, form_.get());
    } else if (h.starts_with("ChartSNR")) {
      auto* c = Find<chart::TChart>("ChartSNR");
      if (c) got = Fire(h.ends_with("DblClick") ? c->OnDblClick : c->OnClick, c);
    } else if (h.ends_with("Execute")) {
      auto* a = Find<TAction>(strip("Execute"));
      if (a) got = Fire(a->OnExecute, a);
    } else if (h.ends_with("Timer") && h.starts_with("Timer")) {
      auto* t = Find<TTimer>(strip("Timer"));
      if (t) got = Fire(t->OnTimer, t);
    } else if (h.ends_with("Change")) {
      auto* c = Find<TComboBox>(strip("Change"));
      if (c) got = Fire(c->OnChange, c);
    } else if (h.ends_with("Click")) {
      auto* b = Find<TButton>(strip("Click"));
      if (b) got = Fire(b->OnClick, b);
    }
    // got stays "" if the control was not found or no branch matched, so the mismatch names the
    // handler.
    EXPECT_EQ(got, h);
    // Failures collapse into a single "" or "?" entry, so the size check below falls short as
    // well.
    fired.insert(got);
  }
  // 56 distinct names came back, one for each handler.
  EXPECT_EQ(fired.size(), kHandlers.size());

  // No other event of any component is bound.
  int bound = form_->OnCreate ? 1 : 0;
  for (int i = 0; i < form_->ComponentCount(); ++i) {
    TComponent* c = form_->Components(i);
    if (auto* b = dynamic_cast<TButton*>(c)) bound += b->OnClick ? 1 : 0;
    if (auto* b = dynamic_cast<TComboBox*>(c)) bound += b->OnChange ? 1 : 0;
    if (auto* b = dynamic_cast<TEdit*>(c)) bound += b->OnChange ? 1 : 0;
    if (auto* b = dynamic_cast<TCheckBox*>(c)) bound += b->OnClick ? 1 : 0;
    if (auto* b = dynamic_cast<TRadioButton*>(c)) bound += b->OnClick ? 1 : 0;
    if (auto* b = dynamic_cast<TTimer*>(c)) bound += b->OnTimer ? 1 : 0;
    if (auto* b = dynamic_cast<TAction*>(c)) bound += b->OnExecute ? 1 : 0;
    // The chart's two handlers enter this count only through this branch, so the total can reach
    // kHandlers.size() only if ChartSNR is a TCustomPanel.
    if (auto* b = dynamic_cast<TCustomPanel*>(c))
      bound += (b->OnClick ? 1 : 0) + (b->OnDblClick ? 1 : 0);
  }
  // Each handler name is bound exactly once, so any extra binding on these event types pushes the
  // count above 56.
  EXPECT_EQ(bound, static_cast<int>(kHandlers.size()));
}

TEST_F(MainFormLayout, NonVisualComponents) {
  struct Act {
    const char* name;
    const char* caption;
    TShortCut shortCut;
  };
  // ShowTab keeps the caption "Action1", unlike the other four actions, whose captions equal their
  // names.
  const Act acts[] = {{"ShowTab", "Action1", scCtrl | scAlt | 'S'},
                      {"FactoryReset", "FactoryReset", scCtrl | scAlt | 'F'},
                      {"SockConnection", "SockConnection", scCtrl | scAlt | 'W'},
                      {"ShowTCXO", "ShowTCXO", scCtrl | scAlt | 'T'},
                      {"ShowVersion", "ShowVersion", scCtrl | scAlt | 'V'}};
  auto* list = Find<TActionList>("ActionList1");
  ASSERT_NE(list, nullptr);
  // Actions are compared by index, so their order in the list counts.
  ASSERT_EQ(list->ActionCount(), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(acts[i].name);
    TAction* a = list->Actions(i);
    EXPECT_EQ(a->GetName(), acts[i].name);
    EXPECT_EQ(a->Caption, acts[i].caption);
    EXPECT_EQ(a->GetShortCut(), acts[i].shortCut);
    EXPECT_TRUE(a->GetEnabled());
  }
  // Pins the packed value as well as the symbolic one, so a change in how shortcuts are encoded
  // shows up here; 0x53 is the ASCII code of 'S'.
  EXPECT_EQ(list->Actions(0)->GetShortCut(), 0xC053);

  for (const char* name : {"Timer1", "Timer2"}) {
    auto* t = Find<TTimer>(name);
    ASSERT_NE(t, nullptr);
    // Both timers are disabled when the layout is loaded.
    EXPECT_FALSE(t->GetEnabled()) << name;
    EXPECT_EQ(t->GetInterval(), 1000) << name;
  }
  auto* save = Find<TSaveDialog>("SaveDialog1");
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->FileName, "Korvane.nma");
  // Three description|pattern pairs, with "All Files" last.
  EXPECT_EQ(save->Filter, "NMEA Files|*.nma|Text Files|*.txt|All Files|*.*");

  struct Bar {
    const char* name;
    TAlignment alignment;
  };
  for (const Bar& bar : {Bar{"StatusBar1", taCenter}, Bar{"StatusBar2", taLeftJustify}}) {
    SCOPED_TRACE(bar.name);
    auto* b = Find<TStatusBar>(bar.name);
    ASSERT_NE(b, nullptr);
    // Each bar has two panels, 100 px and 50 px wide, with empty text and one shared alignment.
    ASSERT_EQ(b->Panels.Count(), 2);
    EXPECT_EQ(b->Panels[0].GetWidth(), 100);
    EXPECT_EQ(b->Panels[1].GetWidth(), 50);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(b->Panels[i].GetAlignment(), bar.alignment);
      EXPECT_EQ(b->Panels[i].GetText(), "");
    }
    // alNone keeps the bar at its stored place rather than docking it, which is how StatusBar2 can
    // sit below the client area.
    EXPECT_EQ(b->GetAlign(), alNone);
  }
}

TEST_F(MainFormLayout, Pictures) {
  auto* sky = Find<TImage>("ImgSV");
  auto* clean = Find<TImage>("ImgSVOrig");
  auto* logo = Find<TImage>("Image2");
  ASSERT_TRUE(sky && clean && logo);
  // The plot and its clean copy are both 177 × 177 bitmaps shown at their natural size, so canvas
  // pixels map one to one onto the control.
  for (TImage* img : {sky, clean}) {
    SCOPED_TRACE(img->GetName());
    ASSERT_NE(dynamic_cast<TBitmap*>(img->Picture->Graphic()), nullptr);
    EXPECT_EQ(img->Picture->Width(), 177);
    EXPECT_EQ(img->Picture->Height(), 177);
    EXPECT_EQ(img->GetWidth(), 177);
    EXPECT_EQ(img->GetHeight(), 177);
    TCanvas* canvas = img->GetCanvas();
    struct Px {
      int x, y;
      TColor color;
    };
    // Zenith, the horizon at 72 px in each direction, and open sky between the rings.
    for (const Px& p :
         {Px{90, 90, kCrossColor}, Px{162, 90, kHorizonColor}, Px{18, 90, kHorizonColor},
          Px{90, 18, kHorizonColor}, Px{90, 162, kHorizonColor}, Px{100, 80, kSkyColor},
          Px{130, 60, kSkyColor}}) {
      // 162 and 18 are 90 ± 72, and 90, 18 and 90, 162 are the same offsets vertically.
      EXPECT_EQ(canvas->GetPixel(p.x, p.y), p.color) << p.x << "," << p.y;
    }
    // Inside the horizon only sky and grid colours; the corner is outside it.
    EXPECT_NE(canvas->GetPixel(2, 2), kSkyColor);
  }
  // The clean copy is a separate bitmap: drawing on the plot leaves it alone.
  sky->GetCanvas()->SetPixel(100, 80, clRed);
  EXPECT_EQ(clean->GetCanvas()->GetPixel(100, 80), kSkyColor);

  // The logo is a JPEG, not a bitmap; its size and the control's size are equal, so the stretch
  // leaves it unscaled.
  auto* jpeg = dynamic_cast<TJPEGImage*>(logo->Picture->Graphic());
  ASSERT_NE(jpeg, nullptr);
  EXPECT_EQ(jpeg->GetWidth(), 213);
  EXPECT_EQ(jpeg->GetHeight(), 73);
  EXPECT_TRUE(logo->GetStretch());
  EXPECT_EQ(logo->GetWidth(), 213);
  EXPECT_EQ(logo->GetHeight(), 73);
}

// Pairs that the window shows one at a time at the same place.
bool SharePlace(const std::string& a, const std::string& b) {
  // Each pair is stored with the smaller name first and looked up with min and max, so the order
  // of the arguments does not matter: ("BtnOpen", "BtnClose") finds {"BtnClose", "BtnOpen"}.
  static const std::set<std::pair<std::string, std::string>> pairs = {
      {"BtnClose", "BtnOpen"},       {"BtnConnect", "BtnDisconnect"}, {"BtnLog", "BtnLogging"},
      {"GrpComport", "GrpSocket"},   {"ImgSV", "ImgSVOrig"},          {"Btn101Close", "Btn101Open"},
      {"PageControl1", "StatusBar2"}};
  return pairs.count({std::min(a, b), std::max(a, b)}) > 0;
}

bool Overlap(const TRect& a, const TRect& b) {
  // The comparisons are strict, so rectangles that only share an edge do not overlap: a.Right =
  // 100 with b.Left = 100 gives false.
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}
bool Overlap(const TControl* a, const TControl* b) {
  return Overlap(a->BoundsRect(), b->BoundsRect());
}

// Collects the form and every windowed descendant, depth first; labels and other non-windowed
// controls are compared as children but never descended into.
void CollectParents(TWinControl* w, std::vector<TWinControl*>& out) {
  out.push_back(w);
  for (int i = 0; i < w->ControlCount(); ++i) {
    if (auto* c = dynamic_cast<TWinControl*>(w->Controls(i))) CollectParents(c, out);
  }
}

TEST_F(MainFormLayout, GeometryNoOverlapAndInsideParents) {
  // Shown first so that the tab sheets have their real sizes before positions are compared.
  ShowForm();
  std::vector<TWinControl*> parents;
  CollectParents(form_.get(), parents);
  int checked = 0;
  for (TWinControl* parent : parents) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
      TControl* a = parent->Controls(i);
      // The pages are skipped as the first of a pair and also in the inside-parent check below.
      if (dynamic_cast<TTabSheet*>(a)) continue;  // the pages share the page control's area
      const std::string an = a->GetName();
      // Hidden ones too: each takes the place it will be shown at.
      for (int j = i + 1; j < parent->ControlCount(); ++j) {
        TControl* b = parent->Controls(j);
        // A pair listed by SharePlace shows only one of its controls at a time, so its overlap is
        // allowed.
        if (SharePlace(an, b->GetName())) continue;
        EXPECT_FALSE(Overlap(a, b))
            << an << " overlaps " << b->GetName() << " on " << parent->GetName();
        // Counts the pairs compared, for the check below.
        ++checked;
      }
      // The page control hangs past the window's edge and StatusBar2 lies below it, by design.
      if (an == "PageControl1" || an == "StatusBar2") continue;
      EXPECT_GE(a->GetLeft(), 0) << an;
      EXPECT_GE(a->GetTop(), 0) << an;
      EXPECT_LE(a->GetLeft() + a->GetWidth(), parent->GetClientWidth()) << an;
      EXPECT_LE(a->GetTop() + a->GetHeight(), parent->GetClientHeight()) << an;
    }
  }
  // Guards against a test that passes without checking anything, for example if the walk found
  // almost no controls.
  EXPECT_GT(checked, 500);

  // Everything on the pages is in view at the window's normal size.
  auto* pc = Find<TPageControl>("PageControl1");
  ASSERT_NE(pc, nullptr);
  for (int p = 0; p < pc->PageCount(); ++p) {
    TTabSheet* sheet = pc->Pages(p);
    // A control's extent in the window is the sheet's origin in form coordinates plus the
    // control's own position: a sheet at y = 22 holding a control at top 400 with height 20
    // reaches 442, which is past 438.
    const QPoint origin = InForm(sheet);
    for (int i = 0; i < sheet->ControlCount(); ++i) {
      const TControl* c = sheet->Controls(i);
      EXPECT_LE(origin.y() + c->GetTop() + c->GetHeight(), form_->GetClientHeight())
          << c->GetName() << " is cut off at the bottom of " << sheet->GetName();
      EXPECT_LE(origin.x() + c->GetLeft() + c->GetWidth(), form_->GetClientWidth())
          << c->GetName() << " is cut off at the right of " << sheet->GetName();
    }
  }

  // The chart has its place below the sky-plot panel to itself.
  auto* status = Find<TTabSheet>("TabSheet1");
  ASSERT_NE(status, nullptr);
  // Bounds takes left, top, width and height, so the chart's rectangle runs from y = 195 to 308
  // across the page.
  const TRect chart = Bounds(0, 195, 297, 113);
  for (int i = 0; i < status->ControlCount(); ++i) {
    const bool own = status->Controls(i)->GetName() == "ChartSNR";
    // ChartSNR must have exactly this rectangle, and every other control on the page must stay
    // clear of it.
    EXPECT_EQ(own ? status->Controls(i)->BoundsRect() == chart
                  : !Overlap(status->Controls(i)->BoundsRect(), chart),
              true)
        << status->Controls(i)->GetName();
  }
}

TEST_F(MainFormLayout, SecondStatusBarComesIntoViewWhenTheWindowGrows) {
  ShowForm();
  auto* bar = Find<TStatusBar>("StatusBar2");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetParent(), form_.get());
  EXPECT_EQ(bar->GetLeft(), 0);
  // Top equal to the client height puts the bar just below the visible area at the normal size.
  EXPECT_EQ(bar->GetTop(), form_->GetClientHeight());
  EXPECT_EQ(bar->GetWidth(), form_->GetClientWidth());
  ASSERT_GT(bar->GetHeight(), 0);
  QWidget* window = form_->Widget();
  // A point halfway down the bar's height, 150 px in; 438 is the client height checked in
  // WindowAndPages.
  const QPoint inBar(150, 438 + bar->GetHeight() / 2);
  EXPECT_FALSE(window->rect().contains(inBar));

  // Growing by exactly the bar's height brings the whole bar into view.
  form_->SetClientHeight(438 + bar->GetHeight());
  Application->ProcessMessages();
  ASSERT_TRUE(window->rect().contains(inBar));
  // On top of the page control, which also reaches down there.
  QWidget* hit = window->childAt(inBar);
  ASSERT_NE(hit, nullptr);
  // childAt returns the deepest widget at the point, so a child of the bar also counts as the bar
  // being on top.
  EXPECT_TRUE(hit == bar->Widget() || bar->Widget()->isAncestorOf(hit));
}

// The longest texts the console writes into its fixed-width labels.
const std::map<std::string, std::string> kLongestTexts = {
    {"LabelDate", "2099/12/31"},
    {"LabelTime", "23:59:59.999"},
    {"LabelLat", "N   89.99999"},
    {"LabelLon", "W 179.99999"},
    {"LabelAlt", "18000.0"},
    {"LabelFix", "3D DGPS"},
    {"LabelSpeed", "999.9"},
    {"LabelTrack", "359.9"},
    {"LabelPDOP", "99.9"},
    {"LabelHDOP", "99.9"},
    {"LabelVDOP", "99.9"},
    {"LabelHz", "5"},
    {"LabelPercent", "862.5%"},
    {"LabelCurrent", "Disable"},
    {"LabelTCXO", "No Fix(Unknown)"},
    {"LabelVersion", "KV-1.02.0033 build 2025-12-08"},
    {"LabelCustomer", "Customer name of 29 letters."},
    {"LabelAcqResult", "-245"},
    {"LabelTrackResult", "-245"},
};

TEST_F(MainFormLayout, LabelsHoldTheirLongestTexts) {
  ShowForm();
  for (const auto& [name, text] : kLongestTexts) {
    auto* l = Find<TLabel>(name);
    ASSERT_NE(l, nullptr);
    // With AutoSize off, a label's width is fixed by the layout and does not grow with its text.
    EXPECT_FALSE(l->GetAutoSize()) << name;
    // The font is taken from the widget that Qt draws, so the measurement uses the real font.
    const QFontMetrics m(l->Widget()->font());
    // The texts are plain ASCII, so reading them as Latin-1 keeps each character as it is.
    EXPECT_LE(m.horizontalAdvance(QString::fromLatin1(text.c_str())), l->GetWidth())
        << name << " cuts \"" << text << "\"";
  }
}

TEST_F(MainFormLayout, ScreenshotOfStatusPage) {
  ShowForm();
  const QImage shot = form_->Widget()->grab().toImage();
  // The grab is the client area only, so its size equals the client size.
  ASSERT_EQ(shot.width(), 302);
  ASSERT_EQ(shot.height(), 438);
  // KORVANE_BINARY_DIR is a build-time macro naming where the pictures are written.
  const std::string dir = KORVANE_BINARY_DIR;
  EXPECT_TRUE(shot.save(QString::fromStdString(dir + "/main_form_status.png")));

  // The sky plot is on screen where its control is.
  auto* sky = Find<TImage>("ImgSV");
  ASSERT_NE(sky, nullptr);
  // The same 90, 90 and 162, 90 offsets as the Pictures test, moved into window coordinates.
  const QPoint zenith = InForm(sky) + QPoint(90, 90);
  const QPoint horizon = InForm(sky) + QPoint(162, 90);
  // Masking with 0xFFFFFF drops the alpha byte of the QRgb value.
  EXPECT_EQ(shot.pixel(zenith) & 0xFFFFFF, 0x346850u);   // RGB(52, 104, 80)
  EXPECT_EQ(shot.pixel(horizon) & 0xFFFFFF, 0x82D2A0u);  // RGB(130, 210, 160)

  // For a person to look at: a live-looking window with the hidden things shown, and every
  // page with its tab.
  for (const auto& [name, text] : kLongestTexts) {
    // Everything from here on changes the window, so it comes after the pixel checks.
    if (auto* l = Find<TLabel>(name)) l->SetCaption(text);
  }
  for (const char* name : {"BtnFactory", "GrpSocket", "GroupBox6"}) {
    if (auto* c = Find<TControl>(name)) c->Show();
  }
  // GrpComport is hidden because GrpSocket takes the same place.
  if (auto* c = Find<TControl>("GrpComport")) c->Hide();
  auto* bar = Find<TStatusBar>("StatusBar2");
  ASSERT_NE(bar, nullptr);
  bar->Panels[0].SetText("Model / SDK");
  // Grown by the bar's height so that StatusBar2 appears in the pictures.
  form_->SetClientHeight(438 + bar->GetHeight());
  auto* pc = Find<TPageControl>("PageControl1");
  ASSERT_NE(pc, nullptr);
  // All tabs are made visible so that each page can be shown with its tab.
  for (int p = 0; p < pc->PageCount(); ++p) pc->Pages(p)->SetTabVisible(true);
  for (int p = 0; p < pc->PageCount(); ++p) {
    TTabSheet* sheet = pc->Pages(p);
    // Each page is made active and pending events are run before the grab, so the picture shows
    // that page.
    pc->SetActivePage(sheet);
    Application->ProcessMessages();
    // The file is named from the caption, for example main_form_GPS-101_shown.png.
    const std::string file = dir + "/main_form_" + sheet->GetCaption() + "_shown.png";
    EXPECT_TRUE(form_->Widget()->grab().save(QString::fromStdString(file)));
  }
}

TEST_F(MainFormLayout, DamagedLayoutsAreRefused) {
  const std::string text(kMainFormLayout);
  // The first picture in the text; the damaged copies below all change its data.
  const size_t bitmap = text.find("Picture.Data = {");
  ASSERT_NE(bitmap, std::string::npos);
  // The first signature after the picture's opening brace.
  const size_t bmHeader = text.find("424D", bitmap);  // "BM"
  ASSERT_NE(bmHeader, std::string::npos);
  std::string badBitmap = text;
  // Replaces the four hex digits of the signature with other digits of the same length, so only
  // the picture kind is wrong.
  badBitmap.replace(bmHeader, 4, "5858");
  std::string oddHex = text;
  // One extra hex digit makes the count of digits odd.
  oddHex.insert(bmHeader, "A");
  std::string shortData = text;
  // Removing 200 hex digits removes 100 bytes, so the data falls short of the length that the
  // picture declares.
  shortData.erase(bmHeader, 200);
  struct Case {
    const char* what;
    std::string text;
  };
  // Three cuts at different points, plus a cut just before the last "end", so the outermost object
  // is never closed.
  const Case cases[] = {
      {"empty", ""},
      {"cut in the middle", text.substr(0, text.size() / 2)},
      {"cut inside the pictures", text.substr(0, bitmap + 400)},
      {"cut before the last end", text.substr(0, text.rfind("end"))},
      {"not a bitmap", badBitmap},
      {"odd hex digits", oddHex},
      {"picture shorter than its count", shortData},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh form on the stack for each case, so a partly read form is not carried into the next
    // case.
    TForm f(nullptr);
    // The bindings are complete, so the text is the only fault in each case.
    EXPECT_THROW(f.LoadLayout(c.text, Bindings(kHandlers)), EReadError);
  }

  // Each handler the text names must be supplied.
  for (const char* missing : {"BtnOpenClick", "ShowVersionExecute", "FormCreate"}) {
    // std::find always finds the name here because it is taken from kHandlers, so erase is given a
    // valid position.
    std::vector<std::string> names = kHandlers;
    names.erase(std::find(names.begin(), names.end(), missing));
    TForm f(nullptr);
    try {
      // Covers a button handler, an action handler and the form's own event.
      f.LoadLayout(kMainFormLayout, Bindings(names));
      ADD_FAILURE() << "read without " << missing;
    } catch (const EReadError& e) {
      // The error message must name the handler that is missing.
      EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
  }
}

}  // namespace
