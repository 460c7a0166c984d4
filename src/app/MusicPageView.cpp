#include "app/PageViews.h"
#include "model/Core.h"
#include <QWidget>

QWidget* buildMusicPage(Core&, QWidget* parent) { return new QWidget(parent); }
