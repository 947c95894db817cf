// Screen readers name a box by the caption that stands before it, as forms on desktop platforms
// are read: the label on its row to its left, else the label just above it, else its group
// box's caption.
#pragma once

#include <string>

namespace platform {

class TControl;
class TWinControl;

// The caption a combo box, edit, memo or list stands under; empty when none stands before it.
std::string CaptionBefore(const TControl& box);

// Gives every combo box, edit, memo and list inside root its caption as accessible name.
void NameBoxesByCaptions(TWinControl& root);

}  // namespace platform
