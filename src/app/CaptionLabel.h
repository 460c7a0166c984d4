#pragma once
// A caption beside an option that has a click behaviour of its own ("Speech", "Music",
// "Play external chime"): a left click on it runs the label's click handler.
class Label;
class QLabel;
class QWidget;

QLabel* clickableCaption(QWidget* parent, Label& control);
