// The five keyboard actions, pressed as keys on the window: each shows what it toggles, a
// second press hides it again, and nothing else changes.
#include <QApplication>
#include <QKeyEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QWheelEvent>
#include <QWidget>
#include <string>
#include <tuple>

#include "tests/console/console_fixture.h"

namespace consoletest {
namespace {

class KeyboardActions : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    form->Show();
    QApplication::setActiveWindow(form->Widget());
    // The key events are sent only after the form is the active window, so the shortcuts see the
    // form focused.
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == form->Widget(); }));
  }

  // Ctrl+Alt is held on both the press and the release. Pending messages are then processed so the
  // toggles are done before Look reads them.
  void Press(Qt::Key key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::ControlModifier | Qt::AltModifier);
    QCoreApplication::sendEvent(form->Widget(), &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::ControlModifier | Qt::AltModifier);
    QCoreApplication::sendEvent(form->Widget(), &up);
    platform::Application->ProcessMessages();
  }

  // Everything the actions may change, in one line.
  std::string Look() const {
    auto b = [](bool v) { return v ? "1" : "0"; };
    const console::TMainForm& f = *form;
    // The status bar's Tag and the form height are read because Ctrl+Alt+V changes both.
    return std::string("tabs ") + b(f.TabSheet2->TabVisible) + b(f.TabSheet3->TabVisible) +
           b(f.TabSheet4->TabVisible) + b(f.TabSheet5->TabVisible) + " factory " +
           b(f.BtnFactory->Visible) + " comport " + b(f.GrpComport->Visible) + " socket " +
           b(f.GrpSocket->Visible) + " tcxo " + b(f.GroupBox6->Visible) + " bar " +
           std::to_string(f.StatusBar2->Tag) + " height " + std::to_string(f.ClientHeight);
  }
};

TEST_F(KeyboardActions, EachKeyTogglesItsOwnPartOnly) {
  const int h = form->ClientHeight;
  // Showing the status bar grows the client height by the bar's height.
  const std::string tall = std::to_string(h + int(form->StatusBar2->Height));
  const std::string start = Look();
  ASSERT_EQ(start,
            "tabs 0000 factory 0 comport 1 socket 0 tcxo 0 bar 0 height " + std::to_string(h));
  struct KeyCase {
    const char* name;
    Qt::Key key;
    std::string shown;
  } const cases[] = {
      {"Ctrl+Alt+S", Qt::Key_S,
       "tabs 1110 factory 0 comport 1 socket 0 tcxo 0 bar 0 height " + std::to_string(h)},
      {"Ctrl+Alt+F", Qt::Key_F,
       "tabs 0000 factory 1 comport 1 socket 0 tcxo 0 bar 0 height " + std::to_string(h)},
      {"Ctrl+Alt+W", Qt::Key_W,
       "tabs 0000 factory 0 comport 0 socket 1 tcxo 0 bar 0 height " + std::to_string(h)},
      {"Ctrl+Alt+T", Qt::Key_T,
       "tabs 0000 factory 0 comport 1 socket 0 tcxo 1 bar 0 height " + std::to_string(h)},
      {"Ctrl+Alt+V", Qt::Key_V,
       "tabs 0000 factory 0 comport 1 socket 0 tcxo 0 bar 1 height " + tall},
  };
  // Each key is pressed twice: the first press shows its part, and the second must restore the
  // start exactly.
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    Press(c.key);
    EXPECT_EQ(Look(), c.shown);
    Press(c.key);
    EXPECT_EQ(Look(), start);
  }
  // Other letters, or the letter without Alt, do nothing.
  Press(Qt::Key_Q);
  // Only a press, with Ctrl but no Alt, is sent here, so nothing should toggle.
  QKeyEvent ctrlOnly(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
  QCoreApplication::sendEvent(form->Widget(), &ctrlOnly);
  EXPECT_EQ(Look(), start);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
}

TEST_F(KeyboardActions, SocketGroupShowsItsDefaults) {
  Press(Qt::Key_W);
  ASSERT_TRUE(form->GrpSocket->Visible);
  EXPECT_EQ(std::string(form->EditIP->Text), "127.0.0.1");
  EXPECT_EQ(std::string(form->EditSocket->Text), "7005");
}

// The pages follow "Setup": when it shows, one press hides all three.
TEST_F(KeyboardActions, PagesFollowSetup) {
  // One Setup tab is shown and one hidden. The press counts as Setup showing, so it hides all
  // three.
  form->TabSheet2->TabVisible = true;
  form->TabSheet3->TabVisible = false;
  Press(Qt::Key_S);
  EXPECT_FALSE(form->TabSheet2->TabVisible);
  EXPECT_FALSE(form->TabSheet3->TabVisible);
  EXPECT_FALSE(form->TabSheet4->TabVisible);
}

// Every way of stepping through the pages (no key: a wheel step down over the tabs) visits only
// the pages whose tabs show.
TEST_F(KeyboardActions, PagesStepOnlyThroughShownTabs) {
  // The page control's widget is taken to be a QTabWidget, so its tab bar can receive plain keys
  // and wheel steps.
  auto* tabs = static_cast<QTabWidget*>(form->PageControl1->Widget());
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, ctrlShift = ctrl | Qt::ShiftModifier;
  // Each case holds: whether the Setup tabs show, the start page index, the key (none means a
  // wheel step), its modifiers, and the captions visited in order.
  const std::tuple<bool, int, Qt::Key, Qt::KeyboardModifiers, std::string> cases[] = {
      {false, 0, Qt::Key_Tab, ctrl, "About Status About"},
      {false, 0, Qt::Key_Backtab, ctrlShift, "About Status About"},
      {false, 0, Qt::Key_Right, {}, "About About"},
      {false, 0, {}, {}, "About About"},
      {true, 0, Qt::Key_Tab, ctrl, "Setup Channel Test About Status"},
      {true, 5, Qt::Key_Backtab, ctrlShift, "Test Channel Setup Status About"},
      {true, 5, Qt::Key_Left, {}, "Test Channel Setup Status Status"},
      {true, 0, {}, {}, "Setup Channel Test About About"},
  };
  for (const auto& [shown, from, key, mods, expected] : cases) {
    // The Setup tabs are toggled only when they differ from the case, since each press flips them.
    if (form->TabSheet2->TabVisible != shown) Press(Qt::Key_S);
    form->PageControl1->ActivePage = form->PageControl1->Pages(from);
    std::string visits;
    // Stepping stops once the visits are longer than expected, so one extra visit or one missing
    // visit makes the strings differ.
    while (visits.size() <= expected.size()) {
      QKeyEvent press(QEvent::KeyPress, key, mods);
      // This is one wheel notch downwards: an angle delta of -120 on the vertical axis.
      QWheelEvent wheel({5, 5}, {5, 5}, {}, {0, -120}, {}, {}, Qt::NoScrollPhase, false);
      // Keys without modifiers go to the tab bar, and modified keys go to the tab widget.
      QWidget* to = mods == Qt::NoModifier ? static_cast<QWidget*>(tabs->tabBar()) : tabs;
      QCoreApplication::sendEvent(to, key ? static_cast<QEvent*>(&press) : &wheel);
      visits += " " + form->PageControl1->GetActivePage()->GetCaption();
    }
    EXPECT_EQ(visits, " " + expected);
  }
}

}  // namespace
}  // namespace consoletest
