#include "cardimage/ImageLayout.h"
