#include "surface/steps.h"
