#pragma once
#include <QWidget>
struct SplashForm;

// The start-up picture with its four labels.
class SplashWindow : public QWidget {
public:
    SplashWindow(SplashForm& form);
};
