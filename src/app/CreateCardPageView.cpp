#include "app/PageViews.h"
#include "model/Core.h"
#include <QWidget>

QWidget* buildCreateCardPage(Core&, QWidget* parent) { return new QWidget(parent); }
