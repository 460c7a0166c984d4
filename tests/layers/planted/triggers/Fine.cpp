#include "content/MediaFile.h"
#include <QString>
