#include "app/PageViews.h"
#include "model/Core.h"
#include <QWidget>

QWidget* buildSystemTextWindow(Core&, QWidget* parent) { return new QWidget(parent, Qt::Window); }
