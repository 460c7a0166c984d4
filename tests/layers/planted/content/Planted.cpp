#include "model/Project.h"
#include "content/MediaFile.h"
#include "form/Core.h"
