#pragma once
// A caption beside an option that has a click behaviour of its own ("Speech", "Music",
// "Play external chime"): a left click on it, and its mnemonic, run the label's click handler.
class Label;
class QLabel;
class QWidget;

// The widget property that marks a caption as clickable; the window gives such captions
// the keyboard focus.
inline constexpr char kClickableProperty[] = "clickable";

QLabel* clickableCaption(QWidget* parent, Label& control);
