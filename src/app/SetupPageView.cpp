#include "app/PageViews.h"
#include "model/Core.h"
#include <QWidget>

QWidget* buildSetupPage(Core&, QWidget* parent) { return new QWidget(parent); }
