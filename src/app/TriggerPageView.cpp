#include "app/PageViews.h"
#include "model/Core.h"
#include <QWidget>

QWidget* buildTriggerPage(Core&, QWidget* parent) { return new QWidget(parent); }
