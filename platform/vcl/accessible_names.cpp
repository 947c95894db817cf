#include "platform/vcl/accessible_names.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include "platform/vcl/list_controls.h"
#include "platform/vcl/qt_bridge.h"
#include "platform/vcl/standard_controls.h"

namespace platform {

namespace {

bool IsBox(const TControl& c) {
  return dynamic_cast<const TComboBox*>(&c) || dynamic_cast<const TEdit*>(&c) ||
         dynamic_cast<const TMemo*>(&c) || dynamic_cast<const TCheckListBox*>(&c);
}

std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

struct Box {
  int left, top, right, bottom;
  explicit Box(const TControl& c)
      : left(c.GetLeft()),
        top(c.GetTop()),
        right(c.GetLeft() + c.GetWidth()),
        bottom(c.GetTop() + c.GetHeight()) {}
};

// A label's caption, or empty when the control is something else.
std::string LabelText(const TControl* c) {
  return dynamic_cast<const TLabel*>(c) ? Trimmed(c->GetCaption()) : std::string();
}

// On Linux Qt names a combo box by its current text; a named one answers with its name and
// keeps its text as its value.
class NamedComboBox : public QAccessibleWidget {
 public:
  explicit NamedComboBox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return Combo()->accessibleName();
    if (t == QAccessible::Value) return Combo()->currentText();
    return QAccessibleWidget::text(t);
  }
  int childCount() const override { return Combo()->lineEdit() ? 2 : 1; }
  QAccessibleInterface* child(int index) const override {
    QWidget* w = index == 0 ? static_cast<QWidget*>(Combo()->view())
                            : (index == 1 ? Combo()->lineEdit() : nullptr);
    return w ? QAccessible::queryAccessibleInterface(w) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (int i = 0; i < childCount(); ++i)
      if (child && this->child(i) && this->child(i)->object() == child->object()) return i;
    return -1;
  }
  QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
  void doAction(const QString& action) override {
    if (action != showMenuAction() && action != pressAction()) return;
    if (Combo()->view()->isVisible())
      Combo()->hidePopup();
    else
      Combo()->showPopup();
  }

 private:
  QComboBox* Combo() const { return static_cast<QComboBox*>(object()); }
};

// Marks the combo boxes named here: a box without a caption has no name either.
constexpr char kNamed[] = "namedByCaption";

QAccessibleInterface* NamedBoxes(const QString&, QObject* object) {
  auto* box = qobject_cast<QComboBox*>(object);
  return box && box->property(kNamed).toBool() ? new NamedComboBox(box) : nullptr;
}

void NameAll(TWinControl& parent) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* c = parent.Controls(i);
    if (IsBox(*c) && c->Widget()) {
      QWidget* w = c->Widget();
      w->setProperty(kNamed, true);
      w->setAccessibleName(qt::Str(CaptionBefore(*c)));
      // Qt may have looked the box up (and kept what it found) while it was being filled.
      QAccessibleInterface* kept = QAccessible::queryAccessibleInterface(w);
      if (qobject_cast<QComboBox*>(w) && kept && !dynamic_cast<NamedComboBox*>(kept))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(kept));
    }
    if (auto* w = dynamic_cast<TWinControl*>(c)) NameAll(*w);
  }
}

}  // namespace

std::string CaptionBefore(const TControl& box) {
  const TWinControl* parent = box.GetParent();
  if (!parent) return {};
  const Box b(box);
  // The nearest thing on the box's row to its left, and the nearest above its columns.
  const TControl *left = nullptr, *above = nullptr;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    const TControl* c = parent->Controls(i);
    if (c == &box || !c->GetVisible()) continue;
    const Box k(*c);
    const bool onRow = k.top < b.bottom && k.bottom > b.top;
    if (onRow && k.left < b.left && (k.left + k.right) / 2 <= b.left &&
        (!left || k.right > Box(*left).right))
      left = c;
    const bool overColumns = k.left < b.right && k.right > b.left;
    if (overColumns && k.top < b.top && (k.top + k.bottom) / 2 <= b.top &&
        (!above || k.bottom > Box(*above).bottom))
      above = c;
  }
  if (std::string s = LabelText(left); !s.empty()) return s;
  // A label above names the box when it starts over it, not when it belongs to a box further
  // left.
  constexpr int kSlack = 4;
  if (above && Box(*above).left >= b.left - kSlack)
    if (std::string s = LabelText(above); !s.empty()) return s;
  if (dynamic_cast<const TGroupBox*>(parent)) return Trimmed(parent->GetCaption());
  return {};
}

void NameBoxesByCaptions(TWinControl& root) {
  static const bool installed = (QAccessible::installFactory(NamedBoxes), true);
  (void)installed;
  NameAll(root);
}

}  // namespace platform
