#include "app/PageViews.h"
#include "model/Core.h"
#include <QWidget>

QWidget* buildSpeechPage(Core&, QWidget* parent) { return new QWidget(parent); }
